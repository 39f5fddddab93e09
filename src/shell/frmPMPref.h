#pragma once

#include "userdb/UserPreferences.h"
#include "widgets/DigitBox.h"
#include "widgets/SpinButton.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <array>

// The logged-in user's preferences, on five tabs. Edits are made on a working copy and applied to
// gCurrentUser and saved by OK; changes that weaken or expose the account ask for the password first. It is
// also where the user prints, changes the password, removes the account and logs out.
class frmPMPref : public QDialog {
    Q_OBJECT

public:
    explicit frmPMPref(QWidget* parent = nullptr);

    // The edited copy of gCurrentUser.
    UserPreferences WorkingPrefs;
    // WINDOWS_AT_STARTUP and PWD_WINDOW_SIZE_AT_STARTUP, exchanged with the start-up windows dialog.
    qint16 tmpWINDOWS_AT_STARTUP = 0;
    qint16 tmpPWD_WINDOW_SIZE_AT_STARTUP = 0;

    QTabWidget* SSTab1;

    // Tab 0, "General".
    QGroupBox* FrameUserAccountManagement;
    QPushButton* cmdPrintPasswords;
    QPushButton* cmdChangeUserPassword;
    QPushButton* cmdRemoveAccount;
    QGroupBox* FrameMisc;
    QPushButton* cmdGeneratePwdSettings;
    QCheckBox* ChkPredText;
    QCheckBox* chkExitAction;

    // Tab 1, "Appearance".
    QGroupBox* FrameAvailableTVKSizes;
    std::array<QCheckBox*, 5> ChkAvailableScreens; // index = screen-size layout id
    std::array<QLabel*, 6> lblGeneral;             // 4 and 5 are used
    QCheckBox* chkMouseMoveOnResize;
    QGroupBox* FrameStartupWindows;
    QCheckBox* chkShowInTaskBar;
    QPushButton* cmdWindowsOnStartup;
    QLabel* lblStartupWindows;
    QGroupBox* Frame1;
    QGroupBox* FrameTVKStartCoords;
    DigitBox* mtxTVKMainStartX;
    DigitBox* mtxTVKMainStartY;
    QGroupBox* FrameFFStartCoords;
    DigitBox* mtxFFStartX;
    DigitBox* mtxFFStartY;
    QCheckBox* chkSaveCoordsOnExit;

    // Tab 2, "Security Settings".
    QGroupBox* FrameSecuritySettings;
    QCheckBox* chkPWDonStartUp;
    QCheckBox* chkPwdtoShowPwd;
    QCheckBox* chkHidePwdPerRec;
    QCheckBox* chkBufferKeys;
    QCheckBox* chkAutoLockout;
    QLabel* Label1;
    DigitBox* mtxTimetoLockout;
    SpinButton* cmdDecreaseLockoutTime;
    SpinButton* cmdIncreaseLockoutTime;

    // Tab 3, "System Tray && Browser".
    QGroupBox* frmSystrayIconOptions;
    QLabel* lblSystrayInfo;
    QLabel* lblSystrayInfo2;
    QLabel* lblSystrayInfo3;
    QGroupBox* frmClickCount;
    std::array<QRadioButton*, 3> optClickCount; // 1 and 2 exist
    QGroupBox* frmSelectSystrayClickAction;
    std::array<QRadioButton*, 4> optClkOpensWhichForm;
    QGroupBox* FrmGoAction;
    std::array<QRadioButton*, 2> optGoButtonAction;

    // Tab 4, "Auto Login".
    QGroupBox* Frame3;
    QPushButton* cmdSetFillDefaultOptions;
    QCheckBox* chkAutoLoginDisabled;
    QGroupBox* FrameAutoLoginPrefs;
    QCheckBox* chkALPage1;
    QCheckBox* chkALPage2;

    // On every tab.
    QPushButton* cmdHelp;
    QPushButton* CancelButton;
    QPushButton* cmdLogUserOut;
    QPushButton* cmdAbout;
    QPushButton* OKButton;

    void OKButton_Click();
    void CancelButton_Click();
    void cmdHelp_Click();
    void cmdAbout_Click();
    void cmdLogUserOut_Click();
    void cmdRemoveAccount_Click();
    void cmdPrintPasswords_Click();
    void cmdChangeUserPassword_Click();
    void cmdGeneratePwdSettings_Click();
    void cmdSetFillDefaultOptions_Click();
    void cmdWindowsOnStartup_Click();
    void chkAutoLockout_Click();
    void chkShowInTaskBar_Click();
    void chkBufferKeys_Click();
    void chkExitAction_Click();
    void chkHidePwdPerRec_Click();
    void ChkPredText_Click();
    void chkPwdtoShowPwd_Click();
    void cmdDecreaseLockoutTime_MouseDown(qint16 Button);
    void cmdIncreaseLockoutTime_MouseDown(qint16 Button);

    // The Escape key: as Cancel.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs when the window is created.
    void Form_Load();
    void LoadPrefsIntoControls();
    void ReadPrefsFromControls(UserPreferences& prefs);
    void ShowLockoutTimeState();
    // The password re-entry reason the edits in WorkingPrefs need; 0 when they need none.
    qint32 passwordCheckReason() const;
    // True when an edit that Cancel would lose differs from gCurrentUser.
    bool hasUnsavedChanges() const;
    // Applies the settings an open password screen shows at once.
    void applyToPasswordScreen(bool predictiveTextChanged);
};
