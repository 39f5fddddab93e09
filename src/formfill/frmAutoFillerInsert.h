#pragma once

#include "userdb/FormFillerRecord.h"

#include <QDialog>
#include <QList>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class MultiLineBox;
class QLineEdit;
class QPushButton;

// The identity and credit-card editor: inserts a new identity (three pages) or card (page 4), or edits the
// current one, as gInsertEditMode says when it opens. It works on a copy of gFormFillerRecord, which takes
// the copy over only once the database has it.
class frmAutoFillerInsert : public QDialog {
    Q_OBJECT

public:
    static constexpr int CardPage = 4;

    frmAutoFillerInsert();

    std::array<QGroupBox*, 5> framepage{}; // 1 to 4
    std::map<int, QLineEdit*> txtInfo;
    // txtInfo(201), the identity's comments: the one box of several lines.
    MultiLineBox* txtComments;
    QComboBox* cmbTitle;
    QComboBox* cmbSex;
    std::array<QComboBox*, 3> cmbDOB{};
    QComboBox* cmbCountry;
    std::array<QComboBox*, 2> cmbStartDate{};
    std::array<QComboBox*, 2> cmbExpiryDate{};
    QPushButton* cmdBack;
    QPushButton* cmdForward;
    QPushButton* cmdSaveExit;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    qint16 CurrentPage = 1;
    bool Saved = false;
    bool KeepOpen = false;

    void NavigatePage(qint32 code);
    void ShowPage(qint16 page);
    void cmdBack_Click();
    void cmdForward_Click();
    void cmdCancel_Click();
    void cmdSaveExit_Click();
    void cmdHelp_Click();
    // Leaving an identifier box: characters the identifier rule forbids are replaced, with a message.
    void txtInfo_LostFocus(int Index);
    // True when any box or list differs from the member it edits in gFormFillerRecord.
    bool HasFFRecordChanged() const;
    // The length rule of the lists: the text is cut to its limit (with a beep) after a change, and a key
    // that would pass the limit is dropped (with a beep). A stored value longer than the limit is kept whole.
    void combo_Change(QComboBox* combo);
    void combo_KeyPress(QComboBox* combo, qint16& KeyAscii);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes as the close box does, asking first.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    QGroupBox* createPersonalPage();
    QGroupBox* createAddressPage();
    QGroupBox* createMiscPage();
    QGroupBox* createCardPage();
    QComboBox* newList(const QStringList& entries);
    QLineEdit* newBox(int code, int maxLength);
    void LoadButtonImages();
    void InitInsertOrEdit();
    void HideAllPages();
    void ClearAllFields();
    void FFRecordToForm(const FormFillerRecord& rec);
    // Writes the page's kind of members from the controls; false, with nothing written, when the age does not
    // fit its 16-bit column.
    bool FormToFFRecord(FormFillerRecord& rec, qint16 page) const;
    void ConfirmDiscardAndClose();
    bool anyFieldFilled() const;
    bool cardRecord() const { return CurrentPage == CardPage; }
    // The identifier rule on the identifier box of the record's kind; true when something was replaced.
    bool sanitiseIdentifier(int code);
    void refuseAt(const QString& message, int code);
    // Turns to the page of control and gives it the focus.
    void showControl(QWidget* control);
    // The text columns the record of the page's kind stores from the controls, in the order of the pages, each with
    // the controls whose texts make it up, in their stored order.
    std::vector<std::pair<FormFillerFieldCode, QList<QWidget*>>> editedColumns() const;
    // The caption of the row that control starts.
    QString captionOf(const QWidget* control) const;
    // False, after naming every field too long for its column and turning to the first, when rec cannot be stored
    // whole; rec holds the page's kind of record as the controls show it.
    bool fieldsFitStorage(const FormFillerRecord& rec);
    // Writes the record; true when the database has it.
    bool saveRecord();
    std::optional<qint16> ageValue() const;
    // The most characters a list takes: its typing limit, or the length of the stored value it shows.
    qsizetype comboLimit(const QComboBox* combo) const;
    // Each list with the member of rec it shows.
    std::array<std::pair<QComboBox*, const QString*>, 10> listMembers(const FormFillerRecord& rec) const;

    bool m_closing = false;
};
