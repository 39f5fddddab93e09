/*
 * Checks that ShowHelpTopic finds a page for each listed topic and shows it in one shared
 * HelpWindow, reached through gHelpWindowHandle. Closing is a two-step affair: CloseAllHelpWindows
 * asks for it, and the window is gone once the deferred deletions have been delivered. The handle
 * and gHelpFileChecked are globals, so the fixture clears them after each test.
 */
#include "platform/desktop/MsgBox.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "support/ScriptedDesktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

class HelpDisplay : public testing::Test {
protected:
    void TearDown() override {
        CloseAllHelpWindows(nullptr);
        // No event loop runs between tests, so pending deletions are delivered by hand. Otherwise
        // a closed window could still be counted by helpWindowsOpen in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gHelpFileChecked = false;
    }

    // Looks through the application's real windows instead of trusting the handle, so a stray
    // second window is noticed. Each comparison adds 0 or 1.
    static int helpWindowsOpen() {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<HelpWindow*>(window) != nullptr;
        return count;
    }

    ScriptedDesktop user;
};

class HelpTopics : public HelpDisplay, public testing::WithParamInterface<qint32> {};

TEST_P(HelpTopics, EveryTopicTheWindowsAskForHasAPage) {
    const qint32 topic = GetParam();
    ShowHelpTopic(nullptr, HH_HELP_CONTEXT, topic, 0);
    ASSERT_TRUE(gHelpWindowHandle);
    EXPECT_EQ(gHelpWindowHandle->CurrentTopic(), topic);
    EXPECT_FALSE(gHelpWindowHandle->txtPage->documentTitle().isEmpty());
    EXPECT_FALSE(gHelpWindowHandle->txtPage->toPlainText().trimmed().isEmpty());
    // The current entry is checked for null before its text is read.
    ASSERT_NE(gHelpWindowHandle->lstContents->currentItem(), nullptr);
    EXPECT_EQ(gHelpWindowHandle->lstContents->currentItem()->text(), gHelpWindowHandle->txtPage->documentTitle());
}

INSTANTIATE_TEST_SUITE_P(Topics, HelpTopics,
                         testing::Values(1000, 1020, 2000, 3000, 3100, 4000, 4100, 4300, 5000, 5100, 5200, 5300, 5400,
                                         5500, 6100, 6200, 6300, 6400, 7000, 8000, 9000, 9100, 9200, 9300, 9400, 9500,
                                         9600, 9700, 10000, 10016, 10050, 10100, 11100));

TEST_F(HelpDisplay, TheHelpIsCheckedOnceAndOneWindowServesEveryTopic) {
    ShowHelpTopic(nullptr, HH_HELP_CONTEXT, 2000, 0);
    EXPECT_TRUE(gHelpFileChecked);
    HelpWindow* first = gHelpWindowHandle;
    ShowHelpTopic(nullptr, HH_HELP_CONTEXT, 8000, 0);
    EXPECT_EQ(gHelpWindowHandle, first);
    EXPECT_EQ(first->CurrentTopic(), 8000);
    EXPECT_EQ(helpWindowsOpen(), 1);
}

TEST_F(HelpDisplay, AnUnknownTopicOrCommandOpensNothing) {
    user.answerNextBox(mb::OK, "Unable to open the help file for this topic.");
    user.answerNextBox(mb::OK, "Unable to open the help file for this topic.");
    ShowHelpTopic(nullptr, HH_HELP_CONTEXT, 4242, 0);
    // Topic 1000 has a page, so the refusal here comes from the command and not from the topic.
    ShowHelpTopic(nullptr, HH_CLOSE_ALL, 1000, 0);
    EXPECT_EQ(user.boxes().at(0).style, mb::Exclamation);
    EXPECT_FALSE(gHelpWindowHandle);
    EXPECT_EQ(helpWindowsOpen(), 0);
}

TEST_F(HelpDisplay, TheListOfTopicsCanBeLeftOut) {
    // The last argument of 1 hides the list, and 0 brings it back in the window that is already
    // open.
    ShowHelpTopic(nullptr, HH_HELP_CONTEXT, 1000, 1);
    EXPECT_TRUE(gHelpWindowHandle->lstContents->isHidden());
    ShowHelpTopic(nullptr, HH_HELP_CONTEXT, 1000, 0);
    EXPECT_FALSE(gHelpWindowHandle->lstContents->isHidden());
}

TEST_F(HelpDisplay, ClosingTheHelpWindows) {
    CloseAllHelpWindows(nullptr);
    EXPECT_EQ(helpWindowsOpen(), 0) << "closing without help opened must open nothing";

    ShowHelpTopic(nullptr, HH_HELP_CONTEXT, 1000, 0);
    ASSERT_TRUE(gHelpWindowHandle);
    CloseAllHelpWindows(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handle must read as null after the deletion, or the next ShowHelpTopic would use a dead
    // window.
    EXPECT_FALSE(gHelpWindowHandle);
    EXPECT_EQ(helpWindowsOpen(), 0);

    ShowHelpTopic(nullptr, HH_HELP_CONTEXT, 2000, 0);
    EXPECT_EQ(gHelpWindowHandle->CurrentTopic(), 2000) << "a closed help window is opened afresh";
}

} // namespace
