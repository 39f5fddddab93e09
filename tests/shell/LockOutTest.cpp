/*
 * Covers locking an idle session, what happens to its windows meanwhile, and unlocking it.
 * LockOutTimer_Timer counts gIdleMinutes towards TIME_TO_LOCKOUT and locks when it gets there;
 * TimerDelyedSubCall_Timer carries out whatever gDeferredActionCode asks for, which includes the
 * unlock. The tests call these two handlers directly, so no real minutes pass. Main windows are
 * minimised by a lock, while open sub-forms are hidden and stay on their stack until the unlock
 * shows them again.
 */
#include "ShellFixture.h"

#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmPwdCheck.h"
#include "storage/modMasterDBDataAccess.h"

#include <QApplication>

namespace {

using LockOutTest = LoggedInTest;

QWidget& mainWindow(MainWindowId id) {
    return MainWindow(id).window();
}

TEST_F(LockOutTest, TheSessionLocksAtTheTickThatReachesTheIdleMinutes) {
    struct Case {
        qint16 minutes;
        int ticksToLock;
    };
    // Zero minutes behaves like one and locks at the first tick. With three, the inner loop runs
    // two ticks that leave the session open, and the third locks it.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.minutes);
        frmLogin& login = LoginWindow();
        // The cases share one login, so the lock and count from the previous case are undone by
        // hand.
        gSessionLocked = 0;
        gIdleMinutes = 0;
        gCurrentUser.TIME_TO_LOCKOUT = c.minutes;
        for (int tick = 1; tick < c.ticksToLock; ++tick)
            login.LockOutTimer_Timer();
        EXPECT_EQ(gSessionLocked, 0);
        login.LockOutTimer_Timer();
        EXPECT_NE(gSessionLocked, 0);
        EXPECT_FALSE(login.LockOutTimer.isActive());
    }
}

TEST_F(LockOutTest, ResettingTheIdleCountPutsTheLockOff) {
    frmLogin& login = LoginWindow();
    gCurrentUser.TIME_TO_LOCKOUT = 2;
    login.LockOutTimer_Timer();

    // The count goes 1, 0, 1 and stays below the limit of 2. Without the reset the second tick
    // would reach 2 and lock.
    ResetInactivityTimer();
    login.LockOutTimer_Timer();

    EXPECT_EQ(gSessionLocked, 0);
    EXPECT_EQ(gIdleMinutes, 1);
}

TEST_F(LockOutTest, WithoutAutoLockOutTheTicksCountNothing) {
    gCurrentUser.AUTOLOCKOUT = false;
    // Zero minutes would lock at this tick if automatic lock-out were on, so the switch alone is
    // what holds it back.
    gCurrentUser.TIME_TO_LOCKOUT = 0;

    LoginWindow().LockOutTimer_Timer();

    EXPECT_EQ(gIdleMinutes, 0);
    EXPECT_EQ(gSessionLocked, 0);
}

TEST_F(LockOutTest, ALockIsRefusedWhileALoginIsRecorded) {
    gRecordingStatus = 1;
    user.answerNextBox(mb::OK, QStringLiteral("Cannot lock user out during Auto Login Recording process."));

    LoginWindow().ActivateUserLockOut();

    EXPECT_EQ(gSessionLocked, 0);
    // The refused lock must not stop the idle timer, unlike one that succeeds.
    EXPECT_TRUE(LoginWindow().LockOutTimer.isActive());
}

