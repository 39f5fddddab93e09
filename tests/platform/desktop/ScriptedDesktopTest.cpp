#include "support/ScriptedDesktop.h"
#include "platform/desktop/Desktop.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(ScriptedDesktop, AnswersDialogsInOrderAndRecordsTheirTitles) {
    ScriptedDesktop user;
    user.answerNextFileDialog("/tmp/a.emd");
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
    QString chosen = "not asked";
    EXPECT_NONFATAL_FAILURE(chosen = desktop().openFileName("Open"), "unexpected open-file dialog");
    EXPECT_EQ(chosen, "");
    EXPECT_NONFATAL_FAILURE(chosen = desktop().browseForFolder("Folder"), "unexpected folder chooser");
    EXPECT_EQ(chosen, "");
}

TEST(ScriptedDesktop, RecordsTheProgramEndInsteadOfEnding) {
    ScriptedDesktop user;
    EXPECT_FALSE(desktop().programEnded());
    desktop().endProgram();
    EXPECT_TRUE(desktop().programEnded());
    EXPECT_EQ(user.programEndRequests(), 1);
}

TEST(ScriptedDesktop, NestedDesktopsHandBackToTheOuterOne) {
    ScriptedDesktop outer;
    {
        ScriptedDesktop inner;
        inner.answerNextFileDialog("/inner");
        EXPECT_EQ(desktop().openFileName("Open"), "/inner");
    }
    outer.answerNextFileDialog("/outer");
    EXPECT_EQ(desktop().openFileName("Open"), "/outer");
    EXPECT_EQ(outer.fileDialogTitles().size(), 1);
}
