#include "PrefsSession.h"

#include "platform/desktop/MsgBox.h"
#include "shell/CheckUserPassword.h"
#include "shell/SessionState.h"
#include "shell/VerifyLogin.h"
#include "shell/frmPwdChange.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/HeaderAccess.h"
#include "userdb/UserDatabaseSession.h"

#include <functional>
#include <memory>

namespace {

const QString NewPassword = QStringLiteral("new-secret");
const QStringList Services = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
const QString NotChanged = QStringLiteral("The password has not been changed. The account still opens with the old "
                                          "password.");

QString hashOf(const QString& text) {
    return OneWayHash(text, OWH_MD5_PRINTABLE);
}

class PasswordChange : public PrefsSession {
protected:
    void SetUp() override {
        PrefsSession::SetUp();
        addServices(Services);
    }

    std::unique_ptr<frmPwdChange> change(const QString& oldPassword, const QString& newPassword,
                                         const QString& confirmation) {
        auto window = std::make_unique<frmPwdChange>();
        window->show();
        window->txtOldPassword->setText(oldPassword);
        window->txtNewPassword->setText(newPassword);
        window->txtConfirmPassword->setText(confirmation);
        window->cmdOK_Click();
        return window;
    }

    // After logging out: the password opens the account and every record reads back; the other is refused.
    void expectAccountOpensOnlyWith(const QString& password, const QString& refused) {
        logOut();
        desktop.answerNextBox(mb::OK, "You provided incorrect log in details.");
        EXPECT_EQ(logIn(refused), LoginWrongPassword);
        ASSERT_EQ(logIn(password), LoginDone);
        EXPECT_EQ(readServices(), expectedServices(Services));
    }
};

TEST_F(PasswordChange, TheNewPasswordOpensTheAccountAndEveryRecord) {
    desktop.answerNextBox(mb::OK, "Password Change Confirmed!");
    auto window = change(Password, NewPassword, NewPassword);
    EXPECT_EQ(window->txtUsername->text(), User);
    EXPECT_EQ(desktop.boxes().last().style, mb::Information);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(gCurrentUser.SessionHash, hashOf(hashOf(hashOf(NewPassword))));
    EXPECT_TRUE(CheckUserPassword(NewPassword)) << "the next re-entry check takes the new password";
    EXPECT_EQ(readServices(), expectedServices(Services)) << "the session's records key is active again";

    expectAccountOpensOnlyWith(NewPassword, Password);
}

TEST_F(PasswordChange, TheStoredPasswordFollowsTheChange) {
    gCurrentUser.SAVE_PASSWORD = true;
    ASSERT_EQ(SetStoredPassword(Password, true, User), 0);
    desktop.answerNextBox(mb::OK, "Password Change Confirmed!");
    change(Password, NewPassword, NewPassword);
    EXPECT_EQ(accountRow().Raw_Password, NewPassword);
    EXPECT_TRUE(accountRow().Password_On_Startup);
    logOut();
    EXPECT_EQ(logIn(QString()), LoginDone) << "logging in without typing uses the new stored password";
    EXPECT_EQ(readServices(), expectedServices(Services));
}

TEST_F(PasswordChange, TheSamePasswordAgainIsAccepted) {
    desktop.answerNextBox(mb::OK, "Password Change Confirmed!");
    change(Password, Password, Password);
    logOut();
    ASSERT_EQ(logIn(Password), LoginDone);
    EXPECT_EQ(readServices(), expectedServices(Services));
}

TEST_F(PasswordChange, RefusedEntriesChangeNothing) {
    auto window = std::make_unique<frmPwdChange>();
    window->show();
    window->txtOldPassword->setText(QStringLiteral("not-it"));
    window->txtNewPassword->setText(NewPassword);
    window->txtConfirmPassword->setText(NewPassword);
    desktop.answerNextBox(mb::OK, "Invalid Old password");
    window->cmdOK_Click();
    EXPECT_EQ(gPasswordCheckResult, 2);
    EXPECT_EQ(window->txtOldPassword->text(), "");
    EXPECT_EQ(window->txtNewPassword->text(), NewPassword) << "only the old box is cleared";

    window->txtOldPassword->setText(Password);
    window->txtConfirmPassword->setText(QStringLiteral("new-secreT"));
    desktop.answerNextBox(mb::OK, "New password and confirm new password do not match. Please Re-enter");
    window->cmdOK_Click();
    EXPECT_EQ(window->txtNewPassword->text(), "");
    EXPECT_EQ(window->txtConfirmPassword->text(), "");
    EXPECT_EQ(window->txtOldPassword->text(), Password);

    window->txtNewPassword->setText(QStringLiteral("ab"));
    window->txtConfirmPassword->setText(QStringLiteral("ab"));
    desktop.answerNextBox(mb::OK, "Password must be between 3 and 15 characters long!");
    window->cmdOK_Click();
    EXPECT_TRUE(window->isVisible());

    window->txtNewPassword->setText(QStringLiteral("sixteen-chars-xx"));
    EXPECT_EQ(window->txtNewPassword->text().size(), 15) << "a 16th character cannot be typed";

    EXPECT_EQ(desktop.boxes().last().style, mb::Exclamation);
    expectAccountOpensOnlyWith(Password, NewPassword);
}

void execute(const QString& sql, const QList<jet::Value>& params = {}) {
    requireUserDB().Execute(sql, params);
}

// The data key of another account, wrapped under this account's password key.
QString foreignWrappedKey() {
    const auto sessionKey = gBlowfishKeySchedule;
    SetEncryptionKey(ENC_BLOWFISH, hashOf(PrefsSession::Password));
    const QString wrapped = EncryptString(hashOf(QStringLiteral("another account's random text")), ENC_BLOWFISH);
    gBlowfishKeySchedule = sessionKey;
    return wrapped;
}

QString originalWrappedKey;

// A fault injected before the change and repaired after it.
struct InjectedFault {
    const char* name;
    std::function<void()> inject;
    std::function<void()> repair;
    QStringList boxes; // what the user is told, in order
};

void PrintTo(const InjectedFault& fault, std::ostream* os) {
    *os << fault.name;
}

class PasswordChangeFault : public PasswordChange, public testing::WithParamInterface<InjectedFault> {};

TEST_P(PasswordChangeFault, LeavesTheAccountOpeningWithTheOldPassword) {
    const InjectedFault& fault = GetParam();
    fault.inject();
    for (const QString& box : fault.boxes)
        desktop.answerNextBox(mb::OK, box);

    auto window = change(Password, NewPassword, NewPassword);

    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(CheckUserPassword(Password)) << "the session check hash is the old password's";
    EXPECT_EQ(readServices(), expectedServices(Services)) << "the session's records key is active again";
    fault.repair();
    expectAccountOpensOnlyWith(Password, NewPassword);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PasswordChangeFault,
    testing::Values(InjectedFault{"HeaderLoad",
                                  [] { execute(QStringLiteral("UPDATE Header SET Spare4 = NULL")); },
                                  [] { execute(QStringLiteral("UPDATE Header SET Spare4 = ''")); },
                                  {QStringLiteral("Error Loading up Header Table!"), NotChanged}},
                    InjectedFault{"HeaderSave",
                                  [] {
                                      execute(QStringLiteral("CREATE TRIGGER refuse_header BEFORE UPDATE ON Header "
                                                             "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
                                  },
                                  [] { execute(QStringLiteral("DROP TRIGGER refuse_header")); },
                                  {QStringLiteral("Error Loading up Header Table!"), NotChanged}},
                    InjectedFault{"Rekey",
                                  [] { requireUserDB().BeginTrans(); },
                                  [] { requireUserDB().Rollback(); },
                                  {QStringLiteral("Error Changing User Database Password!"), NotChanged}},
                    InjectedFault{
                        "ForeignDataKey",
                        [] {
                            originalWrappedKey = GetHeaderActualPwd();
                            execute(QStringLiteral("UPDATE Header SET Actual_Pwd = ?"), {foreignWrappedKey()});
                        },
                        [] { execute(QStringLiteral("UPDATE Header SET Actual_Pwd = ?"), {originalWrappedKey}); },
                        {QStringLiteral("The key of this account's records could not be confirmed with the old "
                                        "password."),
                         NotChanged}}),
    [](const testing::TestParamInfo<InjectedFault>& info) { return info.param.name; });

} // namespace