TEST_F(LockOutTest, ALockMinimisesTheMainWindowsAndHidesThemOnlyWhileTheTrayIconExists) {
    LoginWindow().ActivateUserLockOut();
    for (MainWindowId id : {MainWindowId::PasswordScreen, MainWindowId::FormFiller}) {
        EXPECT_TRUE(mainWindow(id).isMinimized());
        EXPECT_FALSE(mainWindow(id).isVisible());
    }

    // A fresh login after the tray icon is removed gives an unlocked session to lock again, this
    // time without the icon.
    LogOutUser();
    LoginWindow().ShellTrayDelete();
    logIn(Alice, AlicePassword);
    LoginWindow().ActivateUserLockOut();
    for (MainWindowId id : {MainWindowId::PasswordScreen, MainWindowId::FormFiller}) {
        // Qt counts a minimised window as visible until it is hidden, so the two states are
        // checked separately.
        EXPECT_TRUE(mainWindow(id).isMinimized());
        EXPECT_TRUE(mainWindow(id).isVisible());
    }
}

TEST_F(LockOutTest, RestoringAMainWindowWhileLockedAsksForThePasswordAndItUnlocks) {
    frmLogin& login = LoginWindow();
    login.ActivateUserLockOut();

    ShowMainWindow(MainWindowId::PasswordScreen);

    // Asking for the window while locked leaves it minimised and brings up the password form in
    // slot 4 instead.
    EXPECT_TRUE(mainWindow(MainWindowId::PasswordScreen).isMinimized());
    auto* unlock = qobject_cast<frmPwdCheck*>(shownSubForm(4));
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->PWDCheckReasonCode(), 1);
    EXPECT_FALSE(unlock->cmdExitApplication->isHidden());

    unlock->txtPassword->setText(AlicePassword);
    unlock->cmdOK_Click();
    EXPECT_EQ(gPasswordCheckResult, 1);
    ASSERT_TRUE(login.TimerDelyedSubCall.isActive());
    // OK has recorded the result and started this timer; the session is unlocked when the timer's
    // handler runs, which the test does itself.
    login.TimerDelyedSubCall_Timer();

    EXPECT_EQ(gSessionLocked, 0);
    EXPECT_EQ(gSubForms[4], nullptr);
    EXPECT_TRUE(login.LockOutTimer.isActive());
    for (MainWindowId id : {MainWindowId::PasswordScreen, MainWindowId::FormFiller}) {
        EXPECT_FALSE(mainWindow(id).isMinimized());
        EXPECT_TRUE(mainWindow(id).isVisible());
    }
}

TEST_F(LockOutTest, TwoStackedModalWindowsAreHiddenByTheLockAndShownAgainTopFirst) {
    registerTestWindow(2, QStringLiteral("below"));
    registerTestWindow(3, QStringLiteral("above"));
    // The steps are nested because OpenSubForm blocks while its modal window is up. The outer step
    // runs inside window 2 and opens window 3; the inner one runs inside window 3 and locks.
    // Hiding both windows lets both calls return.
    whenModal([] {
        whenModal([] { LoginWindow().ActivateUserLockOut(); });
        OpenSubForm(3, 1, 0, true);
    });
    OpenSubForm(2, 1, 0, true);

    ASSERT_NE(gSessionLocked, 0);
    EXPECT_EQ(SubFormStack().QueryStackTop(), 3);
    // The forms still exist and keep their places on the stack; they are merely not shown.
    EXPECT_NE(gSubForms[2], nullptr);
    EXPECT_NE(gSubForms[3], nullptr);
    EXPECT_EQ(shownSubForm(2), nullptr);
    EXPECT_EQ(shownSubForm(3), nullptr);

    QStringList shown;
    // The unlock shows window 3 modally, so its handler must be armed beforehand. It arms the next
    // handler before closing window 3, because window 2 follows as soon as that one is gone.
    whenModal([&shown] {
        shown.append(QApplication::activeModalWidget()->windowTitle());
        whenModal([&shown] {
            shown.append(QApplication::activeModalWidget()->windowTitle());
            gSubForms[2]->close();
        });
        gSubForms[3]->close();
    });
    gDeferredActionCode = 0;
    LoginWindow().TimerDelyedSubCall_Timer();

    EXPECT_EQ(shown, QStringList({QStringLiteral("above"), QStringLiteral("below")}));
    EXPECT_TRUE(SubFormStack().IsStackEmpty());
    EXPECT_EQ(gSubForms[2], nullptr);
    EXPECT_EQ(gSubForms[3], nullptr);
}

