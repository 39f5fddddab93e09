/*
 * Checks logging in from the typed name and password to an open user database, and what is left
 * behind when that fails. Some tests call VerifyLoginAndOpenUserDB for its result code, others
 * work the login window with clicks and keys. Accounts are real files on disk, which the fixture
 * opens or damages behind the program's back to provoke the failures. After a refused login,
 * expectNoSession checks that the globals, the database, the main windows and the lock-out timer
 * show nobody logged in.
 */
#include "ShellFixture.h"

#include "platform/jet/Database.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/VerifyLogin.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/UserInput.h"
#include "userdb/HeaderAccess.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QString Alice = QStringLiteral("alice");
const QString AlicePassword = QStringLiteral("Wonder-1");

class LoginTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        createAccount(Alice, AlicePassword);
    }

public:
    // Opens the account's database as another program would.
    std::unique_ptr<jet::Database> openDirectly(const QString& name, const QString& password) {
        // The file is not opened with the typed password itself but with the one
        // UserDatabasePassword derives from it.
        return jet::Database::Open(databaseFile(name), true, false,
                                   QStringLiteral(";PWD=") + UserDatabasePassword(password));
    }

    void execute(const QString& sql) {
        auto db = openDirectly(Alice, AlicePassword);
        db->Execute(sql);
        // Closed before returning, because a file still held open would make the following login
        // fail as in use.
        db->Close();
    }

    // One flipped bit in the middle of the file's first page, past the salt its key is made with.
    void damageFirstPage() {
        QFile file(databaseFile(Alice));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(100));
        char byte = 0;
        ASSERT_TRUE(file.getChar(&byte));
        // Reading the byte moved the position on to 101, so it is set back before the write.
        ASSERT_TRUE(file.seek(100));
        ASSERT_TRUE(file.putChar(char(byte ^ 0x04)));
    }

    qint16 tryLogin(const QString& name, const QString& password) {
        // The login function works on these local copies, so constants such as Alice can be passed
        // in and stay unchanged.
        QString typedName = name;
        QString typedPassword = password;
        return VerifyLoginAndOpenUserDB(typedName, typedPassword);
    }

    // Nobody is logged in and nothing of a session is open.
    void expectNoSession() {
        EXPECT_TRUE(gLoggedInUserName.isEmpty());
        EXPECT_FALSE(gUserDB);
        EXPECT_EQ(MainWindowIfLoaded(MainWindowId::PasswordScreen), nullptr);
        EXPECT_EQ(MainWindowIfLoaded(MainWindowId::FormFiller), nullptr);
        EXPECT_TRUE(LoginWindow().isVisible());
        EXPECT_FALSE(LoginWindow().LockOutTimer.isActive());
    }
};

TEST_F(LoginTest, TheRightPasswordOpensTheSessionUnderTheDataKey) {
    frmLogin& login = startUp();

    logIn(Alice, AlicePassword);

    EXPECT_TRUE(gUserDB);
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(login.txtPassword->text().isEmpty());
    EXPECT_TRUE(login.LockOutTimer.isActive());
    ASSERT_NE(MainWindowIfLoaded(MainWindowId::PasswordScreen), nullptr);
    ASSERT_NE(MainWindowIfLoaded(MainWindowId::FormFiller), nullptr);
    EXPECT_TRUE(MainWindow(MainWindowId::PasswordScreen).window().isVisible());
    EXPECT_TRUE(MainWindow(MainWindowId::FormFiller).window().isVisible());
    EXPECT_TRUE(gPasswordScreenLoaded);
    EXPECT_TRUE(gFormFillerLoaded);
    EXPECT_EQ(gCurrentUser.UserName, Alice);
    // One round of the hash is the key that unwraps the data key further down; the session keeps
    // the value two rounds beyond it.
    EXPECT_EQ(
        gCurrentUser.SessionHash,
        OneWayHash(OneWayHash(OneWayHash(AlicePassword, OWH_MD5_PRINTABLE), OWH_MD5_PRINTABLE), OWH_MD5_PRINTABLE));

    // Read back from storage, so a name that was merely set in memory would not pass.
    GlobalPrefsRecord saved;
    ASSERT_EQ(GetGlobalPrefs(saved), 0);
    EXPECT_EQ(saved.Last_User_Logged_In, Alice);

    // Records are encrypted under the data key the header wraps under the password key.
    const QString underSession = EncryptString(QStringLiteral("probe"), ENC_BLOWFISH);
    UserDBHeader header;
    ASSERT_EQ(LoadUserDBHeader(header), 0);
    SetEncryptionKey(ENC_BLOWFISH, OneWayHash(AlicePassword, OWH_MD5_PRINTABLE));
    const QString dataKey = DecryptString(header.Actual_Pwd, ENC_BLOWFISH);
    // Checked before use, since a wrong password key would not give a data key of this length.
    ASSERT_EQ(dataKey.size(), 16);
    SetEncryptionKey(ENC_BLOWFISH, dataKey);
    // The same text encrypts to the same result under the same key, so equality shows that the
    // session was using the unwrapped data key.
    EXPECT_EQ(EncryptString(QStringLiteral("probe"), ENC_BLOWFISH), underSession);
}

