/*
 * Checks the scripted desktop that takes the user's place in tests. Answers are queued on the
 * object, calls made through desktop() use them up in order, and the object records what was
 * asked. It is in force while it exists and hands back to the one before it when destroyed.
 * Requests without a queued answer either fail the test or count as dismissed, depending on their
 * kind.
 */
#include "support/ScriptedDesktop.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"

#include <QMenu>
#include <QThread>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(ScriptedDesktop, AnswersDialogsInOrderAndRecordsTheirTitles) {
    ScriptedDesktop user;
    user.answerNextFileDialog("/tmp/a.emd");
    // An empty path stands for a cancelled dialog. It is an answer like any other and must be
    // queued.
    user.answerNextFileDialog("");
    user.answerNextFolderDialog("/tmp");
    EXPECT_EQ(desktop().openFileName("Open"), "/tmp/a.emd");
    EXPECT_EQ(desktop().openFileName("Pick"), "");
    EXPECT_EQ(desktop().browseForFolder("Folder"), "/tmp");
    EXPECT_EQ(user.fileDialogTitles(), QStringList({"Open", "Pick"}));
    EXPECT_EQ(user.folderDialogTitles(), QStringList({"Folder"}));
    EXPECT_TRUE(user.allAnswersUsed());
}

TEST(ScriptedDesktop, AnUnexpectedDialogFailsTheTestAndCountsAsCancelled) {
    ScriptedDesktop user;
    // Starts with a text no dialog returns, so the empty result below must come from the call.
    QString chosen = "not asked";
    // The macro catches the failure the desktop reports and passes only if its text contains the
    // given words. The call still returns, with an empty path.
    EXPECT_NONFATAL_FAILURE(chosen = desktop().openFileName("Open"), "unexpected open-file dialog");
    EXPECT_EQ(chosen, "");
    EXPECT_NONFATAL_FAILURE(chosen = desktop().browseForFolder("Folder"), "unexpected folder chooser");
    EXPECT_EQ(chosen, "");
}

TEST(ScriptedDesktop, RecordsTheProgramEndInsteadOfEnding) {
    ScriptedDesktop user;
    EXPECT_FALSE(desktop().programEnded());
    // The request is only recorded, so the test process goes on and can look at the count.
    desktop().endProgram();
    EXPECT_TRUE(desktop().programEnded());
    EXPECT_EQ(user.programEndRequests(), 1);
}

TEST(ScriptedDesktop, TrayMessagesReachTheCallbackWhileTheIconIsThere) {
    ScriptedDesktop user;
    QList<int> received;
    EXPECT_TRUE(desktop().addTrayIcon("Tarvik", [&](int message) { received.append(message); }));
    EXPECT_FALSE(desktop().addTrayIcon("Again", [](int) {})) << "a second add must fail and keep the first";
    user.clickTray(DesktopBackend::TrayRightButtonUp);
    // The callback gets the number behind the button constant, here 0x205. The refused second add
    // did not replace it.
    EXPECT_EQ(received, QList<int>({0x205}));
    EXPECT_EQ(user.trayTip(), "Tarvik");
    desktop().removeTrayIcon();
    // Removing an absent icon has no effect, so the count below stays at 1.
    desktop().removeTrayIcon();
    EXPECT_FALSE(desktop().trayIconPresent());
    EXPECT_EQ(user.trayRemovals(), 1);
    EXPECT_NONFATAL_FAILURE(user.clickTray(DesktopBackend::TrayLeftButtonUp), "without a tray icon");

    // Without a tray even a first add fails, and no icon is left behind.
    user.trayAvailable = false;
    EXPECT_FALSE(desktop().addTrayIcon("Tarvik", [](int) {}));
    EXPECT_FALSE(desktop().trayIconPresent());
}

