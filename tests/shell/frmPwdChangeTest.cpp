/*
 * Drives the password change window against a real logged-in session and checks what the user is
 * told, what state the session is left in and which password opens the account afterwards. Tests
 * queue the expected message box answers first, then fill in the window and press OK, and finally
 * log in again to read the records back. Faults are injected through SQL triggers, altered header
 * rows or an open transaction, so that the change breaks at different stages. The running session
 * is shared through globals such as gCurrentUser and gBlowfishKeySchedule, so anything a helper
 * changes there has to be put back.
 */
#include "PrefsSession.h"

#include "platform/desktop/MsgBox.h"
#include "shell/AccountPassword.h"
#include "shell/CheckUserPassword.h"
#include "shell/SessionState.h"
#include "shell/frmPwdChange.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/UserInput.h"
#include "userdb/HeaderAccess.h"
#include "userdb/UserDatabaseSession.h"

#include <functional>
#include <memory>

namespace {

// Ten characters, so it passes the 3 to 15 length check and can only be refused for other reasons.
const QString NewPassword = QStringLiteral("new-secret");
const QStringList Services = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
// Closes the list of boxes for each injected fault: after the specific error, the user must also
// learn which password still works.
const QString NotChanged = QStringLiteral("The password has not been changed. The account still opens with the old "
                                          "password.");

// Printable MD5 text. One pass gives the text used as the encryption key for a password; the
// session check hash is three nested passes.
QString hashOf(const QString& text) {
    return OneWayHash(text, OWH_MD5_PRINTABLE);
}

class PasswordChange : public PrefsSession {
protected:
    void SetUp() override {
        PrefsSession::SetUp();
        addSessionServices(Services);
    }

    // Message boxes come up inside cmdOK_Click, so their answers must be queued before this is
    // called. The caller owns the returned window and can check whether it closed itself; a caller
    // that ignores the result destroys it at once.
    std::unique_ptr<frmPwdChange> change(const QString& oldPassword, const QString& newPassword,
                                         const QString& confirmation) {
        auto window = std::make_unique<frmPwdChange>();
        // Shown first, so that a later isVisible() of false means that pressing OK closed the
        // window, not that it was never open.
        window->show();
        window->txtOldPassword->setText(oldPassword);
        window->txtNewPassword->setText(newPassword);
        window->txtConfirmPassword->setText(confirmation);
        window->cmdOK_Click();
        return window;
    }

