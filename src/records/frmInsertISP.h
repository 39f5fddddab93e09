#pragma once

#include "records/ControlRegistry.h"
#include "records/modSrceenLayoutArrays.h"
#include "userdb/ServiceRecord.h"

#include <QDialog>
#include <array>
#include <map>

class LayoutLine;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The service editor: a modal dialog that inserts a new service record (gInsertEditMode 1) or changes the
// current one (0). The three combo boxes offer the addresses and site names of the open browser windows and
// the user names already stored; the text boxes under them hold their text for saving. Its creation is
// its load.
class frmInsertISP : public QDialog {
    Q_OBJECT

public:
    static constexpr int FieldCount = ServiceRecord::FieldCount;
    static constexpr int PasswordField = 3;

    frmInsertISP();

    // Whether the boxes differ from the stored record.
    bool CurrentRecordChanged();

    ControlRegistry& controls() { return m_controls; }

    std::array<QLineEdit*, FieldCount> txtfields{};
    std::map<int, QLabel*> lbllabels;
    QComboBox* cmbServiceName;
    QComboBox* cmbURL;
    QComboBox* cmbUsername;
    QCheckBox* chkShowPassword;
    QPushButton* cmdConfirm;
    QPushButton* cmdConfirmInsert;
    QPushButton* cmdCancel;
    QPushButton* cmdGeneratePWD;
    QPushButton* cmdGenerateSettings;
    QPushButton* cmdHelp;
    QPushButton* cmdResize;
    QPushButton* cmdTodaySetupDate;
    QPushButton* cmdTodayLastLoggedOn;
    QLabel* lblInsertEditFormTitle;
    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label5;
    QFrame* Frame1;
    QFrame* Frame2;
    std::map<int, LayoutLine*> Lines;

    // While true, closing the window asks the discard question first.
    bool ConfirmOnClose = true;
    // The discard question's answer: keep the window open.
    bool KeepOpen = false;
    // True while the load copies the password screen's show-password state.
    bool SyncingShowPassword = false;
    // The layout shown, 1 to 4.
    ScreenLayoutId CurrentLayout = 1;

    void chkShowPassword_Click();
    void cmbServiceName_LostFocus();
    void cmdConfirm_Click();
    void cmdConfirmInsert_Click();
    void cmdCancel_Click();
    void cmdGeneratePWD_Click();
    void cmdGenerateSettings_Click();
    void cmdHelp_Click();
    void cmdTodaySetupDate_Click();
    void cmdTodayLastLoggedOn_Click();
    void cmdResize_Click();

public slots:
    // Escape closes through the discard question as the close box does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createFields();
    void createButtons();
    void setButtonPictures();
    void registerControls();
    void Form_Load();
    void fillSuggestions(QComboBox& combo, bool siteNames);
    void applyLayout();
    void SetTabOrder(ScreenLayoutId layoutId);
    bool SaveServiceRecord();
    // The combo boxes' texts into the boxes under them.
    void takeComboTexts();
    // False, after naming every such field to the user, when a box holds more than its field can store.
    bool fieldsFitStorage();
    void ClearForNewRecord();
    void ServiceRecordToForm();
    void FormToServiceRecord(ServiceRecord& rec);
    // The discard question: true when the window may close.
    bool discardQuestion();
    void showPassword(bool shown);
    bool isEditMode() const;

    ControlRegistry m_controls;
};