TEST(ScriptedDesktop, PopUpMenusRunTheQueuedEntryOrAreDismissed) {
    ScriptedDesktop user;
    QMenu menu;
    menu.setObjectName("TrayMenu");
    QStringList ran;
    menu.addAction("&Show", [&] { ran.append("Show"); });
    menu.addSeparator();
    QAction* hidden = menu.addAction("Hidden", [&] { ran.append("Hidden"); });
    hidden->setVisible(false);

    // The entry is named without the ampersand that marks its shortcut in "&Show". One choice is
    // queued for two menus: the first runs it, the second is dismissed, and both are recorded.
    user.chooseNextMenuItem("Show");
    desktop().popUpMenu(menu);
    desktop().popUpMenu(menu);
    EXPECT_EQ(ran, QStringList({"Show"}));
    EXPECT_EQ(user.poppedMenus(), QStringList({"TrayMenu", "TrayMenu"}));

    // A hidden entry and an unknown one fail with different messages, and neither runs an action.
    user.chooseNextMenuItem("Hidden");
    EXPECT_NONFATAL_FAILURE(desktop().popUpMenu(menu), "cannot be chosen");
    user.chooseNextMenuItem("Missing");
    EXPECT_NONFATAL_FAILURE(desktop().popUpMenu(menu), "has no entry");
    EXPECT_EQ(ran, QStringList({"Show"}));
}

TEST(ScriptedDesktop, RecordsWindowStateAndForeground) {
    ScriptedDesktop user;
    QWidget window;
    // A window nobody has touched counts as not topmost and as visible in the task bar.
    EXPECT_FALSE(user.isTopMost(&window));
    EXPECT_TRUE(user.isVisibleInTaskBar(&window));
    desktop().setWindowTopMost(&window, true);
    desktop().setVisibleInTaskBar(&window, false);
    desktop().setForegroundWindow(&window);
    EXPECT_TRUE(user.isTopMost(&window));
    EXPECT_FALSE(user.isVisibleInTaskBar(&window));
    EXPECT_EQ(desktop().foregroundWindow(), &window);
    desktop().setWindowTopMost(&window, false);
    EXPECT_FALSE(user.isTopMost(&window));
    // Calls are recorded as well as the state they leave, so setting and clearing gives 2.
    EXPECT_EQ(user.topMostCalls().size(), 2);
}

TEST(ScriptedDesktop, NestedDesktopsHandBackToTheOuterOne) {
    ScriptedDesktop outer;
    {
        // The inner desktop takes over for this block only. Its dialog is recorded with it, so the
        // outer one counts just the dialog asked for after the block.
        ScriptedDesktop inner;
        inner.answerNextFileDialog("/inner");
        EXPECT_EQ(desktop().openFileName("Open"), "/inner");
    }
    outer.answerNextFileDialog("/outer");
    EXPECT_EQ(desktop().openFileName("Open"), "/outer");
    EXPECT_EQ(outer.fileDialogTitles().size(), 1);
}

TEST(ScriptedDesktop, ABoxWithALoopRunsTheUsersDoingInsideItThenTakesItsAnswerUnlessTheProgramEndedIt) {
    ScriptedDesktop user;
    bool insideTheBox = false;
    // The action runs while the box waits in a real event loop, seen both in the desktop's own
    // count and in Qt's loop level. Only afterwards is the queued answer taken.
    user.runLoopInNextBox(
        [&] { insideTheBox = user.runningBoxLoops() == 1 && QThread::currentThread()->loopLevel() > 0; });
    user.answerNextBox(mb::Yes, "Keep?");
    EXPECT_EQ(desktop().messageBox("Keep?", mb::YesNo, "Tarvik"), mb::Yes);
    EXPECT_TRUE(insideTheBox);
    EXPECT_EQ(user.endedBoxes(), 0);

    // No answer is queued this time: the program ends the box from inside its loop, and a Yes and
    // No box then answers No.
    user.runLoopInNextBox([] { desktop().endMessageBoxes(); });
    EXPECT_EQ(desktop().messageBox("Remove?", mb::YesNo, "Tarvik"), mb::No);
    EXPECT_EQ(user.endedBoxes(), 1);
    EXPECT_EQ(user.runningBoxLoops(), 0);
    EXPECT_EQ(user.boxes().size(), 2);
    EXPECT_TRUE(user.allAnswersUsed());
}
