/*
 * Runs the start-up window and, through it, the user's session from login to log-out. A login
 * checks the password, opens the user's database, shows the main windows and hides this one;
 * LogOutUser closes them and shows it again. In between, LockOutTimer counts idle minutes and
 * ActivateUserLockOut puts the windows away until runUnlock brings them back. The steps share
 * global state: gIdleMinutes, gSessionLocked, and gRecordingStatus, which blocks locking and the
 * menu's log-out while it is not 0. Deferred work and log-out run from timers, and closing from
 * the tray is queued, so that the handler asking for them can return first.
 */
#include "shell/frmLogin.h"

#include "base/SecretText.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "shell/AccountPassword.h"
#include "shell/LoginDialogs.h"
#include "shell/MainWindows.h"
#include "shell/ProgramVersion.h"
#include "shell/SessionState.h"
#include "shell/VerifyLogin.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/basSystrayWindProc.h"
#include "shell/frmAbout.h"
#include "shell/frmImages.h"
#include "shell/frmNewUser.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/ServicePrinting.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/AccountNameBox.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <utility>

namespace {

// Set by the constructor and cleared by closeEvent or the destructor, whichever comes first.
// LoginWindowIfLoaded therefore gives null as soon as the window has closed, although deleteLater
// has not yet freed it.
frmLogin* theLoginWindow = nullptr;
// The About window opened from the login window, while it is loaded.
QPointer<QWidget> loginAboutBox;

// Values of gDeferredActionCode that TimerDelyedSubCall_Timer tells apart. Any other value, 0
// included, runs the unlock, so a new action needs both a number here and a case there.
constexpr int TaskBarRefresh = 3;
constexpr int TrayRefresh = 1;
constexpr int OpenWizard = 4;

constexpr qint32 HelpStartPage = 1000;
constexpr qint32 HelpLoginTopic = 2000;

// The button is made without a parent; the window becomes its owner once the layouts are
// installed.
QPushButton* pictureButton(const QString& caption, const QString& toolTip) {
    auto* button = new QPushButton(caption);
    button->setToolTip(toolTip);
    return button;
}

// Setting Base without naming a colour group sets it for the active, inactive and disabled states
// alike, so the colour also shows while the box is disabled.
void setBackColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    // On the grey of a disabled box the usual disabled text would vanish, and it says "NO ACCOUNTS SET UP".
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    control->setPalette(palette);
}

// N is deduced from the action array and from the captions, so a menu whose two counts differ does
// not compile. The position of a caption is the index its handler receives; a separator takes up a
// position but is not connected. In mFile, for example, Help is 3 and Close TVK is 6 because the
// separators at 1 and 4 are counted.
template <size_t N>
void addMenuEntries(QMenu& menu, std::array<QAction*, N>& entries, const char* const (&captions)[N],
                    void (frmLogin::*handler)(int), frmLogin* window) {
    for (size_t index = 0; index < N; ++index) {
        const QString caption = QString::fromUtf8(captions[index]);
        if (caption == QStringLiteral("-")) {
            entries[index] = menu.addSeparator();
            continue;
        }
        entries[index] = menu.addAction(caption);
        QObject::connect(entries[index], &QAction::triggered, window,
                         [window, handler, index] { (window->*handler)(static_cast<int>(index)); });
    }
}

} // namespace

