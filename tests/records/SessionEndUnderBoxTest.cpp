/*
 * Ends the session, or closes the program, from within a box that still waits for its answer, and
 * checks that the box ends first and the windows go after it. An action is planted with
 * runLoopInNextBox before the step that brings up the box, so it runs while the code that showed
 * the box has not yet returned. QPointers tell when a window has gone, and a handler on its
 * destroyed signal notes whether a box loop was still running at that moment. The scripted
 * desktop's count of ended boxes and its list of prompts then show that nothing else was asked.
 */
#include "DamagedServicesFixture.h"

#include "shell/SessionState.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <functional>

namespace {

using SessionEndUnderBoxTest = DamagedServiceTablesTest;

// The password screen among the top-level windows, built or shown, as the user meets it.
frmISPDetails* passwordScreenWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* screen = qobject_cast<frmISPDetails*>(window))
            return screen;
    }
    return nullptr;
}

// Ways the user ends the session while a box of it waits for an answer.
void logOutFromTheTray(ScriptedDesktop& user) {
    // The answer and the menu choice are queued before the click, since the click sets off the
    // menu and the question, and both need their reply ready by then.
    user.answerNextBox(mb::OK, QStringLiteral("Are you sure you want to log out?"));
    user.chooseNextMenuItem(QStringLiteral("Log Out"));
    user.clickTray(DesktopBackend::TrayRightButtonUp);
}

// The log-out the preferences window and the password re-entry hand to the login window's timer.
void logOutAtTheDeferredTick(ScriptedDesktop&) {
    // The wait runs the event loop, so the timer fires and the log-out happens inside this call.
    // Used as an ending, that is still within the loop of the open box.
    LoginWindow().TimerLogOutUserSub.start();
    EXPECT_TRUE(QTest::qWaitFor([] { return gLoggedInUserName.isEmpty(); }, 2000));
}

TEST_F(SessionEndUnderBoxTest, EndingTheSessionUnderTheDamageReportEndsTheBoxAndLeavesOnlyTheLoginWindow) {
    // The predicate is given the service names lost with a page. This one picks a page that holds
    // the first service, which the screen needs as it opens.
    const auto firstServicesPage =
        rowPage(QStringLiteral("ISPDetails2"), [&](const QSet<QString>& lost) { return lost.contains(names.first()); });
    // Sparing both the first and the last name gives a page the screen does not need for its first
    // service, so the load gets further before the damage is met.
    const auto middlePage = rowPage(QStringLiteral("ISPDetails"), [&](const QSet<QString>& lost) {
        return !lost.contains(names.first()) && !lost.contains(names.last());
    });
    ASSERT_TRUE(firstServicesPage && middlePage);
    const struct {
        const char* where;
        qint64 page;
    } damages[] = {
        // Met while the screen loads and shows its first service.
        {"the second table's page of the first services", firstServicesPage->page},
        // Met by the reading ahead once the screen is painted.
        {"a page in the middle of the first table", middlePage->page},
        // Met when the screen opens its services, none of which can be read.
        {"the root of the first table", rootPages.value(QStringLiteral("ISPDetails"))},
    };
    const struct {
        const char* how;
        std::function<void(ScriptedDesktop&)> end;
    } endings[] = {
        {"the tray menu's log-out", logOutFromTheTray},
        {"the deferred log-out", logOutAtTheDeferredTick},
    };
    for (const auto& damage : damages) {
        for (const auto& ending : endings) {
            SCOPED_TRACE(std::string(damage.where) + ", " + ending.how);
            // The file still carries the damage of the round before, so it is restored first and
            // damaged after. Three damages with two endings make six rounds.
            restoreCleanFile();
            damageDatabasePage(Alice, damage.page);
            // The desktop's records run on through the rounds, so this round is measured from
            // these two marks: boxes()[before] is its first box, the damage report.
            const qsizetype before = user.boxes().size();
            const int endedBefore = user.endedBoxes();
            QPointer<frmISPDetails> screen;
            bool destroyedUnderBox = false;
            // The context object of the connection below. Declared after the flag, it is destroyed
            // before it, which cuts the connection while the captured flag still exists.
            QObject watch;
            user.runLoopInNextBox([&] {
                // The screen is looked up here because the log-in creates it. A failed ASSERT_NE
                // leaves just this lambda, and the ending is then not run.
                screen = passwordScreenWindow();
                ASSERT_NE(screen, nullptr);
                QObject::connect(screen, &QObject::destroyed, &watch,
                                 [&] { destroyedUnderBox = user.runningBoxLoops() > 0; });
                ending.end(user);
            });

            logInThroughTheWindow(Alice, AlicePassword);
            // Damage in the middle of the table is met after the screen is painted, possibly once
            // the log-in call has returned, so the box is waited for.
            ASSERT_TRUE(QTest::qWaitFor([&] { return user.boxes().size() > before; }, 5000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, 2000)) << "the password screen stays";
            // Leaves time for a late timer or queued call to bring up a further box, which the
            // loop over the prompts below would catch.
            QTest::qWait(50);
            settle();

            EXPECT_EQ(user.endedBoxes(), endedBefore + 1) << "the report waits for an answer after the log-out";
            EXPECT_FALSE(destroyedUnderBox) << "the password screen went while the code that showed the box ran";
            EXPECT_TRUE(gLoggedInUserName.isEmpty());
            EXPECT_EQ(MainWindowIfLoaded(MainWindowId::PasswordScreen), nullptr);
            EXPECT_EQ(passwordScreenWindow(), nullptr);
            EXPECT_TRUE(LoginWindow().isVisible());
            EXPECT_TRUE(user.allAnswersUsed());
            ASSERT_GT(user.boxes().size(), before);
            EXPECT_TRUE(user.boxes()[before].prompt.contains(DamageText)) << user.boxes()[before].prompt.toStdString();
            // The tray ending plants a confirmation and the deferred one does not, so the question
            // is permitted here but not demanded. A prompt of another kind fails.
            for (qsizetype i = before + 1; i < user.boxes().size(); ++i) {
                EXPECT_TRUE(user.boxes()[i].prompt.startsWith(QStringLiteral("Are you sure you want to log out?")))
                    << "no box after the log-out: " << user.boxes()[i].prompt.toStdString();
            }
            closeSession();
        }
    }
}