// One way for a login to fail. The arrange step alters the account beforehand and is null where
// the name or password alone causes the failure. The message may be just a part of the box's text,
// as the second wrong-password row shows.
struct FailureCase {
    const char* what;
    std::function<void(LoginTest&)> arrange;
    QString name;
    QString password;
    qint16 code;
    QString message;
};

// GoogleTest finds this through the argument's type and prints the description instead of the raw
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.what;
}

class LoginFailureTest : public LoginTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(LoginFailureTest, IsReportedAndLeavesNobodyLoggedIn) {
    const FailureCase& c = GetParam();
    if (c.arrange)
        c.arrange(*this);
    // The account is altered before the program starts, so the login is the first to meet the
    // damage.
    startUp();
    user.answerNextBox(mb::OK, c.message);

    EXPECT_EQ(tryLogin(c.name, c.password), c.code);

    expectNoSession();
    // One failure must produce one box, not a chain of them.
    EXPECT_EQ(user.boxes().size(), 1);
}

// The wrong password differs from the right one in the case of a single letter. The name with a
// quote in it would match alice's row if it were pasted into the query text, so it must come back
// as an unknown user. A damaged file is reported as damaged when the password is right, but as a
// wrong password when it is not. The value 'short' is too short to yield the 16-character data
// key.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LoginFailureTest,
    testing::Values(
        FailureCase{"wrong password", nullptr, Alice, QStringLiteral("wonder-1"), LoginWrongPassword,
                    QStringLiteral("You provided incorrect log in details. Rememeber passwords are case sensative.")},
        FailureCase{"no such account", nullptr, QStringLiteral("carol"), AlicePassword, LoginNoSuchUser,
                    QStringLiteral("User Not found in Master Database!")},
        FailureCase{"a name that would be a query", nullptr, QStringLiteral("x' OR USERNAME <> '"), AlicePassword,
                    LoginNoSuchUser, QStringLiteral("User Not found in Master Database!")},
        FailureCase{
            "missing file",
            [](LoginTest& t) { ASSERT_TRUE(QFile::rename(t.databaseFile(Alice), t.databaseFile(Alice) + ".away")); },
            Alice, AlicePassword, LoginFileNotFound,
            QStringLiteral("Cannot locate User Database at specified location!")},
        FailureCase{"missing header row", [](LoginTest& t) { t.execute(QStringLiteral("DELETE FROM Header")); }, Alice,
                    AlicePassword, LoginFailed, QStringLiteral("No Header Records")},
        FailureCase{"broken preferences row",
                    [](LoginTest& t) { t.execute(QStringLiteral("UPDATE Preferences SET AUTOLOCKOUT = NULL")); }, Alice,
                    AlicePassword, LoginFailed, QStringLiteral("Error Loading User Preferneces.")},
        FailureCase{"damaged first page, right password", [](LoginTest& t) { t.damageFirstPage(); }, Alice,
                    AlicePassword, LoginFailed,
                    QStringLiteral("The User Database for this account is damaged and cannot be opened, although the "
                                   "password you entered is correct.\r\nPlease restore this account's database from "
                                   "a backup")},
        FailureCase{"damaged first page, wrong password", [](LoginTest& t) { t.damageFirstPage(); }, Alice,
                    QStringLiteral("wonder-1"), LoginWrongPassword, QStringLiteral("incorrect log in details")},
        FailureCase{"data key not unwrapped",
                    [](LoginTest& t) { t.execute(QStringLiteral("UPDATE Header SET Actual_Pwd = 'short'")); }, Alice,
                    AlicePassword, LoginFailed,
                    QStringLiteral("The key of this account's records could not be read.")}));