frmLogin::frmLogin() {
    // Registered before anything else is built: a call to LoginWindow made from the rest of the
    // constructor would otherwise find null and create a second window.
    theLoginWindow = this;
    // The filter sits on the application and not on this window, because eventFilter has to see
    // the activation of the program's other windows.
    qApp->installEventFilter(this);
    setWindowTitle(QStringLiteral("Tarvik - Login v2.0"));

    cmbUsername = NewAccountNameBox();
    cmbUsername->setObjectName(QStringLiteral("cmbUsername"));
    txtPassword = new QLineEdit;
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(MaxAccountPasswordLength);
    lblLabels[0] = new QLabel(QStringLiteral("&User Name"));
    lblLabels[1] = new QLabel(QStringLiteral("&Password"));
    lblLabels[0]->setBuddy(cmbUsername);
    lblLabels[1]->setBuddy(txtPassword);
    lblVersion = new QLabel;
    Image1 = new QLabel;
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    Image1->setPixmap(ImageStore().Picture(frmImages::Logo));
    cmdOK = pictureButton(QStringLiteral("Login"), QStringLiteral("Login as selected user"));
    cmdOK->setDefault(true);
    cmdCancel = pictureButton(QStringLiteral("Close"), QStringLiteral("Close Tarvik"));
    cmdNewAccount = pictureButton(QStringLiteral("New Account"), QStringLiteral("Create a new user account"));
    cmdManageBackups = pictureButton(QStringLiteral("Backups"), QStringLiteral("Manage backups and database files"));
    cmdGlobalPrefs = pictureButton(QStringLiteral("Settings"), QStringLiteral("Settings for every user"));
    cmdAboutCredits = pictureButton(QStringLiteral("About"), QStringLiteral("About Tarvik"));
    cmdHelp = pictureButton(QStringLiteral("Help"), QStringLiteral("Display Help Pages"));

    auto* otherButtons = new QHBoxLayout;
    for (QPushButton* button : {cmdNewAccount, cmdManageBackups, cmdGlobalPrefs, cmdAboutCredits, cmdHelp})
        otherButtons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addLayout(formGrid({{{lblLabels[0]}, cmbUsername}, {{lblLabels[1]}, txtPassword}}));
    layout->addLayout(splitRow({}, {cmdOK, cmdCancel}));
    layout->addLayout(otherButtons);
    layout->addWidget(lblVersion);
    FitToScreenAboveButtons(*this, 3);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    connect(cmdNewAccount, &QPushButton::clicked, this, &frmLogin::cmdNewAccount_Click);
    connect(cmdManageBackups, &QPushButton::clicked, this, &frmLogin::cmdManageBackups_Click);
    connect(cmdGlobalPrefs, &QPushButton::clicked, this, &frmLogin::cmdGlobalPrefs_Click);
    connect(cmdAboutCredits, &QPushButton::clicked, this, &frmLogin::cmdAboutCredits_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmLogin::cmdHelp_Click);
    // A default button answers Enter only inside a QDialog, and this window is a plain QWidget, so
    // Enter in the password box needs its own connection.
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmLogin::cmdOK_Click);

    // One tick is one minute, the unit of TIME_TO_LOCKOUT. All three timers are repeating ones;
    // the two short ones act once because their handlers stop them first.
    LockOutTimer.setInterval(60000);
    TimerDelyedSubCall.setInterval(1);
    TimerLogOutUserSub.setInterval(5);
    connect(&LockOutTimer, &QTimer::timeout, this, &frmLogin::LockOutTimer_Timer);
    connect(&TimerDelyedSubCall, &QTimer::timeout, this, &frmLogin::TimerDelyedSubCall_Timer);
    connect(&TimerLogOutUserSub, &QTimer::timeout, this, &frmLogin::TimerLogOutUserSub_Timer);

    TVKNotLoggedInMenu.setObjectName(QStringLiteral("TVKNotLoggedInMenu"));
    TVKLoggedInMenu.setObjectName(QStringLiteral("TVKLoggedInMenu"));
    static const char* const notLoggedIn[7] = {"Show Login Screen", "-",        "Global Preferences", "Help", "-",
                                               "Remove Icon",       "Close TVK"};
    static const char* const loggedIn[8] = {
        "Lock User Out", "-",        "Show Password Screen", "Show Form Filler Screen", "-", "Preferences",
        "Log Out",       "Close TVK"};
    addMenuEntries(TVKNotLoggedInMenu, mFile, notLoggedIn, &frmLogin::mFile_Click, this);
    addMenuEntries(TVKLoggedInMenu, LoggedInMenu, loggedIn, &frmLogin::LoggedInMenu_Click, this);
    // Hidden, not removed: the entry must keep index 5 so that Close TVK stays 6, the case
    // mFile_Click tests.
    mFile[5]->setVisible(false);

    SetUnloadAuxiliaryForms(UnloadAuxiliaryForms);
}

