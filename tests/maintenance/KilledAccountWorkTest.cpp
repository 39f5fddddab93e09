#include "NextStart.h"

#include "base/ProgramFolder.h"
#include "base/VbText.h"
#include "maintenance/MaintenanceForms.h"
#include "maintenance/RecoverUnfinishedWork.h"
#include "platform/jet/Database.h"
#include "shell/AccountBrowserData.h"
#include "shell/LoginDialogs.h"
#include "shell/MaintenanceServices.h"
#include "shell/SessionState.h"
#include "shell/ShellFixture.h"
#include "shell/frmNewUser.h"
#include "shell/frmPMPref.h"
#include "shell/frmPwdCheck.h"
#include "storage/UserAccountRecord.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/UserInput.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

const QString Bob = QStringLiteral("bob");
const QString BobPassword = QStringLiteral("Builder-1");
const QString Carol = QStringLiteral("carol");
const QString CarolPassword = QStringLiteral("Singer-2");
const QStringList BobServices = {QStringLiteral("bank"), QStringLiteral("mail")};

class KilledAccountWork : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterMaintenanceForms(); // as the program does at start-up
        createAccount(Bob, BobPassword);
        startUp();
        logInThroughTheWindow(Bob, BobPassword);
        ASSERT_EQ(gLoggedInUserName, Bob);
        addSessionServices(BobServices);
        closeSession();
        databases = toLocalPath(DefaultDatabaseFolder());
    }
    void TearDown() override {
        RegisterAccountCreationRecorder(nullptr);
        RegisterAccountRemovalRecorder(nullptr);
        RegisterLoginDialogFactory(LoginDialogId::ManageBackups, nullptr);
        RegisterConvertV1DatabasesToV2(nullptr);
        ShellTest::TearDown();
    }

    // Opens the account window and types carol's name and password twice, up to the Enter that creates it.
    static void typeCarol() {
        auto* window = new frmNewUser;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        activateWindow(*window);
        userinput::clickInto(*window->txtUsername);
        ASSERT_EQ(QApplication::focusWidget(), window->txtUsername);
        userinput::type(Carol);
        userinput::press(Qt::Key_Tab);
        userinput::type(CarolPassword);
        userinput::press(Qt::Key_Tab);
        userinput::type(CarolPassword);
    }

    void expectLogsIn(const QString& name, const QString& password) {
        LoginWindow().RefreshLoginScreen();
        logInThroughTheWindow(name, password);
        EXPECT_EQ(gLoggedInUserName, name);
    }

    void expectBobWhole() {
        expectLogsIn(Bob, BobPassword);
        EXPECT_EQ(sessionServices(), expectedSessionServices(BobServices));
        closeSession();
    }

    // carol logged in, her preferences open, and the boxes of her removal with her database answered.
    void openCarolsPreferences() {
        LoginWindow().RefreshLoginScreen();
        logInThroughTheWindow(Carol, CarolPassword);
        user.answerNextBox(mb::OK, QStringLiteral("Are you sure you wish to remove the account with username >carol<"));
        user.answerNextBox(mb::Yes,
                           QStringLiteral("Do you also want to permently remove the associated User Database"));
        user.answerNextBox(mb::OK, QStringLiteral("will permently be deleted from the disk."));
        user.answerNextBox(mb::OK, QStringLiteral("The user account has been successfully deleted."));
        auto* window = new frmPMPref;
        window->show();
        activateWindow(*window);
    }

    // Clicks the removal in the open preferences, typing the password into the check it opens.
    static void removeCarolWithHerDatabase() {
        whenModal([] {
            auto* check = qobject_cast<frmPwdCheck*>(QApplication::activeModalWidget());
            ASSERT_NE(check, nullptr);
            userinput::clickInto(*check->txtPassword);
            userinput::type(CarolPassword);
            userinput::press(Qt::Key_Return);
        });
        auto* window = qobject_cast<frmPMPref*>(QApplication::activeWindow());
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window->cmdRemoveAccount, Qt::LeftButton);
    }

    QStringList databaseFolderEntries() const {
        return QDir(databases).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QString databases;
};

// Killed before each file-system call of an account's creation in turn, the next start leaves the new account
// whole, opening with its password, or leaves nothing of it, so that the same name is made again as the first
// time; the other account opens with every service either way.
TEST_F(KilledAccountWork, ACreationLeavesTheAccountWholeOrNothingOfIt) {
    const QString created = QStringLiteral("New User account Created! Now log in with this new empty account.");
    const QStringList bobsFiles = databaseFolderEntries();

    const auto prepare = [this, &created] {
        LoginWindow().RefreshLoginScreen();
        typeCarol();
        user.answerNextBox(mb::OK, created);
    };
    QList<int> made;
    QList<int> undone;
    for (int call = 1; killedRunThenNextStart(call, prepare, [] { userinput::press(Qt::Key_Return); }); ++call) {
        SCOPED_TRACE(QStringLiteral("killed before file-system call %1").arg(call).toStdString());
        expectBobWhole();
        if (UserExists(Carol)) {
            made.append(call);
        } else {
            undone.append(call);
            EXPECT_EQ(databaseFolderEntries(), bobsFiles) << "nothing of the account is left";
            LoginWindow().RefreshLoginScreen();
            typeCarol();
            user.answerNextBox(mb::OK, created);
            userinput::press(Qt::Key_Return);
            ASSERT_TRUE(UserExists(Carol));
        }
        EXPECT_TRUE(QFileInfo::exists(databaseFile(Carol))) << "the account has the name's own file";
        expectLogsIn(Carol, CarolPassword);
        EXPECT_TRUE(sessionServices().isEmpty());
        closeSession();
        EXPECT_TRUE(unfinishedWorkLeftIn(programFolder()).isEmpty())
            << unfinishedWorkLeftIn(programFolder()).join(u' ').toStdString();

        // The next run makes the same account again.
        ASSERT_EQ(RemoveUserRow(Carol), RowDone);
        ASSERT_TRUE(jet::Database::Remove(databaseFile(Carol)));
    }
    EXPECT_FALSE(undone.isEmpty());
    EXPECT_FALSE(made.isEmpty()) << "a kill once the row is in leaves the account";
}

