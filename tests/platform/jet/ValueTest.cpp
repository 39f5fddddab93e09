/*
 * Exercises jet::Value by itself, with no database: which conversions raise an error, what the
 * others return, and how numbers and dates look as text. The numbers expected here come from
 * rterr, whereas storing the same bad text in a column raises one from err, as the schema tests
 * show.
 */
#include "JetTestSupport.h"

#include <functional>

using namespace jet;

TEST(JetValue, ConversionsRaiseTheRuntimeErrors) {
    // Each conversion is wrapped in a function so that it runs inside errorOf and not while the
    // table is built. Integer ends at 32767 and Long at 2147483647, so 40000 and 2^31 overflow.
    // Null is refused by each conversion listed except display text, whose 0 means no error.
    const struct {
        const char* what;
        std::function<void()> call;
        qint32 error;
    } cases[] = {
        {"Null to text", [] { Value().toText(); }, rterr::InvalidUseOfNull},
        {"Null to Integer", [] { Value().toInteger(); }, rterr::InvalidUseOfNull},
        {"Null to Long", [] { Value().toLong(); }, rterr::InvalidUseOfNull},
        {"Null to Double", [] { Value().toDouble(); }, rterr::InvalidUseOfNull},
        {"Null to Boolean", [] { Value().toBool(); }, rterr::InvalidUseOfNull},
        {"words to Integer", [] { Value("abc").toInteger(); }, rterr::TypeMismatch},
        {"empty text to Long", [] { Value("").toLong(); }, rterr::TypeMismatch},
        {"words to Boolean", [] { Value("maybe").toBool(); }, rterr::TypeMismatch},
        {"40000 to Integer", [] { Value(40000).toInteger(); }, rterr::Overflow},
        {"text 40000 to Integer", [] { Value("40000").toInteger(); }, rterr::Overflow},
        {"2^31 to Long", [] { Value(qint64(2147483648)).toLong(); }, rterr::Overflow},
        {"Null to display text", [] { Value().toDisplayText(); }, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    EXPECT_EQ(errorTextOf([] { Value().toText(); }), QStringLiteral("Invalid use of Null"));
}

TEST(JetValue, ConvertsAsTheRuntimeDoes) {
    EXPECT_EQ(Value("12").toInteger(), 12);
    EXPECT_EQ(Value(" -7 ").toLong(), -7);
    // Halves go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
    EXPECT_EQ(Value(2.5).toInteger(), 2);
    EXPECT_EQ(Value(3.5).toInteger(), 4);
    EXPECT_EQ(Value("2.5").toDouble(), 2.5);
    EXPECT_EQ(Value(-32768).toInteger(), -32768);
    EXPECT_TRUE(Value(-1).toBool());
    EXPECT_TRUE(Value(2).toBool());
    EXPECT_FALSE(Value(0).toBool());
    EXPECT_TRUE(Value("true").toBool());
    EXPECT_FALSE(Value("False").toBool());
    // True equals -1, not 1, although any of the nonzero numbers above also converts to true.
    EXPECT_EQ(Value(true), Value(-1));
    EXPECT_EQ(Value(false), Value(0));
    // Null and empty text are different values, even though Null's display text is empty.
    EXPECT_NE(Value(), Value(""));
    EXPECT_EQ(Value().toDisplayText(), QString());
}

TEST(JetValue, TextFormOfNumbersAndDates) {
    // The sum 0.1 + 0.2 is slightly more than 0.3 as a double, so the text form must round that
    // excess away. A whole date shows no time; the fraction .75 is 18 hours, hence 6:00:00 PM.
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {12, "12"},
        {-1, "-1"},
        {2.5, "2.5"},
        {0.1 + 0.2, "0.3"},
        {1e20, "1E+20"},
        {"0123", "0123"},
        {Value::date(25569.0), "1/1/1970"},
        {Value::date(25569.75), "1/1/1970 6:00:00 PM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toText(), QString::fromUtf8(c.text));
    EXPECT_TRUE(Value::date(1.0).isDate());
    EXPECT_EQ(Value::date(25569.0).toDouble(), 25569.0);
}