// The test matters when the window has closed and LoginWindow has made a new one before this one
// is freed: the pointer then belongs to the new window and must stay.
frmLogin::~frmLogin() {
    if (theLoginWindow == this)
        theLoginWindow = nullptr;
}

// The result of new is not kept here because the constructor stores it in theLoginWindow. The
// window comes back hidden and without Form_Load having run; closeEvent arranges its deletion.
frmLogin& LoginWindow() {
    if (!theLoginWindow)
        new frmLogin;
    return *theLoginWindow;
}

frmLogin* LoginWindowIfLoaded() {
    return theLoginWindow;
}

// The order matters. The test for another instance comes before the database is opened, so a
// second instance leaves without opening it. The tray, help and last-user steps read gGlobalPrefs
// and so must follow the call that loads it.
void frmLogin::Form_Load() {
    try {
        // The random generator is the system's own and needs no seed.
        if (desktop().anotherInstanceRunning()) {
            MsgBox(QStringLiteral("Tarvik is already running on this machine"), mb::Exclamation);
            Unload();
            UnloadAuxiliaryForms();
            return;
        }
        OpenMasterDBAndLoadGlobalPrefs();
        // The program may have been ended without an exception, in which case the steps below must
        // not run.
        if (desktop().programEnded())
            return;
        RefreshLoginScreen();
        if (gGlobalPrefs.Systray_Icon_Enabled)
            ShellTrayInsert();
        if (gGlobalPrefs.HelpScreenAtStartup)
            ShowHelpTopic(this, HH_HELP_CONTEXT, HelpStartPage, 0);
        // Comes after RefreshLoginScreen, which empties the name box and would wipe this out.
        if (!gGlobalPrefs.Last_User_Logged_In.isEmpty())
            cmbUsername->setEditText(gGlobalPrefs.Last_User_Logged_In);
    } catch (const RuntimeError& e) {
        MsgBox(QStringLiteral("Error while opening the main Database! Please make sure the databases directory is "
                              "located in correct location and is not in use by another program. Exiting "
                              "Application!\r\n") +
                   QString::number(e.number()),
               mb::Critical);
        desktop().endProgram();
    }
}

// A disabled name box means there are no accounts and so nothing to type. Otherwise a half-typed
// password is dropped, and the focus goes to the first box still to be filled: the name when it is
// empty, else the password.
void frmLogin::Form_Activate() {
    if (!cmbUsername->isEnabled() || !isVisible())
        return;
    txtPassword->clear();
    if (cmbUsername->currentText().isEmpty())
        cmbUsername->setFocus();
    else
        txtPassword->setFocus();
}

void frmLogin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Activate();
}

void frmLogin::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The flag separates two kinds of activation. Coming back from the About window, eventFilter
    // has cleared it, so Form_Activate runs and empties the password. Coming back from another
    // program it is still set, and a half-typed password is kept.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activeAmongOwnWindows) {
        m_activeAmongOwnWindows = true;
        Form_Activate();
    }
    // Minimised with the tray icon on, the window lives on as the icon. Hidden once the minimising is over,
    // which may still show the window.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayIconInUse()) {
        QTimer::singleShot(0, this, [this] {
            // Tested again because the window may have been restored, or the icon removed, before
            // this queued call runs. Hiding it then would leave the user without window or icon.
            if (isMinimized() && TrayIconInUse())
                hide();
        });
    }
}

// Watches without holding anything back: the event goes on to the base class in each case. Any
// QObject can arrive here, so isWidgetType has to be tested before the cast to QWidget.
bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    // Another of the program's windows became the active one; another program's windows are never seen here.
    if (event->type() == QEvent::WindowActivate && watched != this && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        m_activeAmongOwnWindows = false;
    return QWidget::eventFilter(watched, event);
}

