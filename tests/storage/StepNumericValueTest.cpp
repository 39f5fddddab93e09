/*
 * Runs StepNumericValue over a table of box texts, directions, buttons and bounds, and checks that
 * BrowseForFolder passes on the scripted dialog's answers.
 */
#include "storage/modextra.h"
#include "support/ScriptedDesktop.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    bool up;
    // Button 1 steps by 1 and button 2 by 10, as in " 12 " to "22"; 0 and 3 leave the value
    // unstepped but still rounded and normalised.
    qint16 button;
    const char* text;
    qint32 minimum;
    qint32 maximum;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StepCase.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << (c.up ? "up" : "down") << " button " << c.button << " from \"" << c.text << "\" in " << c.minimum << ".."
        << c.maximum;
}

class StepNumericValueTable : public testing::TestWithParam<StepCase> {};

TEST_P(StepNumericValueTable, GivesTheNewBoxText) {
    const StepCase& c = GetParam();
    EXPECT_EQ(StepNumericValue(c.up, c.button, c.text, c.minimum, c.maximum), c.expected);
}

// Empty or non-numeric text counts as 0. Stepping up from 1e12 gives 50, so the step must not
// overflow past 2147483647 before the maximum applies.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepNumericValueTable,
    testing::Values(StepCase{true, 2, "995", 1, 999, "999"}, // clamped at the maximum
                    StepCase{false, 1, "1", 1, 999, "1"},    // clamped at the minimum
                    StepCase{false, 2, "5", 0, 50, "0"}, StepCase{true, 1, "", 1, 999, "1"},
                    StepCase{true, 1, "abc", 1, 999, "1"}, StepCase{true, 2, " 12 ", 0, 50, "22"},
                    StepCase{true, 3, "  007", 0, 50, "7"}, // no step, normalised
                    StepCase{true, 0, "2.5", 0, 50, "2"},   // halves to the even neighbour
                    StepCase{true, 3, "3.5", 0, 50, "4"},
                    StepCase{false, 1, "1005", 1, 999, "1004"}, // the bound only in the step's direction
                    StepCase{true, 1, "-5", 0, 50, "-4"},
                    StepCase{false, 1, "1e12", 0, 50, "2147483646"}, // read at the end of the 32-bit range
                    StepCase{true, 1, "1e12", 0, 50, "50"}));

TEST(BrowseForFolder, ReturnsTheChosenFolderOrEmptyWhenCancelled) {
    ScriptedDesktop user;
    user.answerNextFolderDialog("/home/u/exports");
    user.answerNextFolderDialog("");
    EXPECT_EQ(BrowseForFolder(), "/home/u/exports");
    EXPECT_EQ(BrowseForFolder(), "");
    // Two equal titles, one for each call, the cancelled one included.
    EXPECT_EQ(user.folderDialogTitles(), QStringList(2, "Please select a folder to place Export Files"));
}

} // namespace
