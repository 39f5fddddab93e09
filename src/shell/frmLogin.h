#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>

// The start-up window: the login controls, the three session timers and the two tray menus. It stays
// loaded for the whole run (hidden while a user is logged in); the program ends when it unloads.
class frmLogin : public QWidget {
    Q_OBJECT

public:
    frmLogin();
    ~frmLogin() override;

    QComboBox* cmbUsername;
    QLineEdit* txtPassword;
    std::array<QLabel*, 2> lblLabels;
    QLabel* lblVersion;
    QLabel* Image1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdNewAccount;
    QPushButton* cmdManageBackups;
    QPushButton* cmdGlobalPrefs;
    QPushButton* cmdAboutCredits;
    QPushButton* cmdHelp;

    // One tick per idle minute; locks the session after the user's number of idle minutes.
    QTimer LockOutTimer;
    // One-shot: runs gDeferredActionCode on its next tick.
    QTimer TimerDelyedSubCall;
    // One-shot: logs the user out (or ends the program under EXIT_ON_LOGOUT) on its next tick.
    QTimer TimerLogOutUserSub;

    // The tray pop-up menus, nobody logged in (mFile 0 to 6) and a user logged in (LoggedInMenu 0 to 7).
    QMenu TVKNotLoggedInMenu;
    std::array<QAction*, 7> mFile;
    QMenu TVKLoggedInMenu;
    std::array<QAction*, 8> LoggedInMenu;

    // The start-up sequence. It may end the program (the window is then unloaded, or the desktop asked to end).
    void Form_Load();
    // Runs when the window is shown and when it takes over from another of the program's windows; coming back
    // from another program does not run it.
    void Form_Activate();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdNewAccount_Click();
    void cmdManageBackups_Click();
    void cmdGlobalPrefs_Click();
    void cmdAboutCredits_Click();
    void cmdHelp_Click();
    void mFile_Click(int index);
    void LoggedInMenu_Click(int index);

    void LockOutTimer_Timer();
    void TimerDelyedSubCall_Timer();
    void TimerLogOutUserSub_Timer();

    // Locks the session at once (refused while a recording runs): the main windows, the sub-windows and the
    // account's browser windows are put away until the unlock.
    void ActivateUserLockOut();

    // The tray icon: 1 when it was added.
    qint32 ShellTrayAdd();
    // Adds the icon and, when it was added, routes its clicks to the tray window procedure.
    void ShellTrayInsert();
    // Adds or removes the icon as Systray_Icon_Enabled says.
    void ShellTraySet();
    void ShellTrayDelete();
    void HookTrayWindowProc();
    void UnhookTrayWindowProc();
    // True while the icon's clicks reach the tray window procedure.
    bool trayHooked() const { return m_trayHooked; }

    // The login controls (account list or "NO ACCOUNTS SET UP"), then the version label.
    void RefreshLoginScreen();
    void RefreshLoginControls();

    // Unloads the window: the program ends when it closes.
    void Unload();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void runUnlock();
    void closeProgramFromTray();

    bool m_trayHooked = false;
    // True from the window's activation until another of the program's windows is activated: a return from
    // another program finds it still set.
    bool m_activeAmongOwnWindows = false;
};

// The one start-up window, created on first reference.
frmLogin& LoginWindow();
// The start-up window when it exists, else null.
frmLogin* LoginWindowIfLoaded();

// Restarts the lock-out timer when it runs and zeroes the idle count. Handlers of logged-in windows call it first.
void ResetInactivityTimer();
// Ends the session: every sub-window closed without questions, the main windows unloaded, the browser windows
// closed (the boxes over their pages ended first), the user database closed, the session cleared, the login
// window shown.
void LogOutUser();
// Unloads the image store and the About window opened from the login window; errors are ignored.
void UnloadAuxiliaryForms();