void frmLogin::closeEvent(QCloseEvent* event) {
    CloseAllHelpWindows(this);
    ShellTrayDelete();
    UnhookTrayWindowProc();
    event->accept();
    UnloadAuxiliaryForms();
    if (theLoginWindow == this)
        theLoginWindow = nullptr;
    // Freed later from the event loop, since the close often comes from one of this window's own
    // handlers, such as cmdCancel_Click, which must still have its object when Unload returns.
    deleteLater();
}

void frmLogin::Unload() {
    close();
}

void frmLogin::RefreshLoginScreen() {
    RefreshLoginControls();
    lblVersion->setText(QStringLiteral("Version ") + ProgramVersionText());
}

// Counts the accounts afresh on each call, so once the first account exists the boxes change from
// disabled and grey to enabled and white. The user name is emptied or replaced each time; a caller
// that wants a name shown sets it afterwards.
void frmLogin::RefreshLoginControls() {
    const bool anyAccount = GetUsersRecordCount() != 0;
    cmbUsername->setEnabled(anyAccount);
    txtPassword->setEnabled(anyAccount);
    const QColor back = anyAccount ? QColor(Qt::white) : palette().color(QPalette::Disabled, QPalette::Text);
    setBackColour(cmbUsername, back);
    setBackColour(txtPassword, back);
    if (!anyAccount) {
        cmbUsername->setEditText(QStringLiteral("NO ACCOUNTS SET UP"));
        return;
    }
    FillLoginUsernameCombo(*cmbUsername);
    // Filling chooses no account: the box stays empty until one is chosen or typed.
    cmbUsername->setCurrentIndex(-1);
    cmbUsername->setEditText(QString());
}

// Only LoginDone opens the session. LoginNoAccounts shows a hint and leaves the password box as it
// is; any other result clears the password and leaves the window up, with no message from here.
void frmLogin::cmdOK_Click() {
    QString username = cmbUsername->currentText();
    if (username.isEmpty()) {
        MsgBox(QStringLiteral("You have not entered a username!"), mb::Exclamation);
        return;
    }
    QString password = txtPassword->text();
    const qint16 result = VerifyLoginAndOpenUserDB(username, password);
    // Done before the result is looked at, so that none of the returns below can skip it.
    WipeText(password);
    if (result == LoginNoAccounts) {
        MsgBox(QStringLiteral("Click On 'New Account' to create your first account!"), mb::Information);
        return;
    }
    txtPassword->clear();
    if (result != LoginDone)
        return;
    // Recorded only after a completed login, so a mistyped or refused name is not put into the box
    // by Form_Load at the next start.
    gGlobalPrefs.Last_User_Logged_In = username;
    SetGlobalPrefs(gGlobalPrefs, PrefsGroupGeneral);
    ResetSessionState(true);
    // A box the windows' load shows lets the user log out again before the login is through.
    const SessionWatch session;
    // The value 2 leaves out the Form Filler and 1 leaves out the password screen. Any other
    // value, such as 0, shows both, the password screen second.
    if (gCurrentUser.WINDOWS_AT_STARTUP != 2)
        ShowMainWindow(MainWindowId::FormFiller);
    if (!session.ended() && gCurrentUser.WINDOWS_AT_STARTUP != 1) {
        gPasswordWindowLayout = gCurrentUser.PWD_WINDOW_SIZE_AT_STARTUP;
        ShowMainWindow(MainWindowId::PasswordScreen);
    }
    // LogOutUser has already shown this window again. Going on would start the idle timer without
    // a session and hide the one window left to log in from.
    if (session.ended())
        return;
    if (gCurrentUser.AUTOLOCKOUT)
        LockOutTimer.start();
    else
        LockOutTimer.stop();
    hide();
}

void frmLogin::cmdCancel_Click() {
    hide();
    Unload();
}

// Refreshed however the dialog ended, since exec's result is not used to tell whether an account
// was made.
void frmLogin::cmdNewAccount_Click() {
    frmNewUser window(this);
    window.exec();
    RefreshLoginControls();
}

