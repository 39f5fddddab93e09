/*
 * Drives the shell through one whole session, where each stage depends on the state left by the
 * one before: the new account is needed for the login, the login for the lock, and the unlock for
 * the log-out. Message boxes, menu choices and modal windows are answered through the scripted
 * desktop.
 */
#include "ShellFixture.h"

#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmPwdCheck.h"

namespace {

using FirstSessionTest = ShellTest;

// A new installation from the first start to the log-out, as a person goes through it.
TEST_F(FirstSessionTest, CreateAnAccountLogInLockUnlockUseTheTrayAndLogOut) {
    makeFirstUse();
    user.answerNextBox(mb::OK, QStringLiteral("Initialising Tarvik for first time use."));
    frmLogin& login = startUp();
    ASSERT_FALSE(login.cmbUsername->isEnabled());

    // Armed before the click, because the click does not return until the modal window is closed.
    whenModalCreateAccount(QStringLiteral("pat"), QStringLiteral("open sesame"));
    user.answerNextBox(mb::OK, QStringLiteral("New User account Created!"));
    login.cmdNewAccount_Click();
    ASSERT_TRUE(login.cmbUsername->isEnabled());
    EXPECT_EQ(login.cmbUsername->count(), 1);
    EXPECT_TRUE(login.cmbUsername->currentText().isEmpty());

    logIn(QStringLiteral("pat"), QStringLiteral("open sesame"));
    QWidget& passwords = MainWindow(MainWindowId::PasswordScreen).window();
    EXPECT_EQ(passwords.windowTitle(), QStringLiteral("Tarvik - Passwords"));
    EXPECT_TRUE(passwords.isVisible());
    EXPECT_FALSE(login.isVisible());

    // One minute makes a single tick enough to lock.
    gCurrentUser.TIME_TO_LOCKOUT = 1;
    login.LockOutTimer_Timer();
    ASSERT_NE(gSessionLocked, 0);
    EXPECT_FALSE(passwords.isVisible());

    // The choice is queued first, since the click opens the menu and takes it at once.
    user.chooseNextMenuItem(QStringLiteral("Show Password Screen"));
    user.clickTray(DesktopBackend::TrayRightButtonUp);
    auto* unlock = qobject_cast<frmPwdCheck*>(gSubForms[4]);
    ASSERT_NE(unlock, nullptr);
    ASSERT_TRUE(unlock->isVisible());
    unlock->txtPassword->setText(QStringLiteral("open sesame"));
    unlock->cmdOK_Click();
    // OK does not unlock by itself; the unlock is a delayed action that needs events to be
    // processed.
    settle();
    EXPECT_EQ(gSessionLocked, 0);
    EXPECT_TRUE(passwords.isVisible());
    EXPECT_FALSE(passwords.isMinimized());

    user.answerNextBox(mb::OK, QStringLiteral("Are you sure you want to log out?"));
    user.chooseNextMenuItem(QStringLiteral("Log Out"));
    user.clickTray(DesktopBackend::TrayRightButtonUp);
    settle();
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(MainWindowIfLoaded(MainWindowId::PasswordScreen), nullptr);
}

} // namespace
