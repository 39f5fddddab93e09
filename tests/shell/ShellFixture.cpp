/*
 * Gives each shell test a clean program: no windows, globals at their starting values, and a newly
 * created master database with its data file. The state lives in globals shared by the whole test
 * process, so resetShellState runs both before and after a test. The helpers work at two levels:
 * some set the boxes and call the handlers directly, others send real clicks and keys through
 * userinput. Actions for modal windows are queued on a timer before the window opens. ASSERT
 * macros in a helper end just that helper, and its caller goes on.
 */
#include "ShellFixture.h"

#include "TestMainWindow.h"

#include "base/ProgramFolder.h"
#include "shell/DefaultForms.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmNewUser.h"
#include "shell/frmPwdChange.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/UserInput.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The page size of the database files.
constexpr qint64 DatabasePageSize = 1024;

// The numbers by which the service field functions know these two fields. addSessionServices and
// sessionServices must use the same ones.
constexpr qint16 UserNameField = 2;
constexpr qint16 PasswordField = 3;

// Windows go before the databases, so none is left open over a closed one. The recordset is
// released before the database it belongs to.
void resetShellState() {
    CloseAllSubForms();
    // Windows that refused to close are let go all the same.
    for (QPointer<QWidget>& form : gSubForms)
        delete form.data();
    UnloadMainWindow(MainWindowId::PasswordScreen);
    UnloadMainWindow(MainWindowId::FormFiller);
    delete LoginWindowIfLoaded();
    CloseAllHelpWindows(nullptr);
    gHelpFileChecked = false;
    gUserDB.reset();
    gRsUsers.reset();
    gMasterDB.reset();
    gLocationCache = {};
    gGlobalPrefs = GlobalPrefsRecord();
    SetUnloadAuxiliaryForms(nullptr);
    // Needed besides the call below, because ResetSessionState(false) leaves the preferences in
    // gCurrentUser as they are.
    gCurrentUser = UserPreferences();
    ResetSessionState(false);
    gDeferredActionCode = 0;
    gKeepSubFormLoaded = false;
    gAboutBoxOpen = false;
    gInsertEditMode = 0;
}

} // namespace

// The factories are registered before a window can be asked for, and the folder must exist before
// the database is created in it. Accounts are left to the test or to a derived fixture.
void ShellTest::SetUp() {
    resetShellState();
    RegisterDefaultForms();
    // The shell's tests log in to main windows of their own; later folders register their real ones.
    RegisterMainFormFactory(MainWindowId::PasswordScreen, [] {
        return new TestMainWindow(QStringLiteral("Tarvik - Passwords"), gPasswordScreenLoaded);
    });
    RegisterMainFormFactory(MainWindowId::FormFiller, [] {
        return new TestMainWindow(QStringLiteral("Tarvik - Form Filler"), gFormFillerLoaded);
    });
    MakeFolder(DefaultDatabaseFolder());
    ASSERT_TRUE(CreateMasterDatabase(DefaultDatabaseFolder(), MasterDBFileName, MasterDBPassword));
    // Both locations are written as not defined, so the data file exists without naming a place
    // for the database.
    ASSERT_EQ(WriteDataFile(DefaultMasterDBPath(), NotDefinedLocation, NotDefinedLocation), 0);
    // Most tests are not about the first start's help page; those that are set it again.
    storeGlobalPrefs([](GlobalPrefsRecord& prefs) { prefs.HelpScreenAtStartup = false; });
}

// Closing windows may leave deletions pending; settle carries them out now, so they do not run in
// the middle of the next test.
void ShellTest::TearDown() {
    resetShellState();
    settle();
}

void ShellTest::createAccount(const QString& name, const QString& password) {
    // The master database is left as it was found. A test may call this with the login window
    // already running, and closing the database then would pull it away from that window.
    const bool wasOpen = static_cast<bool>(gMasterDB);
    if (!wasOpen)
        OpenMasterDBAndLoadGlobalPrefs();
    QString location;
    QString fileName;
    ASSERT_EQ(CreateNewUserAccount(name, password, location, fileName, true, QStringLiteral("\\databasesV2\\")),
              AccountCreated);
    if (!wasOpen) {
        gRsUsers.reset();
        gMasterDB.reset();
    }
}

// Opens the account's file itself, so it must not be called while a session has a user database
// open: the close at the end would end that too. change receives the stored preferences, so the
// fields it does not touch are written back unchanged.
void ShellTest::storePreferences(const QString& name, const QString& password,
                                 const std::function<void(UserPreferences&)>& change) {
    ASSERT_EQ(OpenUserDatabase(DefaultDatabaseFolder(), QStringLiteral("TVKV200") + name + QStringLiteral(".eud"),
                               password, true),
              0);
    UserPreferences prefs;
    ASSERT_EQ(LoadUserPreferences(prefs), 0);
    change(prefs);
    ASSERT_EQ(SaveUserPreferences(prefs, false), 0);
    CloseUserDatabase();
}