void frmLogin::cmdManageBackups_Click() {
    ShowLoginDialog(LoginDialogId::ManageBackups);
    RefreshLoginControls();
}

void frmLogin::cmdGlobalPrefs_Click() {
    ShowLoginDialog(LoginDialogId::GlobalPrefs);
}

// The box deletes itself when closed, which sets the QPointer back to null, so the next click
// makes a new one. While it is open, a click just brings it to the front.
void frmLogin::cmdAboutCredits_Click() {
    gAboutBoxOpen = true;
    if (!loginAboutBox) {
        loginAboutBox = new frmAbout;
        loginAboutBox->setAttribute(Qt::WA_DeleteOnClose);
    }
    loginAboutBox->show();
    loginAboutBox->raise();
}

void frmLogin::cmdHelp_Click() {
    ShowHelpTopic(this, HH_HELP_CONTEXT, HelpLoginTopic, 0);
}

// With TIME_TO_LOCKOUT at 5, the ticks after a reset bring the count from 1 to 5 and the fifth
// locks. The test is >= and not ==, so a lock refused during a recording is tried again on later
// ticks, when the count is already past the limit.
void frmLogin::LockOutTimer_Timer() {
    if (!gCurrentUser.AUTOLOCKOUT)
        return;
    ++gIdleMinutes;
    if (gIdleMinutes >= gCurrentUser.TIME_TO_LOCKOUT)
        ActivateUserLockOut();
}

void frmLogin::ActivateUserLockOut() {
    if (gRecordingStatus != 0) {
        MsgBox(QStringLiteral("Cannot lock user out during Auto Login Recording process."), mb::Information);
        return;
    }
    LockOutTimer.stop();
    // A print goes no further while the session is locked: it ends, as the user left it.
    EndRunningListing();
    // Set before the windows are touched, so that code run by their minimising and hiding already
    // finds the session locked.
    gSessionLocked = 1;
    // Noted before the minimising below, which can change the window in front. Null is taken to
    // mean that the user is working in another program.
    const QPointer<QWidget> foreground = desktop().foregroundWindow();
    const MainWindowId mainWindows[] = {MainWindowId::PasswordScreen, MainWindowId::FormFiller};
    // Minimised is added to the state the window has, so a maximised one keeps that flag for its
    // return. With the tray icon in use the windows are also hidden further down.
    for (MainWindowId id : mainWindows) {
        if (MainForm* form = MainWindowIfLoaded(id))
            form->window().setWindowState(form->window().windowState() | Qt::WindowMinimized);
    }
    HideOpenSubForms();
    LockBrowser();
    if (TrayIconInUse()) {
        for (MainWindowId id : mainWindows) {
            if (MainForm* form = MainWindowIfLoaded(id))
                form->window().hide();
        }
    }
    if (foreground && foreground->isVisible())
        desktop().setForegroundWindow(foreground);
    // Where to unlock shows at once: the main windows are out of sight, and whether a window manager reports a
    // minimised window restored again, which would open it too, is down to its timing. It takes the keyboard only
    // from the program: what the user types into another program must not go into it.
    if (foreground) {
        OpenSubForm(4, 0, 0, true);
    } else {
        // Opened without being shown: WA_ShowWithoutActivating takes effect only if it is set
        // before show, so this branch sets it and then shows the window itself.
        OpenSubForm(4, 0, 0, false);
        if (QWidget* unlock = gSubForms[4]) {
            unlock->setAttribute(Qt::WA_ShowWithoutActivating);
            unlock->show();
        }
    }
}

// The timer is stopped before the action runs. A stop afterwards would cancel a restart made by
// the action, and the code it had set would be left waiting.
void frmLogin::TimerDelyedSubCall_Timer() {
    TimerDelyedSubCall.stop();
    // Taken before it runs: an action armed while this one runs is kept for the next tick.
    switch (std::exchange(gDeferredActionCode, 0)) {
    case TrayRefresh:
        ShellTraySet();
        break;
    case TaskBarRefresh:
        if (gGlobalPrefs.Systray_Icon_Enabled) {
            for (MainWindowId id : {MainWindowId::PasswordScreen, MainWindowId::FormFiller}) {
                if (MainForm* form = MainWindowIfLoaded(id))
                    form->setVisibleInTaskBar(gCurrentUser.TASKBAR_PANELS);
            }
        }
        break;
    case OpenWizard:
        OpenSubForm(13, 0, 0, true);
        break;
    // The unlock has no number of its own: starting the timer with gDeferredActionCode at 0 is
    // enough to get here.
    default:
        runUnlock();
        break;
    }
}