    // After logging out: the password opens the account and every record reads back; the other is refused.
    void expectAccountOpensOnlyWith(const QString& password, const QString& refused) {
        // The refused password goes first: the successful login then comes last and leaves a
        // session open in which the records can be read.
        user.answerNextBox(mb::OK, "You provided incorrect log in details.");
        EXPECT_FALSE(logInAgain(refused));
        ASSERT_TRUE(logInAgain(password));
        EXPECT_EQ(sessionServices(), expectedSessionServices(Services));
    }
};

// No box is clicked or focused here, so the text arrives in the old password box only if the
// window puts the focus there itself.
TEST_F(PasswordChange, TheOldPasswordTypedAtOnceGoesIntoItsBox) {
    frmPwdChange window;
    userinput::activate(window);
    userinput::type(AlicePassword);
    EXPECT_EQ(window.txtOldPassword->text(), AlicePassword);
}

TEST_F(PasswordChange, TheNewPasswordOpensTheAccountAndEveryRecord) {
    user.answerNextBox(mb::OK, "Password Change Confirmed!");
    auto window = change(AlicePassword, NewPassword, NewPassword);
    EXPECT_EQ(window->txtUsername->text(), Alice);
    EXPECT_EQ(user.boxes().last().style, mb::Information);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(gCurrentUser.SessionHash, hashOf(hashOf(hashOf(NewPassword))));
    EXPECT_TRUE(CheckUserPassword(NewPassword)) << "the next re-entry check takes the new password";
    EXPECT_EQ(sessionServices(), expectedSessionServices(Services)) << "the session's records key is active again";

    // The checks above look at the session that made the change; only a new login shows that the
    // stored account follows the new password too.
    expectAccountOpensOnlyWith(NewPassword, AlicePassword);
}

TEST_F(PasswordChange, TheStoredPasswordFollowsTheChange) {
    gCurrentUser.SAVE_PASSWORD = true;
    ASSERT_EQ(SetStoredPassword(AlicePassword, true, Alice), 0);
    user.answerNextBox(mb::OK, "Password Change Confirmed!");
    change(AlicePassword, NewPassword, NewPassword);
    EXPECT_EQ(accountRow().Raw_Password, NewPassword);
    EXPECT_TRUE(accountRow().Password_On_Startup);
    EXPECT_TRUE(logInAgain(QString())) << "logging in without typing uses the new stored password";
    EXPECT_EQ(sessionServices(), expectedSessionServices(Services));
}

TEST_F(PasswordChange, AStoredPasswordThatCannotFollowTheChangeIsReported) {
    gCurrentUser.SAVE_PASSWORD = true;
    ASSERT_EQ(SetStoredPassword(AlicePassword, true, Alice), 0);
    // Closed only after the stored password has been set, so that the setup succeeds and the
    // update made during the change is what fails.
    gMasterDB->Close();
    user.answerNextBox(mb::OK, "Error Setting Stored Password in Master DB");
    user.answerNextBox(mb::OK, "the password stored for logging in without typing could not be updated");

    auto window = change(AlicePassword, NewPassword, NewPassword);

    // Shows that both boxes came up: the database error and the warning that follows from it.
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(user.boxes().last().style, mb::Exclamation);
    EXPECT_FALSE(window->isVisible()) << "the change itself is done";
    EXPECT_EQ(gCurrentUser.SessionHash, hashOf(hashOf(hashOf(NewPassword))));
}

TEST_F(PasswordChange, TheSamePasswordAgainIsAccepted) {
    user.answerNextBox(mb::OK, "Password Change Confirmed!");
    change(AlicePassword, AlicePassword, AlicePassword);
    ASSERT_TRUE(logInAgain(AlicePassword));
    EXPECT_EQ(sessionServices(), expectedSessionServices(Services));
}

// One window goes through three refusals in a row. Each step retypes only some boxes and relies on
// what the previous refusal left in the others.
TEST_F(PasswordChange, RefusedEntriesChangeNothing) {
    auto window = std::make_unique<frmPwdChange>();
    window->show();
    window->txtOldPassword->setText(QStringLiteral("not-it"));
    window->txtNewPassword->setText(NewPassword);
    window->txtConfirmPassword->setText(NewPassword);
    user.answerNextBox(mb::OK, "Invalid Old password");
    window->cmdOK_Click();
    EXPECT_EQ(gPasswordCheckResult, 2);
    EXPECT_EQ(window->txtOldPassword->text(), "");
    EXPECT_EQ(window->txtNewPassword->text(), NewPassword) << "only the old box is cleared";

    // The new password is still in its box from the first refusal. The confirmation differs from
    // it only in the case of the last letter, so the comparison has to be case sensitive.
    window->txtOldPassword->setText(AlicePassword);
    window->txtConfirmPassword->setText(QStringLiteral("new-secreT"));
    user.answerNextBox(mb::OK, "New password and confirm new password do not match. Please Re-enter");
    window->cmdOK_Click();
    EXPECT_EQ(window->txtNewPassword->text(), "");
    EXPECT_EQ(window->txtConfirmPassword->text(), "");
    EXPECT_EQ(window->txtOldPassword->text(), AlicePassword);

    // Two characters, one below the minimum. Both boxes match and the old password is still in
    // place, so the length check is the one reached.
    window->txtNewPassword->setText(QStringLiteral("ab"));
    window->txtConfirmPassword->setText(QStringLiteral("ab"));
    user.answerNextBox(mb::OK, "Password must be between 3 and 15 characters long!");
    window->cmdOK_Click();
    EXPECT_TRUE(window->isVisible());

    // The upper limit is kept by the box itself: setText with 16 characters leaves 15, without any
    // message.
    window->txtNewPassword->setText(QStringLiteral("sixteen-chars-xx"));
    EXPECT_EQ(window->txtNewPassword->text().size(), 15) << "a 16th character cannot be typed";

    EXPECT_EQ(user.boxes().last().style, mb::Exclamation);
    expectAccountOpensOnlyWith(AlicePassword, NewPassword);
}

// Runs on the user database of the open session, so faults must be injected and repaired while an
// account is logged in.
void execute(const QString& sql, const QList<jet::Value>& params = {}) {
    requireUserDB().Execute(sql, params);
}

// The data key of another account, wrapped under the key of this account's password.
QString foreignWrappedKey(const QString& password) {
    // SetEncryptionKey replaces the global key schedule that the session uses for its records. It
    // is saved here and restored before returning; otherwise the session would go on with the
    // wrong key and the test would fail for a reason other than the injected one.
    const auto sessionKey = gBlowfishKeySchedule;
    SetEncryptionKey(ENC_BLOWFISH, hashOf(password));
    // The wrap opens correctly with this account's password but yields a data key that does not
    // belong to its records, so unwrapping alone cannot reveal the mismatch.
    const QString wrapped = EncryptString(hashOf(QStringLiteral("another account's random text")), ENC_BLOWFISH);
    gBlowfishKeySchedule = sessionKey;
    return wrapped;
}

// Carries the account's own wrapped key from the inject step of ForeignDataKey to its repair step,
// two separate lambdas that share nothing else.
QString originalWrappedKey;

TEST_F(PasswordChange, HelpShowsItsTopic) {
    frmPwdChange window;
    window.cmdHelp_Click();
    EXPECT_EQ(shownHelpTopicClosingHelp(), 6100);
}

TEST_F(PasswordChange, AHeaderThatCannotFollowTheReKeyIsFinishedAtTheNextLogin) {
    // Refuses only updates that leave Spare1 empty; coalesce makes NULL count as empty. An update
    // that puts the new wrap into Spare1 passes, while the final one that clears it is aborted, so
    // the failure falls after the database has taken the new password.
    execute(QStringLiteral("CREATE TRIGGER refuse_final_header BEFORE UPDATE ON Header WHEN coalesce(NEW.Spare1, '') = "
                           "'' BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    user.answerNextBox(mb::OK, "Error Loading up Header Table!");
    user.answerNextBox(mb::OK, "Password Change Confirmed!");
    auto window = change(AlicePassword, NewPassword, NewPassword);
    EXPECT_FALSE(window->isVisible()) << "the database is on the new password";
    // Has to go before the next login, which finishes the header with the same kind of update that
    // the trigger refuses.
    execute(QStringLiteral("DROP TRIGGER refuse_final_header"));

    expectAccountOpensOnlyWith(NewPassword, AlicePassword);
    UserDBHeader header;
    ASSERT_EQ(LoadUserDBHeader(header), 0);
    EXPECT_EQ(header.Spare1, QString()) << "the login made the new wrap the header's own";
    EXPECT_EQ(header.Spare2, QString());
    // The first login completed the header; this second one shows that the account also opens from
    // the completed header, with nothing left in Spare1.
    closeSession();
    ASSERT_TRUE(logInAgain(NewPassword));
    EXPECT_EQ(sessionServices(), expectedSessionServices(Services));
}

// A fault injected before the change and repaired after it.
struct InjectedFault {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    std::function<void(const QString& password)> inject;
    std::function<void()> repair;
    QStringList boxes; // what the user is told, in order
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of InjectedFault.
// Without it, failures would print the raw bytes of the struct.
void PrintTo(const InjectedFault& fault, std::ostream* os) {
    *os << fault.name;
}

class PasswordChangeFault : public PasswordChange, public testing::WithParamInterface<InjectedFault> {};

TEST_P(PasswordChangeFault, LeavesTheAccountOpeningWithTheOldPassword) {
    const InjectedFault& fault = GetParam();
    fault.inject(AlicePassword);
    for (const QString& box : fault.boxes)
        user.answerNextBox(mb::OK, box);

    auto window = change(AlicePassword, NewPassword, NewPassword);

    EXPECT_TRUE(window->isVisible());
    // Checked before the repair, because the running session must still work while the fault is in
    // place.
    EXPECT_TRUE(CheckUserPassword(AlicePassword)) << "the session check hash is the old password's";
    EXPECT_EQ(sessionServices(), expectedSessionServices(Services)) << "the session's records key is active again";
    // Undone while the session is still open, since the repair needs its database and the logins
    // that follow need an intact header.
    fault.repair();
    expectAccountOpensOnlyWith(AlicePassword, NewPassword);
}

// The faults strike at different points: reading the header, saving it, re-keying the database
// inside an open transaction, and confirming the data key. The closing lambda names the tests
// after the fault, as in
// Faults/PasswordChangeFault.LeavesTheAccountOpeningWithTheOldPassword/Rekey.
INSTANTIATE_TEST_SUITE_P(
    Faults, PasswordChangeFault,
    testing::Values(InjectedFault{"HeaderLoad",
                                  [](const QString&) { execute(QStringLiteral("UPDATE Header SET Spare4 = NULL")); },
                                  [] { execute(QStringLiteral("UPDATE Header SET Spare4 = ''")); },
                                  {QStringLiteral("Error Loading up Header Table!"), NotChanged}},
                    InjectedFault{"HeaderSave",
                                  [](const QString&) {
                                      // Having no WHEN condition, this refuses every header
                                      // update, so even the first save fails, while reading the
                                      // header still works.
                                      execute(QStringLiteral("CREATE TRIGGER refuse_header BEFORE UPDATE ON Header "
                                                             "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
                                  },
                                  [] { execute(QStringLiteral("DROP TRIGGER refuse_header")); },
                                  {QStringLiteral("Error Loading up Header Table!"), NotChanged}},
                    InjectedFault{"Rekey",
                                  [](const QString&) { requireUserDB().BeginTrans(); },
                                  [] { requireUserDB().Rollback(); },
                                  {QStringLiteral("Error Changing User Database Password!"), NotChanged}},
                    InjectedFault{
                        "ForeignDataKey",
                        [](const QString& password) {
                            // Read before the next statement overwrites it, or the repair would
                            // write the foreign key back.
                            originalWrappedKey = GetHeaderActualPwd();
                            execute(QStringLiteral("UPDATE Header SET Actual_Pwd = ?"), {foreignWrappedKey(password)});
                        },
                        [] { execute(QStringLiteral("UPDATE Header SET Actual_Pwd = ?"), {originalWrappedKey}); },
                        {QStringLiteral("The key of this account's records could not be confirmed with the old "
                                        "password."),
                         NotChanged}}),
    [](const testing::TestParamInfo<InjectedFault>& info) { return info.param.name; });

// An account converted from the first version keeps that version's password, which may be longer than new
// passwords are: its owner types it whole to log in and to change it.
class LongAccountPassword : public ShellTest {};

TEST_F(LongAccountPassword, IsTypedWholeToLogInAndToChangeIt) {
    const QString vera = QStringLiteral("vera");
    // 23 characters, two of them outside ASCII, so the test covers both the length and the
    // encoding of an old password.
    const QString longPassword = QStringLiteral("from version 1: \u00e9 and \u00a3");
    ASSERT_GT(longPassword.size(), MaxPasswordLength);
    createAccount(vera, longPassword);
    startUp();
    logInThroughTheWindow(vera, longPassword);
    ASSERT_EQ(gLoggedInUserName, vera);

    frmPwdChange window;
    // Typed rather than set, so the limits of the boxes apply as they do for a user. The macro is
    // needed because a fatal failure inside a helper ends only the helper.
    ASSERT_NO_FATAL_FAILURE(typePasswordChange(window, longPassword, NewPassword));
    user.answerNextBox(mb::OK, "Password Change Confirmed!");
    userinput::press(Qt::Key_Return);

    closeSession();
    logInThroughTheWindow(vera, NewPassword);
    EXPECT_EQ(gLoggedInUserName, vera);
}

} // namespace