TEST_F(LoginTest, AFileInUseElsewhereIsRefused) {
    // Stays open to the end of the test, which is what keeps the file in use during the login.
    const auto holder = openDirectly(Alice, AlicePassword);
    startUp();
    user.answerNextBox(mb::OK, QStringLiteral("appears to already be open by another process"));

    EXPECT_EQ(tryLogin(Alice, AlicePassword), LoginDatabaseInUse);

    expectNoSession();
}

TEST_F(LoginTest, AFailedLoginEmptiesThePasswordBoxAndShowsNoWindow) {
    frmLogin& login = startUp();
    user.answerNextBox(mb::OK, QStringLiteral("incorrect log in details"));

    login.cmbUsername->setEditText(Alice);
    login.txtPassword->setText(QStringLiteral("nope"));
    login.cmdOK_Click();

    expectNoSession();
    // A rejected password is not left in the box, unlike in the case without accounts further
    // down.
    EXPECT_TRUE(login.txtPassword->text().isEmpty());
}

TEST_F(LoginTest, ADamagedAccountFileIsNotTakenForAWrongPassword) {
    damageFirstPage();
    frmLogin& login = startUp();
    // Keyboard focus needs an active window; without it the focus widget used below could be null.
    activateWindow(login);
    user.answerNextBox(mb::OK, QStringLiteral("is damaged and cannot be opened, although the password you entered is "
                                              "correct"));
    login.cmbUsername->setEditText(Alice);
    QTest::mouseClick(login.txtPassword, Qt::LeftButton);
    // The keys go to whichever widget has the focus, so the click before must really have put it
    // in the password box.
    QTest::keyClicks(QApplication::focusWidget(), AlicePassword);
    QTest::mouseClick(login.cmdOK, Qt::LeftButton);

    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes().front().style, mb::Critical);
    expectNoSession();
    EXPECT_TRUE(login.txtPassword->text().isEmpty());
}

TEST_F(LoginTest, AnEmptyNameIsRefusedBeforeAnyLookUp) {
    frmLogin& login = startUp();
    user.answerNextBox(mb::OK, QStringLiteral("You have not entered a username!"));

    login.cmbUsername->setEditText(QString());
    login.cmdOK_Click();

    expectNoSession();
}

TEST_F(LoginTest, WithoutAccountsTheUserIsToldToCreateOneAndThePasswordStays) {
    // The record set is released before the database it was opened from. Both are then opened
    // again just to remove the account, and dropped once more so that startUp begins from the
    // stored state.
    gRsUsers.reset();
    gMasterDB.reset();
    OpenMasterDBAndLoadGlobalPrefs();
    ASSERT_EQ(RemoveUserRow(Alice), RowDone);
    gRsUsers.reset();
    gMasterDB.reset();
    frmLogin& login = startUp();
    user.answerNextBox(mb::OK, QStringLiteral("There are no users defined in Master Database!"));
    user.answerNextBox(mb::OK, QStringLiteral("Click On 'New Account' to create your first account!"));

    login.cmbUsername->setEditText(Alice);
    login.txtPassword->setText(AlicePassword);
    login.cmdOK_Click();

    expectNoSession();
    // Nothing was tried against an account, so the typed password is kept.
    EXPECT_EQ(login.txtPassword->text(), AlicePassword);
}

TEST_F(LoginTest, TheStoredPasswordLogsInWithoutTypingOnlyWhenTheAccountAllowsIt) {
    startUp();
    user.answerNextBox(mb::OK, QStringLiteral("incorrect log in details"));
    // An empty password with none stored is treated like a wrong one.
    EXPECT_EQ(tryLogin(Alice, QString()), LoginWrongPassword);

    ASSERT_EQ(SetStoredPassword(AlicePassword, true, Alice), 0);
    // The same empty password now succeeds, because the stored one takes its place.
    EXPECT_EQ(tryLogin(Alice, QString()), LoginDone);
    EXPECT_TRUE(gUserDB);
}

// A run ended between a password change and the update of the stored password leaves the old one stored.
TEST_F(LoginTest, AStoredPasswordThatNoLongerOpensTheAccountAsksForTheTypedOne) {
    frmLogin& login = startUp();
    // Differs from the real password in its last character, so it is found but does not open the
    // file.
    ASSERT_EQ(SetStoredPassword(QStringLiteral("Wonder-0"), true, Alice), 0);
    activateWindow(login);
    userinput::clickInto(*login.cmbUsername);
    userinput::retype(Alice);
    // Moves on from the name without typing a password, so Return has just the stored one to go
    // by.
    userinput::press(Qt::Key_Tab);
    user.answerNextBox(mb::OK, QStringLiteral("The password stored for logging in without typing does not open this "
                                              "account. Please type your password."));
    userinput::press(Qt::Key_Return);
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(user.boxes().last().style, mb::Exclamation);
    expectNoSession();

    // The outdated stored password must not stand in the way of the right one when it is typed.
    logInThroughTheWindow(Alice, AlicePassword);
    EXPECT_EQ(gLoggedInUserName, Alice);
}