// Reverses ActivateUserLockOut. The idle count must go back to 0 along with the restart of the
// timer: with a limit of 5 reached, the next tick would make it 6 and lock again after a minute.
// The timer is started even without AUTOLOCKOUT, as its handler then returns at once.
void frmLogin::runUnlock() {
    CloseSubForm(4, false);
    gSessionLocked = 0;
    gIdleMinutes = 0;
    LockOutTimer.start();
    for (MainWindowId id : {MainWindowId::PasswordScreen, MainWindowId::FormFiller}) {
        if (MainForm* form = MainWindowIfLoaded(id))
            RestoreMainWindow(*form);
    }
    UnlockBrowser();
    ReopenStackedSubForms();
}

// Stopped first because the timer repeats every 5 ms and LogOutUser can show a message box; a
// timer still running would fire again while that box is open and start a second log-out.
void frmLogin::TimerLogOutUserSub_Timer() {
    TimerLogOutUserSub.stop();
    gLoggingOut = true;
    LogOutUser();
    if (gCurrentUser.EXIT_ON_LOGOUT) {
        Unload();
        UnloadAuxiliaryForms();
    } else {
        RefreshLoginScreen();
    }
}

// The callback looks the window up at each click and does not capture this, so a click that comes
// after the window has closed, or while it is unhooked, is dropped.
qint32 frmLogin::ShellTrayAdd() {
    const bool added = desktop().addTrayIcon(QStringLiteral("Tarvik"), [](int mouseMessage) {
        if (frmLogin* login = LoginWindowIfLoaded(); login && login->trayHooked())
            SysTrayWindowProc(mouseMessage);
    });
    return added ? 1 : 0;
}

void frmLogin::ShellTrayInsert() {
    if (ShellTrayAdd() == 1)
        HookTrayWindowProc();
}

// Removing takes two calls because ShellTrayDelete leaves the hook flag as it is.
void frmLogin::ShellTraySet() {
    if (gGlobalPrefs.Systray_Icon_Enabled) {
        ShellTrayInsert();
    } else {
        ShellTrayDelete();
        UnhookTrayWindowProc();
    }
}

void frmLogin::ShellTrayDelete() {
    desktop().removeTrayIcon();
}

// Routes nothing itself: it sets the flag that the callback given out by ShellTrayAdd tests on
// each click.
void frmLogin::HookTrayWindowProc() {
    m_trayHooked = true;
}

void frmLogin::UnhookTrayWindowProc() {
    m_trayHooked = false;
}

// Postponed twice: until the tray click is over, and then through the event queue, so that the
// window is not closed from inside the callback. The QPointer covers a window that is freed in the
// meantime, where a captured this would dangle.
void frmLogin::closeProgramFromTray() {
    // The icon and this window's menu are still handling the click that chose the entry.
    desktop().afterTrayActivation([login = QPointer<frmLogin>(this)] {
        if (!login)
            return;
        login->ShellTrayDelete();
        UnloadAuxiliaryForms();
        QMetaObject::invokeMethod(login, &frmLogin::Unload, Qt::QueuedConnection);
    });
}

void frmLogin::mFile_Click(int index) {
    switch (index) {
    case 0:
        // Resets the minimised state that changeEvent may have hidden the window in; show alone
        // would bring it back minimised.
        setWindowState(Qt::WindowNoState);
        show();
        break;
    case 2:
        if (!isVisible()) {
            setWindowState(Qt::WindowNoState);
            show();
        }
        ShowLoginDialog(LoginDialogId::GlobalPrefs);
        break;
    case 3:
        ResetInactivityTimer();
        ShowHelpTopic(this, HH_HELP_CONTEXT, HelpStartPage, 0);
        break;
    case 6:
        closeProgramFromTray();
        break;
    default:
        break;
    }
}

