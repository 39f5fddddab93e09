/*
 * Checks that a message box call hands the summed style and the title to the desktop, uses the
 * default title when none is given, and returns the queued answer.
 */
#include "platform/desktop/MsgBox.h"
#include "support/ScriptedDesktop.h"

#include <gtest/gtest.h>

TEST(MsgBox, PassesStyleAndDefaultTitleAndReturnsTheAnswer) {
    ScriptedDesktop user;
    user.answerNextBox(mb::No, "Sure?");
    user.answerNextBox(mb::OK);
    EXPECT_EQ(MsgBox("Sure?", mb::YesNo + mb::Question), mb::No);
    EXPECT_EQ(MsgBox("Done", mb::OKOnly, "Other"), mb::OK);
    ASSERT_EQ(user.boxes().size(), 2);
    EXPECT_EQ(user.boxes()[0].style, 36);
    EXPECT_EQ(user.boxes()[0].title, "Tarvik");
    EXPECT_EQ(user.boxes()[1].title, "Other");
}
