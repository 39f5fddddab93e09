/*
 * Checks the dialog that asks a logged-in user for the password again, and the lock and log out
 * that depend on it. Some tests open a dialog of their own through openCheck, others go through
 * OpenSubForm, which keeps the dialog in gSubForms. The outcome is read from gPasswordCheckResult:
 * 1 for a right password, 2 while none has been accepted, 3 for a cancelled check. Running out of
 * attempts does not log out on the spot but starts a timer on the login window, which the tests
 * fire by hand.
 */
#include "ShellFixture.h"

#include "shell/CheckUserPassword.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmPwdCheck.h"
#include "storage/modMasterDBDataAccess.h"

#include <memory>

namespace {

class PwdCheckTest : public LoggedInTest {
protected:
    // A check for reason, shown modeless.
    frmPwdCheck& openCheck(qint32 reason) {
        // A second call destroys the dialog of the first, so a reference from an earlier openCheck
        // must not be used after it.
        m_check = std::make_unique<frmPwdCheck>();
        m_check->setPWDCheckReasonCode(reason);
        m_check->show();
        return *m_check;
    }

    void enter(frmPwdCheck& check, const QString& password) {
        check.txtPassword->setText(password);
        check.cmdOK_Click();
    }

    // Queues one message box per attempt, so times may be at most 7 on a fresh dialog: the eighth
    // wrong password raises a second box that needs its own answer.
    void enterWrong(frmPwdCheck& check, int times) {
        for (int attempt = 0; attempt < times; ++attempt) {
            user.answerNextBox(mb::OK, QStringLiteral("Incorrect Password. Please Try Again!"));
            enter(check, QStringLiteral("wrong"));
        }
    }

