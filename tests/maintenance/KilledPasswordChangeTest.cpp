#include "NextStart.h"

#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "shell/SessionState.h"
#include "shell/ShellFixture.h"
#include "shell/frmPwdChange.h"
#include "storage/UserAccountRecord.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/UserInput.h"
#include "userdb/UserDatabaseSession.h"

#include <QFile>

namespace {

const QString Name = QStringLiteral("petra");
const QString OldPassword = QStringLiteral("Old-pass-1");
const QString NewPassword = QStringLiteral("New-pass-2");
const QStringList Services = {QStringLiteral("bank"), QStringLiteral("mail"), QStringLiteral("shop")};

// Whether the database file opens with the account password's database password, as the engine says.
bool fileOpensWith(const QString& file, const QString& password) {
    try {
        jet::Database::Open(file, true, false, QStringLiteral(";PWD=") + UserDatabasePassword(password))->Close();
        return true;
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), jet::err::NotValidPassword) << e.description().toStdString();
        return false;
    }
}

// The password stored for logging in without typing.
QString storedPassword() {
    UserAccountRecord row;
    row.USERNAME = Name;
    EXPECT_EQ(GetUserRow(row), RowDone);
    return row.Raw_Password;
}

class KilledPasswordChange : public ShellTest {};

// Killed before each file-system call of the change in turn, the account opens at the next start with the old or
// the new password, typed at the login window, and shows every service. The stored password, written last, is
// among the calls: left behind, it is stored again once the password is typed, so that the next log-in without
// typing takes it.
TEST_F(KilledPasswordChange, LeavesTheAccountOpeningWholeWithTheOldOrTheNewPassword) {
    createAccount(Name, OldPassword);
    storePreferences(Name, OldPassword, [](UserPreferences& prefs) { prefs.SAVE_PASSWORD = true; });
    startUp();
    ASSERT_EQ(SetStoredPassword(OldPassword, true, Name), RowDone);
    logInThroughTheWindow(Name, OldPassword);
    ASSERT_EQ(gLoggedInUserName, Name);
    addSessionServices(Services);
    closeSession();
    const QString file = databaseFile(Name);
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray unchanged = original.readAll();
    original.close();

    const auto prepare = [this] {
        LoginWindow().RefreshLoginScreen();
        logInThroughTheWindow(Name, OldPassword);
        // The child ends with the window open, killed or not.
        typePasswordChange(*new frmPwdChange, OldPassword, NewPassword);
        user.answerNextBox(mb::OK, "Password Change Confirmed!");
    };
    QList<int> onlyOld;
    QList<int> onlyNew;
    QList<int> storedBehind;
    for (int call = 1; killedRunThenNextStart(call, prepare, [] { userinput::press(Qt::Key_Return); }); ++call) {
        SCOPED_TRACE(QStringLiteral("killed before file-system call %1").arg(call).toStdString());
        const bool opensOld = fileOpensWith(file, OldPassword);
        const bool opensNew = fileOpensWith(file, NewPassword);
        ASSERT_NE(opensOld, opensNew) << "the file takes exactly one of the two passwords";
        (opensOld ? onlyOld : onlyNew).append(call);
        if (!fileOpensWith(file, storedPassword()))
            storedBehind.append(call);

        LoginWindow().RefreshLoginScreen();
        logInThroughTheWindow(Name, opensOld ? OldPassword : NewPassword);
        ASSERT_EQ(gLoggedInUserName, Name) << "the password the file takes logs in";
        EXPECT_EQ(sessionServices(), expectedSessionServices(Services));
        closeSession();
        LoginWindow().RefreshLoginScreen();
        logInThroughTheWindow(Name, QString());
        EXPECT_EQ(gLoggedInUserName, Name) << "the log-in without typing does not ask for the password";
        closeSession();

        // The next run changes the same account at its old password again.
        jet::Database::RemoveLogs(file);
        QFile restored(file);
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(restored.write(unchanged), unchanged.size());
        ASSERT_EQ(SetStoredPassword(OldPassword, true, Name), RowDone);
    }
    EXPECT_FALSE(onlyOld.isEmpty());
    EXPECT_FALSE(onlyNew.isEmpty()) << "a kill after the re-key leaves the new password";
    EXPECT_FALSE(storedBehind.isEmpty()) << "a kill after the re-key leaves the stored password behind";
}

} // namespace
