#include "storage/AccountName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    bool valid;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << (c.valid ? "valid \"" : "refused \"");
    for (const char* p = c.name; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7f)
            *os << *p;
        else
            *os << "\\x" << std::hex << int(byte) << std::dec;
    }
    *os << '"';
}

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