TEST_F(LockOutTest, EveryDeferredCodeOtherThanOneThreeAndFourUnlocks) {
    frmLogin& login = LoginWindow();
    for (qint32 code : {0, 2, 5, 7}) {
        SCOPED_TRACE(code);
        login.ActivateUserLockOut();
        gDeferredActionCode = code;
        // Started so that the handler can be seen to stop it.
        login.TimerDelyedSubCall.start();

        login.TimerDelyedSubCall_Timer();

        EXPECT_EQ(gSessionLocked, 0);
        EXPECT_EQ(gDeferredActionCode, 0);
        EXPECT_FALSE(login.TimerDelyedSubCall.isActive());
        EXPECT_TRUE(login.LockOutTimer.isActive());
    }
}

TEST_F(LockOutTest, DeferredCodeOneRefreshesTheTrayIcon) {
    frmLogin& login = LoginWindow();
    gGlobalPrefs.Systray_Icon_Enabled = false;
    gDeferredActionCode = 1;
    login.TimerDelyedSubCall_Timer();
    EXPECT_FALSE(user.trayIconPresent());
    EXPECT_FALSE(login.trayHooked());

    gGlobalPrefs.Systray_Icon_Enabled = true;
    // The code is set again because the handler puts it back to 0 after each run.
    gDeferredActionCode = 1;
    login.TimerDelyedSubCall_Timer();
    EXPECT_TRUE(user.trayIconPresent());
    EXPECT_TRUE(login.trayHooked());
    EXPECT_EQ(gDeferredActionCode, 0);
}

TEST_F(LockOutTest, DeferredCodeThreeSetsTheTaskBarButtonsOnlyWithTheTrayIconOn) {
    frmLogin& login = LoginWindow();
    gCurrentUser.TASKBAR_PANELS = false;
    gGlobalPrefs.Systray_Icon_Enabled = false;
    gDeferredActionCode = 3;
    login.TimerDelyedSubCall_Timer();
    // With the tray icon off the action makes no task bar call, even though the preference asks
    // for no buttons.
    EXPECT_TRUE(user.taskBarCalls().isEmpty());

    gGlobalPrefs.Systray_Icon_Enabled = true;
    gDeferredActionCode = 3;
    login.TimerDelyedSubCall_Timer();
    EXPECT_FALSE(user.isVisibleInTaskBar(&mainWindow(MainWindowId::PasswordScreen)));
    EXPECT_FALSE(user.isVisibleInTaskBar(&mainWindow(MainWindowId::FormFiller)));
}

TEST_F(LockOutTest, DeferredCodeFourOpensTheWizardModeless) {
    registerTestWindow(13, QStringLiteral("wizard"));
    gDeferredActionCode = 4;

    LoginWindow().TimerDelyedSubCall_Timer();

    EXPECT_NE(shownSubForm(13), nullptr);
    // Modal sub-forms are tracked on the stack, so an empty stack shows that the wizard was opened
    // without blocking.
    EXPECT_TRUE(SubFormStack().IsStackEmpty());
    EXPECT_EQ(gDeferredActionCode, 0);
}

TEST_F(LockOutTest, AnActionArmedWhileAnotherRunsIsKeptForTheNextTick) {
    frmLogin& login = LoginWindow();
    // The factory runs in the middle of action 4 and arms action 3 from there. This passes if the
    // handler clears the code and stops the timer before it acts; doing so afterwards would wipe
    // out the new request.
    RegisterSubFormFactory(13, [&login] {
        gDeferredActionCode = 3;
        login.TimerDelyedSubCall.start();
        return new QWidget;
    });
    gDeferredActionCode = 4;

    login.TimerDelyedSubCall_Timer();

    EXPECT_EQ(gDeferredActionCode, 3);
    EXPECT_TRUE(login.TimerDelyedSubCall.isActive());
}

} // namespace