// Killed before each file-system call of an account's removal (its database file too) in turn, the next start
// leaves the account whole, opening with its service, or removed with its database and its browser data, so that
// the name is made again onto its own file; the other account opens with every service either way.
TEST_F(KilledAccountWork, ARemovalLeavesTheAccountWholeOrRemovedWithItsFiles) {
    const QStringList bobsFiles = databaseFolderEntries();
    // carol as the browser leaves her: cookies in her own folder.
    const auto makeCarol = [this] {
        createAccount(Carol, CarolPassword);
        expectLogsIn(Carol, CarolPassword);
        addSessionServices({QStringLiteral("diary")});
        closeSession();
        UserAccountRecord row;
        row.USERNAME = Carol;
        ASSERT_EQ(GetUserRow(row), RowDone);
        const QString browserData = AccountBrowserDataFolder(row);
        ASSERT_TRUE(QDir().mkpath(browserData));
        QFile cookies(browserData + QStringLiteral("/Cookies"));
        ASSERT_TRUE(cookies.open(QIODevice::WriteOnly));
        cookies.write("session=s1");
    };
    makeCarol();
    const QDir browser(programFolder() + QStringLiteral("/browser"));
    // The name made again onto the file of its name, not a numbered one beside a leftover.
    const auto carolsFile = [] {
        UserAccountRecord row;
        row.USERNAME = Carol;
        EXPECT_EQ(GetUserRow(row), RowDone);
        return row.Main_File_Name;
    };
    const QString file = carolsFile();

    const auto prepare = [this] { openCarolsPreferences(); };
    QList<int> kept;
    QList<int> removed;
    for (int call = 1; killedRunThenNextStart(call, prepare, removeCarolWithHerDatabase); ++call) {
        SCOPED_TRACE(QStringLiteral("killed before file-system call %1").arg(call).toStdString());
        expectBobWhole();
        if (UserExists(Carol)) {
            kept.append(call);
            expectLogsIn(Carol, CarolPassword);
            EXPECT_EQ(sessionServices(), expectedSessionServices({QStringLiteral("diary")}));
            closeSession();
            EXPECT_EQ(browser.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1) << "her browser data stays";
        } else {
            removed.append(call);
            EXPECT_EQ(databaseFolderEntries(), bobsFiles) << "her database went";
            EXPECT_EQ(browser.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList()) << "her cookies went";
            makeCarol();
            EXPECT_EQ(carolsFile(), file);
        }
        EXPECT_TRUE(unfinishedWorkLeftIn(programFolder()).isEmpty())
            << unfinishedWorkLeftIn(programFolder()).join(u' ').toStdString();
    }
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_FALSE(removed.isEmpty());
}

// A removal killed once her row is gone, just before her database on a drive goes; the next start, with the drive
// not mounted, keeps the removal and tells the user once; the start once the drive is back removes her database.
TEST_F(KilledAccountWork, ARemovalWhoseDatabaseIsOutOfReachIsFinishedOnceItIsBack) {
    createAccount(Carol, CarolPassword);
    const QString drive = programFolder() + QStringLiteral("/drive");
    const QString unmounted = drive + QStringLiteral("-unmounted");
    ASSERT_TRUE(QDir().mkpath(drive));
    const QString name = QFileInfo(databaseFile(Carol)).fileName();
    ASSERT_TRUE(QFile::rename(databaseFile(Carol), drive + u'/' + name));
    ASSERT_EQ(SetUserDBLocation(Carol, drive, name), vbTrue);
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    ASSERT_TRUE(killedRun({"unlink", "/drive/" + name.toStdString(), false}, [this] {
        openCarolsPreferences();
        removeCarolWithHerDatabase();
    }));

    ASSERT_TRUE(QDir().rename(drive, unmounted));
    user.answerNextBox(mb::OK, QStringLiteral("The removal of the account carol: ") + drive);
    RecoverUnfinishedWork();
    EXPECT_TRUE(user.allAnswersUsed()) << "the kept removal is told of";
    EXPECT_EQ(QDir(programFolder()).entryList({QStringLiteral("Unfinished-*.told.journal")}).size(), 1);
    EXPECT_EQ(entries(unmounted), QStringList{name});
    ASSERT_TRUE(QDir().rename(unmounted, drive));

    startAgain();
    EXPECT_FALSE(UserExists(Carol));
    EXPECT_EQ(entries(drive), QStringList());
    EXPECT_TRUE(unfinishedWorkLeftIn(programFolder()).isEmpty())
        << unfinishedWorkLeftIn(programFolder()).join(u' ').toStdString();
    expectBobWhole();
}

} // namespace
