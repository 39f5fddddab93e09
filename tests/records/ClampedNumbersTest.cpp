/*
 * Checks that numbers too large for 16 bits stop at the nearest end of the range, and that typed
 * text yields its leading number, rounded.
 */
#include "records/ClampedNumbers.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(ClampedNumbers, NumbersBeyondSixteenBitsAreHeldAtTheEnds) {
    // Cutting 65537 to its low 16 bits would give 1; clamping gives 32767.
    const std::pair<qint64, qint16> cases[] = {
        {0, 0}, {32767, 32767}, {32768, 32767}, {99999, 32767}, {65537, 32767}, {-40000, -32768},
    };
    for (const auto& [value, clamped] : cases)
        EXPECT_EQ(ClampToInt16(value), clamped) << value;
}

TEST(ClampedNumbers, ATypedPositionIsItsLeadingNumberRounded) {
    // An exponent belongs to the number: 1e30 is clamped to 32767, not read as 1.
    const std::pair<const char*, qint16> cases[] = {
        {"3", 3}, {"2.6", 3}, {"2.4", 2}, {"12abc", 12}, {"", 0}, {"abc", 0}, {"99999", 32767}, {"1e30", 32767},
    };
    for (const auto& [typed, number] : cases)
        EXPECT_EQ(LeadingRecordNumber(QString::fromLatin1(typed)), number) << typed;
}

} // namespace