// The cases are positions in the constructor's caption list; the separators at 1 and 4 have none.
// While gRecordingStatus is not 0, entries 3, 6 and 7 only show a message, and entry 0 is refused
// inside ActivateUserLockOut.
void frmLogin::LoggedInMenu_Click(int index) {
    switch (index) {
    case 0:
        ActivateUserLockOut();
        break;
    case 2:
        ResetInactivityTimer();
        ShowMainWindow(MainWindowId::PasswordScreen);
        break;
    case 3:
        ResetInactivityTimer();
        if (gRecordingStatus != 0)
            MsgBox(QStringLiteral("Form Filler remains hidden whilst configuring the Auto Login. Please complete this "
                                  "before displaying the Form Filler."),
                   mb::Information);
        else
            ShowMainWindow(MainWindowId::FormFiller);
        break;
    case 5:
        OpenPreferencesSubForm();
        break;
    case 6:
        ResetInactivityTimer();
        if (gRecordingStatus != 0) {
            MsgBox(QStringLiteral("Cannot Logout while Auto Login Recording is in progress."), mb::Exclamation);
        } else if (MsgBox(QStringLiteral("Are you sure you want to log out?"), mb::Exclamation + mb::OKCancel) ==
                   mb::OK) {
            gLoggingOut = true;
            LogOutUser();
        }
        break;
    case 7:
        if (gRecordingStatus != 0) {
            MsgBox(QStringLiteral("Cannot Close program while Auto Login Recording is in progress."), mb::Exclamation);
        } else if (MsgBox(QStringLiteral("Are you sure you want to completely close Tarvik?"),
                          mb::Exclamation + mb::OKCancel) == mb::OK) {
            gLoggingOut = true;
            LogOutUser();
            // LogOutUser has shown this window again; it is closed once the menu click has been
            // dealt with.
            closeProgramFromTray();
        }
        break;
    default:
        break;
    }
}

// Starting a running QTimer begins its interval anew, so the first minute counts from this moment.
// A stopped timer is left alone: it is stopped while the session is locked, and the unlock starts
// it again.
void ResetInactivityTimer() {
    if (frmLogin* login = LoginWindowIfLoaded(); login && login->LockOutTimer.isActive())
        login->LockOutTimer.start();
    gIdleMinutes = 0;
}

// The windows are closed before the user database, so none of them outlives the data it was opened
// on. The login window is shown last, when the old session has been cleared and a new login can
// begin.
void LogOutUser() {
    frmLogin& login = LoginWindow();
    try {
        // Nobody answers a box or a window of the account once it is logged out: the print stops first, and the code
        // that runs a modal loop stops when it returns.
        EndRunningListing();
        EndRunningModalLoops();
        gClosingWithoutPrompts = true;
        CloseAllSubForms();
        login.LockOutTimer.stop();
        UnloadMainWindow(MainWindowId::PasswordScreen);
        UnloadMainWindow(MainWindowId::FormFiller);
        // The sites this account was let in to ask the next user again.
        ForgetSiteLogins();
        CloseUserDatabase();
        ResetSessionState(false);
        login.show();
    } catch (const RuntimeError& e) {
        // Put back so that windows closed after a failed log-out ask their questions again.
        gClosingWithoutPrompts = false;
        MsgBox(QString::number(e.number()) + QStringLiteral(":") + e.description(), mb::OKOnly);
    }
}

// May run twice in one shutdown, as when Form_Load calls it after an Unload whose closeEvent
// already has. gAboutBoxOpen can still be true after the user closed the box, so the QPointer is
// what tells whether there is a window to unload.
void UnloadAuxiliaryForms() {
    UnloadImageStore();
    if (gAboutBoxOpen && loginAboutBox)
        UnloadForm(loginAboutBox);
}