// Unlike createAccount, this closes the master database whether or not it was open before, so call
// it before startUp. The change also stays in gGlobalPrefs.
void ShellTest::storeGlobalPrefs(const std::function<void(GlobalPrefsRecord&)>& change) {
    OpenMasterDBAndLoadGlobalPrefs();
    change(gGlobalPrefs);
    ASSERT_EQ(SetGlobalPrefs(gGlobalPrefs, PrefsGroupGeneral), 0);
    gRsUsers.reset();
    gMasterDB.reset();
}

void ShellTest::makeFirstUse() {
    QFile::remove(toLocalPath(DataFilePath()));
    QFile::remove(toLocalPath(DefaultMasterDBPath()));
    // The cache could still name the files just removed, so it is emptied with them.
    gLocationCache = {};
    // The marker is an empty file; its presence is what matters, not its content.
    QFile marker(toLocalPath(FirstUseMarkerPath()));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
}

frmLogin& ShellTest::startUp() {
    frmLogin& login = LoginWindow();
    login.Form_Load();
    login.show();
    return login;
}

// Calls the handler directly, so focus and tab order play no part. A refused password fails the
// test; use logInThroughTheWindow where the log in may be refused.
void ShellTest::logIn(const QString& name, const QString& password) {
    frmLogin& login = LoginWindow();
    login.cmbUsername->setEditText(name);
    login.txtPassword->setText(password);
    login.cmdOK_Click();
    ASSERT_EQ(gLoggedInUserName, name);
}

void ShellTest::prepareMainWindowClose(bool tray, MainWindowId otherWindow, bool otherLoaded, bool loggingOut,
                                       bool exitOnLogOut) {
    gGlobalPrefs.Systray_Icon_Enabled = tray;
    if (tray)
        user.addTrayIcon(QStringLiteral("Tarvik"), [](int) {});
    else
        user.removeTrayIcon();
    if (otherLoaded)
        ShowMainWindow(otherWindow);
    else
        UnloadMainWindow(otherWindow);
    // The flags are set last, so that showing or unloading the other window above does not run
    // under them.
    gLoggingOut = loggingOut;
    gCurrentUser.EXIT_ON_LOGOUT = exitOnLogOut;
}

void ShellTest::reloadMainWindow(MainWindowId id) {
    UnloadMainWindow(id);
    // The old window has to be gone before the factory makes the new one; otherwise its late
    // destruction could fall after the new window's start.
    settle();
    ShowMainWindow(id);
}

void ShellTest::activateWindow(QWidget& window) {
    userinput::activate(window);
}

void ShellTest::settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Qt does not deliver deferred deletions from a plain processEvents call outside an event
    // loop, so they are sent explicitly. They come last to include windows that were closed by the
    // events before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString ShellTest::databaseFile(const QString& name) const {
    return toLocalPath(DefaultDatabaseFolder() + QStringLiteral("TVKV200") + name + QStringLiteral(".eud"));
}

// The division drops an incomplete last page: 3000 bytes count as 2 pages.
qint64 ShellTest::databasePageCount(const QString& name) const {
    return QFileInfo(databaseFile(name)).size() / DatabasePageSize;
}

