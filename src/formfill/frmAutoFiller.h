#pragma once

#include "shell/MainWindowWidget.h"

#include <array>
#include <map>

class AutoFillComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

// The form filler: the second main window of a logged-in user. It shows the current identity on three tabs
// and the current credit card on the fourth, browses both, opens the identity and card editor and the fill
// dialog, and lets every shown value be dragged out. Its creation is its load.
class frmAutoFiller : public MainWindowWidget {
    Q_OBJECT

public:
    static constexpr int CardTab = 3;
    // Directions of MoveFormFillerRecord.
    enum Direction : qint32 { NextRecord = 1, PreviousRecord = 2, FirstRecord = 3, LastRecord = 4 };
    // The date groups a date label drags and colours.
    enum DateGroup : qint32 { NoDateGroup = 0, BirthDate = 1, CardStartDate = 2, CardExpiryDate = 3 };

    frmAutoFiller();

    void Form_Unload() override;

    QTabWidget* SSTab2;
    std::map<int, QLineEdit*> txtInfo;
    std::map<int, QLabel*> lblinfo;
    QLabel* lblDOB;
    QLabel* lblCCStartDate;
    QLabel* lblCCexpiryDate;
    std::array<AutoFillComboBox*, 3> cmbPersonalRecordID{};
    AutoFillComboBox* cmbCCID;
    QLineEdit* txtRecordnumber;
    QLineEdit* txtNoofRecords;
    QLabel* lblRecordNoLabel;
    QLineEdit* txtCurrentUSer;
    QPushButton* cmdFirst;
    QPushButton* cmdPervious;
    QPushButton* cmdNext;
    QPushButton* cmdLast;
    QPushButton* cmdInsert;
    QPushButton* cmdEdit;
    QPushButton* cmdRemove;
    QPushButton* cmdOpenAutoFillForm;
    QPushButton* cmdOptions;
    QPushButton* cmdHelp;
    QPushButton* OpenTVKMainScreen;
    QToolButton* chkKeepFormOnTop;
    QLabel* ImageUserFaces;
    QLabel* ImageAddressTab;
    QLabel* ImageMiscTab;
    QLabel* ImageCreditCard;
    QMenu* mnuFFMainMenu;
    std::array<QAction*, 9> submnuFFMainMenu{};

    bool Form_QueryUnload(bool sessionEnding) override;

    // Every box and identifier list from gFormFillerRecord, then the record numbers.
    void ShowCurrentFormFillerRecord();
    void ShowRecordNumbers();
    void MoveFormFillerRecord(qint32 direction);
    // The current kind is the card on the fourth tab and the identity on the others.
    bool cardTabShown() const;

    void cmdFirst_Click();
    void cmdPervious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdInsert_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdOpenAutoFillForm_Click();
    void cmdOptions_Click();
    void cmdHelp_Click();
    void OpenTVKMainScreen_Click();
    void chkKeepFormOnTop_Click();
    void submnuFFMainMenu_Click(int Index);
    void SSTab2_Click();
    // A tab chosen with the mouse: the record-number caption and numbers follow it.
    void SSTab2_MouseUp();

    void cmbPersonalRecordID_Click(int Index);
    void cmbCCID_Click();
    void cmbPersonalRecordID_KeyPress(qint16& KeyAscii);
    void cmbPersonalRecordID_TextRestore(int Index);
    void cmbCCID_TextRestore();

    // Dragging values out: the pointer over a field box (x in pixels from the text's first character), a
    // caption label or a date label, and a drag starting there.
    qint32 HighlightedDateGroup = NoDateGroup;
    void txtInfo_MouseMove(int code, double textX);
    void txtInfo_DragStart(int code);
    void lblinfo_MouseMove(int Index);
    void lblinfo_DragStart(int Index);
    void lblDate_MouseMove(qint32 group);
    void lblDate_DragStart(qint32 group);
    void ClearFieldHighlight();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    QWidget* createPersonalTab();
    QWidget* createAddressTab();
    QWidget* createMiscTab();
    QWidget* createCardTab();
    void createNavigation();
    void createButtons();
    void createMenu();
    void watchDrags();
    void Form_Load();
    void SetFormFillerImages();
    void ClearFormFillerFields();
    void refillIdentifierLists();
    void moveToSavedRecords();
    void showPopUpMenu();
    // The boxes of a date group, and the text its label drags.
    QList<QLineEdit*> dateGroupBoxes(qint32 group) const;
    QString dateGroupText(qint32 group) const;
    QLabel* dateGroupLabel(qint32 group) const;
    void dragText(QWidget* source);
};
