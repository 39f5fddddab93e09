/*
 * Kills the creation of a second account before one file-system call after another and checks what
 * the next start makes of it. Bob is set up first with two services and must come through every
 * round unchanged, while carol is the account whose creation is cut off. Each round logs in as
 * bob, finds carol or creates her again, logs in as her, and then deletes her so that the next
 * round starts from the same state. The helpers work on the one open session, so each login is
 * closed with closeSession before the next.
 */
#include "NextStart.h"

#include "base/ProgramFolder.h"
#include "maintenance/MaintenanceForms.h"
#include "platform/jet/Database.h"
#include "shell/LoginDialogs.h"
#include "shell/MaintenanceServices.h"
#include "shell/SessionState.h"
#include "shell/ShellFixture.h"
#include "shell/frmNewUser.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/UserInput.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString Bob = QStringLiteral("bob");
const QString BobPassword = QStringLiteral("Builder-1");
const QString Carol = QStringLiteral("carol");
const QString CarolPassword = QStringLiteral("Singer-2");
const QStringList BobServices = {QStringLiteral("bank"), QStringLiteral("mail")};

// Given to both the encrypting and the decrypting call, so that sessionServices reads back the
// field addBobServices wrote.
constexpr qint16 PasswordField = 3;

// Needs a logged-in session. Gives one line per service, such as "bank/bank-pw", and an empty list
// also when the recordsets cannot be opened.
QStringList sessionServices() {
    QStringList lines;
    if (OpenServiceRecordsets() != 0)
        return lines;
    ServiceRecord rec;
    MoveFirstServiceRecord(rec);
    for (qint32 i = 0; i < GetServiceRecordCount(); ++i, MoveNextServiceRecord(rec))
        lines << rec.isp_name + u'/' + GetServiceFieldDecrypted(rec, PasswordField, ENC_BLOWFISH);
    CloseServiceRecordsets();
    // Sorted so that the comparison does not depend on the order in which the records come back.
    lines.sort();
    return lines;
}

// Not sorted here, so BobServices has to stay in alphabetical order to match sessionServices:
// "bank/bank-pw", then "mail/mail-pw".
QStringList expectedBobServices() {
    QStringList lines;
    for (const QString& service : BobServices)
        lines << service + u'/' + service + QStringLiteral("-pw");
    return lines;
}

// Returns void because a failing ASSERT leaves the function with a plain return.
void addBobServices() {
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    for (const QString& service : BobServices) {
        ServiceRecord rec;
        rec.isp_name = service;
        SetServiceFieldEncrypted(rec, PasswordField, service + QStringLiteral("-pw"), ENC_BLOWFISH);
        ASSERT_EQ(InsertServiceRecord(rec), 0);
    }
    CloseServiceRecordsets();
}

class KilledAccountCreation : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterMaintenanceForms(); // as the program does at start-up
    }
    void TearDown() override {
        RegisterAccountCreationRecorder(nullptr);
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
        // The keys typed from here on go to whichever widget has the focus, so a wrong start would
        // put the name and both passwords in the wrong fields.
        ASSERT_EQ(QApplication::focusWidget(), window->txtUsername);
        userinput::type(Carol);
        userinput::press(Qt::Key_Tab);
        userinput::type(CarolPassword);
        userinput::press(Qt::Key_Tab);
        userinput::type(CarolPassword);
    }

    // Leaves the session open for the caller to look into and close.
    void expectLogsIn(const QString& name, const QString& password) {
        LoginWindow().RefreshLoginScreen();
        logInThroughTheWindow(name, password);
        EXPECT_EQ(gLoggedInUserName, name);
    }
};

// Killed before each file-system call of an account's creation in turn, the next start leaves the new account
// whole, opening with its password, or leaves nothing of it, so that the same name is made again as the first
// time; the other account opens with every service either way.
TEST_F(KilledAccountCreation, LeavesTheAccountWholeOrNothingOfIt) {
    createAccount(Bob, BobPassword);
    startUp();
    logInThroughTheWindow(Bob, BobPassword);
    ASSERT_EQ(gLoggedInUserName, Bob);
    addBobServices();
    closeSession();
    const QString created = QStringLiteral("New User account Created! Now log in with this new empty account.");
    const QString databases = toLocalPath(DefaultDatabaseFolder());
    // Taken before carol is first created. Hidden and system files are listed too, so that a
    // leftover of either sort shows up as a difference.
    const QStringList bobsFiles = QDir(databases).entryList(QDir::Files | QDir::Hidden | QDir::System);

    // The box's answer is queued before the Enter, which is passed separately as the operation to
    // be killed.
    const auto prepare = [this, &created] {
        LoginWindow().RefreshLoginScreen();
        typeCarol();
        user.answerNextBox(mb::OK, created);
    };
    QList<int> made;
    QList<int> undone;
    // No count of calls is written down: the kill point moves on by one each round until
    // killedRunThenNextStart returns false.
    for (int call = 1; killedRunThenNextStart(call, prepare, [] { userinput::press(Qt::Key_Return); }); ++call) {
        SCOPED_TRACE(QStringLiteral("killed before file-system call %1").arg(call).toStdString());
        expectLogsIn(Bob, BobPassword);
        EXPECT_EQ(sessionServices(), expectedBobServices());
        closeSession();

        if (UserExists(Carol)) {
            made.append(call);
        } else {
            undone.append(call);
            EXPECT_EQ(QDir(databases).entryList(QDir::Files | QDir::Hidden | QDir::System), bobsFiles)
                << "nothing of the account is left";
            // Made again without a kill, so that carol exists on both branches and the checks
            // below hold for either outcome.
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
        // Her file goes as well as her row; left behind, it would make the folder differ from
        // bobsFiles in a later round that undoes the creation.
        ASSERT_TRUE(jet::Database::Remove(databaseFile(Carol)));
    }
    // Both outcomes must have occurred. A loop that ended at its first call would leave both lists
    // empty and fail here instead of passing unnoticed.
    EXPECT_FALSE(undone.isEmpty());
    EXPECT_FALSE(made.isEmpty()) << "a kill once the row is in leaves the account";
}

} // namespace