TEST_F(SessionEndUnderBoxTest, ClosingTheProgramUnderTheDamageReportWhileTheScreenLoadsEndsItQuietly) {
    const auto firstServicesPage =
        rowPage(QStringLiteral("ISPDetails2"), [&](const QSet<QString>& lost) { return lost.contains(names.first()); });
    ASSERT_TRUE(firstServicesPage);
    restoreCleanFile();
    damageDatabasePage(Alice, firstServicesPage->page);
    QPointer<QWidget> screen;
    // Taken before the log-in, so that the end of the login window can be seen without calling
    // LoginWindow() again after the program has closed.
    QPointer<QWidget> login = &LoginWindow();
    // Counts instead of flagging, as two windows are watched: 1 or 2 means that one or both went
    // while a box loop was running.
    int windowsGoneUnderBox = 0;
    QObject watch;
    user.runLoopInNextBox([&] {
        screen = passwordScreenWindow();
        ASSERT_NE(screen, nullptr);
        for (QWidget* window : {screen.data(), login.data()}) {
            QObject::connect(window, &QObject::destroyed, &watch,
                             [&] { windowsGoneUnderBox += user.runningBoxLoops() > 0 ? 1 : 0; });
        }
        user.answerNextBox(mb::OK, QStringLiteral("Are you sure you want to completely close Tarvik?"));
        user.chooseNextMenuItem(QStringLiteral("Close TVK"));
        user.clickTray(DesktopBackend::TrayRightButtonUp);
    });

    logInThroughTheWindow(Alice, AlicePassword);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.isNull() && login.isNull(); }, 2000));
    settle();

    // The report is ended by the closing, while the question gets its planted answer, so two boxes
    // are shown but one counts as ended.
    EXPECT_EQ(user.endedBoxes(), 1);
    EXPECT_EQ(windowsGoneUnderBox, 0);
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    EXPECT_EQ(passwordScreenWindow(), nullptr);
    EXPECT_FALSE(user.trayIconPresent());
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(user.boxes().size(), 2) << "the report and the question, nothing after them";
}

TEST_F(SessionEndUnderBoxTest, EndingTheSessionUnderASaveRefusalEndsTheBoxAndTheEditorGoesAfterIt) {
    // A damaged index reads through, but a new service must be written into it.
    ASSERT_NO_FATAL_FAILURE(logInWithDamagedIndex());
    activate();

    QPointer<QWidget> editor;
    bool destroyedUnderBox = false;
    QObject watch;
    // The report of the log-in has already been shown, so the next box is the refusal of the save,
    // and the log-out runs inside that one.
    user.runLoopInNextBox([&] { logOutFromTheTray(user); });
    // Registered before cmdInsert is clicked, because the editor is modal and these steps have to
    // run while it is open.
    whenModal([&] {
        editor = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<frmInsertISP*>(editor.data()), nullptr);
        QObject::connect(editor, &QObject::destroyed, &watch, [&] { destroyedUnderBox = user.runningBoxLoops() > 0; });
        userinput::clickInto(*qobject_cast<frmInsertISP*>(editor.data())->cmbServiceName);
        userinput::type(QStringLiteral("newcomer"));
        userinput::press(Qt::Key_Tab);
        // This click leads to the refused save, so the planted log-out happens before it returns,
        // with the editor's own code still running beneath the box.
        QTest::mouseClick(qobject_cast<frmInsertISP*>(editor.data())->cmdConfirm, Qt::LeftButton);
    });
    QTest::mouseClick(screen().cmdInsert, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }, 2000)) << "the editor stays";
    settle();

    EXPECT_EQ(user.endedBoxes(), 1);
    EXPECT_FALSE(destroyedUnderBox) << "the editor went while the code that showed the box ran";
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    EXPECT_EQ(MainWindowIfLoaded(MainWindowId::PasswordScreen), nullptr);
    EXPECT_TRUE(LoginWindow().isVisible());
    EXPECT_TRUE(user.allAnswersUsed());
    ASSERT_EQ(user.boxes().size(), 3) << "the report at the login, the refused save, the log-out question";
    EXPECT_TRUE(user.boxes()[1].prompt.contains(QStringLiteral("could not be saved")))
        << user.boxes()[1].prompt.toStdString();
}

} // namespace
