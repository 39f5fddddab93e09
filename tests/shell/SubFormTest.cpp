/*
 * Tests how sub-windows are opened, stacked, closed and hidden. OpenSubForm creates the window of
 * an identifier, registers it in gSubForms under that number and, for a modal show, keeps the
 * number on SubFormStack until the window closes. A modal open blocks, so each test queues its
 * steps with whenModal first and checks the outcome after the call returns. The log-out handler,
 * the lock-out timer and the keep-on-top state all depend on this bookkeeping.
 */
#include "ShellFixture.h"

#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/clsStack.h"
#include "shell/frmPMPref.h"

#include <QCloseEvent>
#include <QDialog>

namespace {

using SubFormTest = LoggedInTest;

TEST(clsStackTest, PopsInReverseOrderAndReportsEmptiness) {
    clsStack stack;
    EXPECT_TRUE(stack.IsStackEmpty());
    // Popping or querying an empty stack is allowed and gives nullopt.
    EXPECT_EQ(stack.Pop(), std::nullopt);
    EXPECT_EQ(stack.QueryStackTop(), std::nullopt);

    stack.Push(2);
    stack.Push(14);
    EXPECT_EQ(stack.QueryStackTop(), 14);
    EXPECT_EQ(stack.Pop(), 14);
    EXPECT_EQ(stack.Pop(), 2);
    EXPECT_TRUE(stack.IsStackEmpty());
}

TEST_F(SubFormTest, AModalWindowIsStackedWhileOpenAndForgottenOnceClosed) {
    registerTestWindow(2, QStringLiteral("preferences"));
    bool stackedWhileOpen = false;
    whenModal([&stackedWhileOpen] {
        stackedWhileOpen = SubFormStack().QueryStackTop() == 2 && shownSubForm(2) != nullptr;
        gSubForms[2]->close();
    });

    // With 1 as its second argument the call is modal and returns only once the queued step has
    // closed the window.
    OpenSubForm(2, 1, 0, true);

    EXPECT_TRUE(stackedWhileOpen);
    EXPECT_TRUE(SubFormStack().IsStackEmpty());
    EXPECT_EQ(gSubForms[2], nullptr);
}

TEST_F(SubFormTest, IdentifiersWithoutAWindowOpenNothing) {
    // 6 is an unused number in the middle of the table, while -1 lies below it and must not be
    // used as an index.
    for (qint32 formId : {6, 17, -1}) {
        SCOPED_TRACE(formId);
        user.answerNextBox(mb::OK, QStringLiteral("Form not defined!"));

        OpenSubForm(formId, 1, 0, true);

        EXPECT_TRUE(SubFormStack().IsStackEmpty());
    }
    for (const QPointer<QWidget>& form : gSubForms)
        EXPECT_EQ(form, nullptr);
}

TEST_F(SubFormTest, ClosingAnUnknownIdentifierSaysSoAndTouchesNothing) {
    user.answerNextBox(mb::OK, QStringLiteral("Form not defined!"));
    CloseSubForm(17, true);
    CloseSubForm(6, true);
    // One answer serves two calls, so just one of them may show the box.
    EXPECT_EQ(user.boxes().size(), 1);
}

TEST_F(SubFormTest, LoadOnlyCreatesTheWindowWithoutShowingOrStackingIt) {
    registerTestWindow(16, QStringLiteral("fill"));

    OpenSubForm(16, 0, 0, false);

    ASSERT_NE(gSubForms[16], nullptr);
    EXPECT_FALSE(gSubForms[16]->isVisible());
    EXPECT_TRUE(SubFormStack().IsStackEmpty());

    // The slot is empty straight after the call, without a pass of the event loop.
    CloseSubForm(16, true);
    EXPECT_EQ(gSubForms[16], nullptr);
}

TEST_F(SubFormTest, APasswordCheckGetsItsReasonAndHoldsTheLockOutTimerWhileOpen) {
    frmLogin& login = LoginWindow();
    bool timerOffWhileOpen = false;
    qint32 reason = 0;
    whenModal([&] {
        timerOffWhileOpen = !login.LockOutTimer.isActive();
        reason = gSubForms[10]->property(ReasonCodeProperty).toInt();
        gSubForms[10]->close();
    });

    // The third argument reaches the window as its reason property, here 4.
    OpenSubForm(10, 1, 4, true);

    EXPECT_TRUE(timerOffWhileOpen);
    EXPECT_EQ(reason, 4);
    EXPECT_TRUE(login.LockOutTimer.isActive());
    // The result left when the check is closed without a password being entered.
    EXPECT_EQ(gPasswordCheckResult, 2);
}

TEST_F(SubFormTest, TheAboutWindowKnowsTheManagerOpenedIt) {
    whenModal([] {
        EXPECT_TRUE(gSubForms[11]->property(OpenedFromManagerProperty).toBool());
        gSubForms[11]->close();
    });
    OpenSubForm(11, 1, 0, true);
    EXPECT_EQ(gSubForms[11], nullptr);
}

TEST_F(SubFormTest, ARegisteredWindowIsReusedWithoutItsReasonSetAgain) {
    OpenSubForm(4, 0, 0, true);
    QWidget* first = gSubForms[4];
    // A value the open would not set by itself: had the second call stored its reason, this would
    // read 0.
    first->setProperty(ReasonCodeProperty, 7);
    // Hidden, not closed, so that the window stays registered and the next open finds it.
    first->hide();

    OpenSubForm(4, 0, 0, true);

    EXPECT_EQ(gSubForms[4], first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->property(ReasonCodeProperty).toInt(), 7);
}

TEST_F(SubFormTest, KeepOnTopComesBackOnlyWhenTheStackEmptiesAndOnlyWhereItsBoxIsOn) {
    registerTestWindow(2, QStringLiteral("preferences"));
    registerTestWindow(3, QStringLiteral("generator"));
    QWidget& passwords = MainWindow(MainWindowId::PasswordScreen).window();
    QWidget& filler = MainWindow(MainWindowId::FormFiller).window();
    gPasswordScreenOnTop = true;
    gFormFillerOnTop = false;
    user.setWindowTopMost(&passwords, true);

    // Both start at the value that fails, so steps that never ran cannot pass.
    bool onTopWhileInnerOpen = true;
    bool onTopAfterInnerClosed = true;
    whenModal([&] {
        // Queued from inside the outer window's loop, so it runs in the loop that opening window 3
        // starts.
        whenModal([&] {
            onTopWhileInnerOpen = user.isTopMost(&passwords);
            gSubForms[3]->close();
        });
        OpenSubForm(3, 1, 0, true);
        // Window 3 is gone but 2 is still on the stack, so the password screen must not be on top
        // yet. It returns when 2 closes; the form filler stays down because its flag is off.
        onTopAfterInnerClosed = user.isTopMost(&passwords);
        gSubForms[2]->close();
    });
    OpenSubForm(2, 1, 0, true);

    EXPECT_FALSE(onTopWhileInnerOpen);
    EXPECT_FALSE(onTopAfterInnerClosed);
    EXPECT_TRUE(user.isTopMost(&passwords));
    EXPECT_FALSE(user.isTopMost(&filler));
}

// The tray menu's "Preferences" chosen while the preferences window is already open.
void openThePreferencesAgain() {
    // Called from within the modal loop of the first open, so it has to return to that loop for
    // the remaining steps to run.
    OpenSubForm(2, 1, 0, true);
}

// Ends the modal show of a window its own buttons failed to close, so a failing test does not hang.
void hideIfStillShown(QWidget* window) {
    if (window && window->isVisible())
        window->hide();
}

TEST_F(SubFormTest, OpeningAWindowThatIsOpenLeavesItRegisteredSoItsButtonsStillCloseIt) {
    // A QPointer turns null when its window is deleted, so the checks after the close never touch
    // a dead object.
    QPointer<QWidget> preferences;
    bool registeredAfterSecondOpen = false;
    bool shownAfterSecondOpen = false;
    bool closedByCancel = false;
    whenModal([&] {
        preferences = gSubForms[2];
        openThePreferencesAgain();
        registeredAfterSecondOpen = gSubForms[2] == preferences && SubFormStack().QueryStackTop() == 2;
        shownAfterSecondOpen = shownSubForm(2) == preferences;
        qobject_cast<frmPMPref*>(preferences.data())->CancelButton_Click();
        // Deletion may be deferred, so a window that is merely hidden counts as closed too.
        closedByCancel = preferences.isNull() || !preferences->isVisible();
        hideIfStillShown(preferences);
    });

    OpenSubForm(2, 1, 0, true);
    // Lets deferred deletes run before the pointer is expected to be null.
    settle();

    EXPECT_TRUE(registeredAfterSecondOpen);
    EXPECT_TRUE(shownAfterSecondOpen);
    EXPECT_TRUE(closedByCancel);
    EXPECT_TRUE(preferences.isNull());
    EXPECT_EQ(gSubForms[2], nullptr);
    EXPECT_TRUE(SubFormStack().IsStackEmpty());
}

TEST_F(SubFormTest, LogOutClosesAWindowThatWasOpenedAgainWhileOpen) {
    QPointer<QWidget> preferences;
    bool closedByLogOut = false;
    whenModal([&] {
        preferences = gSubForms[2];
        openThePreferencesAgain();
        // The timer's handler is called directly, so the log-out happens at a known point inside
        // the modal loop.
        LoginWindow().TimerLogOutUserSub_Timer();
        closedByLogOut = preferences.isNull() || !preferences->isVisible();
        hideIfStillShown(preferences);
    });

    OpenSubForm(2, 1, 0, true);
    settle();

    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    EXPECT_TRUE(closedByLogOut);
    for (const QPointer<QWidget>& form : gSubForms)
        EXPECT_EQ(form, nullptr);
    EXPECT_TRUE(SubFormStack().IsStackEmpty());
}

// An editor holding changes asks before it closes, unless the session is closing every window.
class ChangedEditor : public QDialog {
protected:
    void closeEvent(QCloseEvent* event) override {
        // While the session is closing, the first condition already fails and the box is never
        // shown. An ignored close event keeps the window open.
        if (!gClosingWithoutPrompts && MsgBox(QStringLiteral("Save the changes?"), mb::YesNo) == mb::No) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    }
};

TEST_F(SubFormTest, LogOutClosesAChangedEditorWithoutQuestions) {
    RegisterSubFormFactory(1, [] { return new ChangedEditor; });
    // No answer is queued, so a question from the editor would fail the test.
    whenModal([] { LoginWindow().TimerLogOutUserSub_Timer(); });

    OpenSubForm(1, 1, 0, true);

    EXPECT_TRUE(user.boxes().isEmpty());
    EXPECT_EQ(gSubForms[1], nullptr);
    EXPECT_TRUE(SubFormStack().IsStackEmpty());
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    // The flag must be off again, or editors in the next session would close without asking.
    EXPECT_FALSE(gClosingWithoutPrompts);
    EXPECT_TRUE(LoginWindow().isVisible());
}

TEST_F(SubFormTest, APasswordCheckOpenAtLogOutDoesNotRestartTheLockOutTimer) {
    whenModal([] { LoginWindow().TimerLogOutUserSub_Timer(); });

    OpenSubForm(10, 1, 2, true);

    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    // Closing a password check normally restarts this timer, but after the log-out there is no
    // session left to lock.
    EXPECT_FALSE(LoginWindow().LockOutTimer.isActive());
}

TEST_F(SubFormTest, AWindowThatRefusesToCloseStaysRegisteredWhenItSaysSo) {
    class Wizard : public QWidget {
    protected:
        void closeEvent(QCloseEvent* event) override {
            // Ignoring the event alone is not the signal; this flag tells CloseSubForm to keep the
            // window registered.
            gKeepSubFormLoaded = true;
            event->ignore();
        }
    };
    RegisterSubFormFactory(13, [] { return new Wizard; });
    OpenSubForm(13, 0, 0, true);
    QWidget* wizard = gSubForms[13];

    CloseSubForm(13, true);

    EXPECT_EQ(gSubForms[13], wizard);
    EXPECT_TRUE(wizard->isVisible());
}

TEST_F(SubFormTest, LockingHidesEveryRegisteredWindow) {
    registerTestWindow(13, QStringLiteral("wizard"));
    registerTestWindow(16, QStringLiteral("fill"));
    OpenSubForm(13, 0, 0, true);
    // Loaded but never shown: hiding must leave its registration alone too.
    OpenSubForm(16, 0, 0, false);

    HideOpenSubForms();

    EXPECT_EQ(shownSubForm(13), nullptr);
    EXPECT_NE(gSubForms[13], nullptr);
    EXPECT_NE(gSubForms[16], nullptr);
}

} // namespace