// Typed by keys beside a longer name that starts the same, a name logs in as itself.
TEST_F(LoginTest, ATypedNameIsNotCompletedToALongerOne) {
    createAccount(QStringLiteral("anne"), QStringLiteral("anne-pw"));
    // The shorter name is a prefix of the other account's name, so a combo box that completed the
    // entry would log in as "anne" with the wrong password.
    createAccount(QStringLiteral("an"), QStringLiteral("an-pw"));
    startUp();
    logInThroughTheWindow(QStringLiteral("an"), QStringLiteral("an-pw"));
    EXPECT_EQ(gLoggedInUserName, QStringLiteral("an"));
}

TEST_F(LoginTest, NothingOfAnEarlierUsersSessionSurvivesAFailedLogin) {
    const QString bob = QStringLiteral("bob");
    createAccount(bob, QStringLiteral("builder"));
    // Values picked to be recognised later: if 7 or 3 turns up after Bob's failed login, it came
    // from Alice's session.
    storePreferences(Alice, AlicePassword, [](UserPreferences& prefs) {
        prefs.TIME_TO_LOCKOUT = 7;
        prefs.EXIT_ON_LOGOUT = false;
        prefs.SYSTRAY_CLK_ACTION = 3;
    });
    startUp();
    logIn(Alice, AlicePassword);
    ASSERT_EQ(gCurrentUser.TIME_TO_LOCKOUT, 7);
    LogOutUser();
    {
        // The inner block closes the database at its end. If it stayed open, Bob's login would
        // fail as in use before the broken preference was read.
        auto db = openDirectly(bob, QStringLiteral("builder"));
        db->Execute(QStringLiteral("UPDATE Preferences SET TIME_TO_LOCKOUT = NULL"));
    }
    user.answerNextBox(mb::OK, QStringLiteral("Error Loading User Preferneces."));

    EXPECT_EQ(tryLogin(bob, QStringLiteral("builder")), LoginFailed);

    expectNoSession();
    // Bob's own preferences could not be loaded, so the globals must not fall back on what Alice's
    // session left there.
    EXPECT_NE(gCurrentUser.TIME_TO_LOCKOUT, 7);
    EXPECT_NE(gCurrentUser.SYSTRAY_CLK_ACTION, 3);
    EXPECT_NE(gCurrentUser.UserName, Alice);
}

TEST_F(LoginTest, TheStartUpPreferenceChoosesTheWindows) {
    struct Case {
        qint16 windowsAtStartup;
        bool passwordScreen;
        bool formFiller;
        qint32 layout;
    };
    startUp();
    // Value 0 opens both windows, 1 just the form filler and 2 just the password screen. The
    // stored layout of 3 is taken over where the password screen opens; without that screen the
    // layout is 2.
    for (const Case& c : {Case{0, true, true, 3}, Case{1, false, true, 2}, Case{2, true, false, 3}}) {
        SCOPED_TRACE(c.windowsAtStartup);
        storePreferences(Alice, AlicePassword, [&](UserPreferences& prefs) {
            prefs.WINDOWS_AT_STARTUP = c.windowsAtStartup;
            prefs.PWD_WINDOW_SIZE_AT_STARTUP = 3;
        });

        logIn(Alice, AlicePassword);

        EXPECT_EQ(MainWindowIfLoaded(MainWindowId::PasswordScreen) != nullptr, c.passwordScreen);
        EXPECT_EQ(MainWindowIfLoaded(MainWindowId::FormFiller) != nullptr, c.formFiller);
        EXPECT_EQ(gPasswordWindowLayout, c.layout);
        // Ends the session so that the next case can store its preferences and log in again.
        LogOutUser();
    }
}

TEST_F(LoginTest, WithoutAutoLockOutTheLockOutTimerStaysOff) {
    // The counterpart of the first login test, where the timer is running after the login.
    storePreferences(Alice, AlicePassword, [](UserPreferences& prefs) { prefs.AUTOLOCKOUT = false; });
    startUp();

    logIn(Alice, AlicePassword);

    EXPECT_FALSE(LoginWindow().LockOutTimer.isActive());
}

} // namespace