    std::unique_ptr<frmPwdCheck> m_check;
};

TEST_F(PwdCheckTest, ChecksThePasswordAgainstTheSessionHash) {
    // Differs from the real password, Wonder-1, just in the case of its first letter.
    EXPECT_FALSE(CheckUserPassword(QStringLiteral("wonder-1")));
    EXPECT_EQ(gPasswordCheckResult, 2);
    EXPECT_TRUE(CheckUserPassword(AlicePassword));
    EXPECT_EQ(gPasswordCheckResult, 1);
}

TEST_F(PwdCheckTest, SevenWrongPasswordsThenTheRightOneAreAccepted) {
    frmPwdCheck& check = openCheck(2);
    enterWrong(check, 7);
    EXPECT_EQ(check.attempts(), 7);

    enter(check, AlicePassword);

    EXPECT_EQ(gPasswordCheckResult, 1);
    EXPECT_FALSE(check.isVisible());
    // An idle timer shows that the seven failures did not schedule a log out.
    EXPECT_FALSE(LoginWindow().TimerLogOutUserSub.isActive());
}

TEST_F(PwdCheckTest, TheEighthWrongPasswordEndsTheSession) {
    frmPwdCheck& check = openCheck(4);
    enterWrong(check, 7);
    user.answerNextBox(mb::OK, QStringLiteral("Incorrect Password. Please Try Again!"));
    // The answers are used in the order they are queued: the usual refusal first, then the notice
    // that the limit is reached.
    user.answerNextBox(mb::OK, QStringLiteral("Sorry. You have exceeded the maximum retries count."));

    enter(check, QStringLiteral("wrong"));

    EXPECT_FALSE(check.isVisible());
    EXPECT_EQ(gPasswordCheckResult, 2);
    frmLogin& login = LoginWindow();
    ASSERT_TRUE(login.TimerLogOutUserSub.isActive());
    // Calling the handler directly spares the test from waiting for the timer. The session ends
    // here, not in the dialog.
    login.TimerLogOutUserSub_Timer();
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    EXPECT_TRUE(login.isVisible());
}

TEST_F(PwdCheckTest, AnEmptyBoxIsNotAnAttempt) {
    frmPwdCheck& check = openCheck(2);
    user.answerNextBox(mb::OK, QStringLiteral("You have not entered a password."));

    enter(check, QString());

    EXPECT_EQ(check.attempts(), 0);
    EXPECT_TRUE(check.isVisible());
    // Nothing was accepted, so the result is 2 even though the attempt count stays at 0.
    EXPECT_EQ(gPasswordCheckResult, 2);
}

TEST_F(PwdCheckTest, TheReasonChoosesTheTextAndTheExitButton) {
    // Set before the dialog is opened, so that its text can quote the 15 minutes.
    gCurrentUser.TIME_TO_LOCKOUT = 15;
    frmPwdCheck& unlock = openCheck(1);
    EXPECT_TRUE(unlock.txtReason->toPlainText().contains(
        QStringLiteral("This time has currently been set to 15 minutes in the preferences section")));
    EXPECT_TRUE(unlock.txtReason->toPlainText().contains(
        QStringLiteral("\n8 invalid password attempts will result in the application exiting.")));
    EXPECT_FALSE(unlock.cmdExitApplication->isHidden());
    EXPECT_EQ(unlock.lblUser->text(), Alice);

    frmPwdCheck& print = openCheck(4);
    EXPECT_EQ(print.txtReason->toPlainText(),
              QStringLiteral("You need to enter the your main USER password to print out details of your account."));
    EXPECT_TRUE(print.cmdExitApplication->isHidden());

    // A reason without a text of its own, such as 11, leaves the box empty.
    frmPwdCheck& unknown = openCheck(11);
    EXPECT_TRUE(unknown.txtReason->toPlainText().isEmpty());
}

TEST_F(PwdCheckTest, ACancelledCheckIsReportedAsSuch) {
    frmPwdCheck& check = openCheck(2);
    check.cmdCancel_Click();
    EXPECT_EQ(gPasswordCheckResult, 3);
    EXPECT_FALSE(check.isVisible());
}

TEST_F(PwdCheckTest, ConfirmingTheStoredPasswordStoresItAndOtherReasonsStoreNothing) {
    // The order matters because both passes use the same account. Reason 7 must find nothing
    // stored; after reason 9 the row would already hold the password and the flag.
    for (qint32 reason : {7, 9}) {
        SCOPED_TRACE(reason);
        frmPwdCheck& check = openCheck(reason);
        enter(check, AlicePassword);
        UserAccountRecord row;
        row.USERNAME = Alice;
        ASSERT_EQ(GetUserRow(row), RowDone);
        EXPECT_EQ(row.Password_On_Startup, reason == 9);
        EXPECT_EQ(row.Raw_Password, reason == 9 ? AlicePassword : QString());
    }
}

// Cancelling an unlock differs from cancelling another check: the result stays 2 instead of 3, and
// the dialog is hidden but kept in its slot for the next try.
TEST_F(PwdCheckTest, CancellingTheUnlockKeepsTheSessionLockedAndHidesTheWindowsToTheTray) {
    LoginWindow().ActivateUserLockOut();
    // The lock is set before the dialog is opened, so slot 4 gets the dialog of a locked session.
    OpenSubForm(4, 0, 0, true);
    auto* unlock = qobject_cast<frmPwdCheck*>(gSubForms[4]);
    ASSERT_NE(unlock, nullptr);

    unlock->cmdCancel_Click();

    EXPECT_NE(gSessionLocked, 0);
    EXPECT_EQ(gPasswordCheckResult, 2);
    EXPECT_EQ(gSubForms[4], unlock);
    EXPECT_FALSE(unlock->isVisible());
    EXPECT_FALSE(MainWindow(MainWindowId::PasswordScreen).window().isVisible());
    EXPECT_FALSE(MainWindow(MainWindowId::FormFiller).window().isVisible());
}

// Closing hides the dialog without destroying it, so opening it again brings back the same object
// with its 7 attempts. A user cannot gain fresh tries by closing it; the next wrong password is
// the eighth.
TEST_F(PwdCheckTest, ClosingTheUnlockDialogKeepsTheCountOfWrongPasswordsUntilTheLogOut) {
    LoginWindow().ActivateUserLockOut();
    OpenSubForm(4, 0, 0, true);
    auto* unlock = qobject_cast<frmPwdCheck*>(gSubForms[4]);
    ASSERT_NE(unlock, nullptr);
    enterWrong(*unlock, 7);

    unlock->close();
    EXPECT_FALSE(unlock->isVisible());
    OpenSubForm(4, 0, 0, true);

    EXPECT_EQ(gSubForms[4], unlock);
    EXPECT_EQ(unlock->attempts(), 7);
    user.answerNextBox(mb::OK, QStringLiteral("Incorrect Password. Please Try Again!"));
    user.answerNextBox(mb::OK, QStringLiteral("Sorry. You have exceeded the maximum retries count."));
    enter(*unlock, QStringLiteral("wrong"));
    LoginWindow().TimerLogOutUserSub_Timer();
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    // The log out is what empties the slot, and the count goes with the dialog.
    EXPECT_EQ(gSubForms[4], nullptr);
}

TEST_F(PwdCheckTest, ExitApplicationLogsOutOnlyAfterAYes) {
    gCurrentUser.EXIT_ON_LOGOUT = true;
    frmPwdCheck& check = openCheck(1);
    user.answerNextBox(mb::No, QStringLiteral("Are you sure you want to exit?"));
    check.cmdExitApplication_Click();
    EXPECT_FALSE(LoginWindow().TimerLogOutUserSub.isActive());
    // The second button, No, is the default, so pressing Return by habit does not end the session.
    EXPECT_EQ(user.boxes().back().style, mb::YesNo + mb::Question + mb::DefaultButton2);

    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to exit?"));
    check.cmdExitApplication_Click();
    EXPECT_TRUE(LoginWindow().TimerLogOutUserSub.isActive());
    EXPECT_FALSE(check.isVisible());
}

TEST_F(PwdCheckTest, LoggingOutUnderExitOnLogOutEndsTheProgram) {
    gCurrentUser.EXIT_ON_LOGOUT = true;
    LoginWindow().TimerLogOutUserSub_Timer();
    // Lets the pending deletion of the login window happen; without it the window could still be
    // found below.
    settle();
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    EXPECT_EQ(LoginWindowIfLoaded(), nullptr);
}

} // namespace
