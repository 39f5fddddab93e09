#include "storage/AccountName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    bool valid;
};

class AccountNameRule : public testing::TestWithParam<NameCase> {};

TEST_P(AccountNameRule, AcceptsOrRefusesWithAMessage) {
    const QString name = QString::fromUtf8(GetParam().name);
    EXPECT_EQ(IsValidAccountName(name), GetParam().valid) << GetParam().name;
    EXPECT_EQ(AccountNameProblem(name).isEmpty(), GetParam().valid) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, AccountNameRule,
                         testing::Values(NameCase{"bob", true}, NameCase{"Bob Smith-2", true}, NameCase{"   ", true},
                                         NameCase{"a.b", true}, NameCase{"élan", true}, NameCase{"", false},
                                         NameCase{"o'brien", false}, NameCase{"a/b", false}, NameCase{"a\\b", false},
                                         NameCase{"..", false}, NameCase{"a..b", false}, NameCase{"tab\there", false},
                                         NameCase{"line\nbreak", false}, NameCase{"del\x7f", false},
                                         NameCase{"[x]", false}, NameCase{"x*", false}, NameCase{"x|y", false},
                                         NameCase{"why?", false}, NameCase{"#1", false}));

TEST(AccountNameRule, NamesWhatIsWrong) {
    EXPECT_EQ(AccountNameProblem(""), "You must enter a valid username");
    EXPECT_TRUE(AccountNameProblem("a/b").contains("/ \\ [ ' ] * | ? #"));
    EXPECT_TRUE(AccountNameProblem("a..b").contains("\"..\""));
}

} // namespace
