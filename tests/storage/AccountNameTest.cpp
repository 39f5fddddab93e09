/*
 * Checks the rule for account names through both of its functions: IsValidAccountName answers yes
 * or no, AccountNameProblem gives the message, and an empty message must go with a yes. A table of
 * names runs through both, and a separate test pins the exact wording for each kind of refusal.
 */
#include "storage/AccountName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    bool valid;
};

// GoogleTest finds this by argument lookup, so it has to stay in NameCase's namespace. Bytes
// outside printable ASCII are shown in hex: a tab appears as \x9.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << (c.valid ? "valid \"" : "refused \"");
    for (const char* p = c.name; *p; ++p) {
        // Plain char may be signed; without the cast a byte such as 0xc3 would turn negative and
        // print as ffffffc3.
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

// The literal with the no-break space is split because a hex escape takes in all hex digits that
// follow, and the b of "bob" is one. Such a space counts as a blank at the start. Dots are refused
// in pairs or alone, so "bob." passes while "." does not.
INSTANTIATE_TEST_SUITE_P(Names, AccountNameRule,
                         testing::Values(NameCase{"bob", true}, NameCase{"Bob Smith-2", true}, NameCase{"a.b", true},
                                         NameCase{"bob.", true}, NameCase{"élan", true}, NameCase{"", false},
                                         NameCase{"   ", false}, NameCase{" bob", false}, NameCase{"bob ", false},
                                         NameCase{"\xc2\xa0"
                                                  "bob",
                                                  false},
                                         NameCase{".", false}, NameCase{"o'brien", false}, NameCase{"a/b", false},
                                         NameCase{"a\\b", false}, NameCase{"..", false}, NameCase{"a..b", false},
                                         NameCase{"tab\there", false}, NameCase{"line\nbreak", false},
                                         NameCase{"del\x7f", false}, NameCase{"[x]", false}, NameCase{"x*", false},
                                         NameCase{"x|y", false}, NameCase{"why?", false}, NameCase{"#1", false}));

// A name of blanks only must get the message for an empty name, not the one about blanks at either
// end, so the order of the checks matters.
TEST(AccountNameRule, NamesWhatIsWrong) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "You must enter a valid username"},
        {"   ", "You must enter a valid username"},
        {"a/b", "A username may not contain control characters or any of the characters / \\ [ ' ] * | ? #. "
                "Please choose another."},
        {"a..b", "A username may not contain two dots in a row (\"..\") or be a single dot. Please choose another."},
        {".", "A username may not contain two dots in a row (\"..\") or be a single dot. Please choose another."},
        {"alice ", "A username may not begin or end with a blank. Please choose another."},
        {" alice", "A username may not begin or end with a blank. Please choose another."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountNameProblem(QString::fromUtf8(c.name)), c.message) << '"' << c.name << '"';
}

} // namespace