// Pages are counted from 1. Page 3 gives (3 - 1) * 1024 + 100 = 2148, a byte inside the page, past
// its first 100 bytes.
void ShellTest::damageDatabasePage(const QString& name, qint64 page) const {
    QFile file(databaseFile(name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 offset = (page - 1) * DatabasePageSize + 100;
    ASSERT_TRUE(file.seek(offset));
    char byte = 0;
    ASSERT_TRUE(file.getChar(&byte));
    // Reading moved the position on by one byte, so the file is set back before writing. The
    // exclusive or flips a single bit and so changes the byte whatever it held; a second call on
    // the same page restores it.
    ASSERT_TRUE(file.seek(offset));
    ASSERT_TRUE(file.putChar(char(byte ^ 0x04)));
}

// Depends on the real focus and tab order: Tab must lead from the name to the password, and Return
// must trigger the log in. The outcome is not checked here, so a caller can also try a wrong
// password.
void ShellTest::logInThroughTheWindow(const QString& name, const QString& password) {
    frmLogin& login = LoginWindow();
    activateWindow(login);
    userinput::clickInto(*login.cmbUsername);
    ASSERT_EQ(QApplication::focusWidget(), login.cmbUsername);
    userinput::retype(name);
    userinput::press(Qt::Key_Tab);
    userinput::type(password);
    userinput::press(Qt::Key_Return);
}

void ShellTest::typePasswordChange(frmPwdChange& window, const QString& oldPassword, const QString& newPassword) {
    activateWindow(window);
    userinput::clickInto(*window.txtOldPassword);
    // Keys go to whatever has the focus, so a missed click is caught here and not as a puzzling
    // failure later.
    ASSERT_EQ(QApplication::focusWidget(), window.txtOldPassword);
    userinput::type(oldPassword);
    userinput::press(Qt::Key_Tab);
    userinput::type(newPassword);
    userinput::press(Qt::Key_Tab);
    // The new password is typed a second time as its confirmation. The change is not submitted;
    // that is left to the caller.
    userinput::type(newPassword);
}

// Ends the session without the log-out routine. The windows are unloaded and settled before the
// database closes, so they are gone by then.
void ShellTest::closeSession() {
    UnloadMainWindow(MainWindowId::PasswordScreen);
    UnloadMainWindow(MainWindowId::FormFiller);
    settle();
    CloseUserDatabase();
    gLoggedInUserName.clear();
}

// Needs an open user database and the session's key, since both fields are stored encrypted. The
// name bank gets the user name bank-user and the password bank-password, the pattern
// expectedSessionServices rebuilds.
void ShellTest::addSessionServices(const QStringList& names) {
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    for (const QString& name : names) {
        ServiceRecord rec;
        rec.isp_name = name;
        SetServiceFieldEncrypted(rec, UserNameField, name + QStringLiteral("-user"), ENC_BLOWFISH);
        SetServiceFieldEncrypted(rec, PasswordField, name + QStringLiteral("-password"), ENC_BLOWFISH);
        ASSERT_EQ(InsertServiceRecord(rec), 0);
    }
    CloseServiceRecordsets();
}

QStringList ShellTest::sessionServices() {
    QStringList services;
    if (OpenServiceRecordsets() != 0)
        return services;
    const qint32 count = GetServiceRecordCount();
    // Positions run from 1 up to and including the count; with no services the loop is skipped.
    for (qint16 position = 1; position <= count; ++position) {
        ServiceRecord rec;
        EXPECT_EQ(MoveToServiceRecordPosition(rec, position), 0);
        services << rec.isp_name + u' ' + GetServiceFieldDecrypted(rec, UserNameField, ENC_BLOWFISH) + u' ' +
                        GetServiceFieldDecrypted(rec, PasswordField, ENC_BLOWFISH);
    }
    CloseServiceRecordsets();
    // Sorted here and in expectedSessionServices, so the two lists compare equal whatever order
    // the records are stored in.
    services.sort();
    return services;
}

QStringList ShellTest::expectedSessionServices(const QStringList& names) {
    QStringList services;
    for (const QString& name : names)
        services << name + u' ' + name + QStringLiteral("-user ") + name + QStringLiteral("-password");
    services.sort();
    return services;
}

// A zero timer fires when events are next processed, which for a modal window is its own event
// loop. Call this before the code that opens the window, as that code blocks. If no window opens,
// the action still runs at the next processing of events.
void whenModal(std::function<void()> action) {
    QTimer::singleShot(0, std::move(action));
}

void whenModalCreateAccount(const QString& name, const QString& password) {
    whenModal([name, password] {
        // The cast gives null when another modal window, or none, is in front, and the test then
        // fails with a clear message.
        auto* window = qobject_cast<frmNewUser*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->txtUsername->setText(name);
        window->txtPassword->setText(password);
        window->txtConfirmPassword->setText(password);
        window->cmdCreate_Click();
    });
}

// The title must match exactly. Hidden windows are passed over, and null means that no visible
// window has the title.
QWidget* visibleWindowTitled(const QString& title) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

const QString LoggedInTest::Alice = QStringLiteral("alice");
// Mixed case on purpose of use: PwdCheckTest enters it with a small w to show that case counts.
const QString LoggedInTest::AlicePassword = QStringLiteral("Wonder-1");

// The account must exist before the login window loads and the log in is tried.
void LoggedInTest::SetUp() {
    ShellTest::SetUp();
    createAccount(Alice, AlicePassword);
    startUp();
    logIn(Alice, AlicePassword);
}

void LoggedInTest::registerTestWindow(qint32 formId, const QString& title) {
    // The title is captured by value because the factory runs later, whenever the form is asked
    // for. A plain dialog then stands in that form's slot.
    RegisterSubFormFactory(formId, [title] {
        auto* window = new QDialog;
        window->setWindowTitle(title);
        return window;
    });
}

QWidget* LoggedInTest::shownSubForm(qint32 formId) {
    // A closed form can stay in its slot while hidden, as the unlock dialog does, so a filled slot
    // alone does not mean the form is shown.
    QWidget* form = gSubForms[formId];
    return form && form->isVisible() ? form : nullptr;
}
