/*
 * Checks GeneratePassword for length, alphabet, refusal and the relative weight of the character
 * classes. The first two tests feed it fixed inputs and use a scripted desktop to answer message
 * boxes, while the last two draw long passwords and compare measured shares with expected ones.
 */
#include "storage/PasswordGenerator.h"
#include "base/VbText.h"
#include "platform/desktop/MsgBox.h"
#include "support/ScriptedDesktop.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

const QString Digits = QStringLiteral("0123456789");
const QString Lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString Upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

} // namespace

TEST(GeneratePassword, HasTheLengthAndOnlyTheSelectedClasses) {
    ScriptedDesktop user;
    // A class counts as selected when its flag is vbTrue, which is -1, not for just any nonzero
    // value: the row with digits set to 1 expects lower case letters alone. Lengths of 0 and below
    // give an empty password.
    const struct {
        qint16 length, digits, lower, upper;
        QString alphabet;
    } cases[] = {
        {14, vbTrue, vbTrue, vbTrue, Digits + Lower + Upper},
        {30, vbTrue, vbFalse, vbFalse, Digits},
        {30, vbFalse, vbTrue, vbFalse, Lower},
        {30, vbFalse, vbFalse, vbTrue, Upper},
        {30, vbTrue, vbFalse, vbTrue, Digits + Upper},
        {30, 1, vbTrue, vbFalse, Lower},
        {1, vbFalse, vbTrue, vbTrue, Lower + Upper},
        {0, vbTrue, vbTrue, vbTrue, ""},
        {-3, vbTrue, vbTrue, vbTrue, ""},
    };
    for (const auto& c : cases) {
        const QString password = GeneratePassword(c.length, c.digits, c.lower, c.upper);
        EXPECT_EQ(password.size(), std::max<qint16>(c.length, 0)) << c.length;
        for (QChar ch : password)
            EXPECT_TRUE(c.alphabet.contains(ch)) << password.toStdString();
    }
}

TEST(GeneratePassword, WithNoClassSaysSoWhateverTheLength) {
    ScriptedDesktop user;
    // Length 0 shows that the class check does not depend on the length: the box still appears
    // although there would be nothing to generate.
    for (qint16 length : {8, 0}) {
        user.answerNextBox(mb::OK);
        EXPECT_EQ(GeneratePassword(length, vbFalse, 1, vbFalse), "");
    }
    ASSERT_EQ(user.boxes().size(), 2);
    for (const auto& box : user.boxes()) {
        EXPECT_EQ(box.prompt, "Must have at least one selected characeter type for generated passwords!");
        EXPECT_EQ(box.title, "Can't Generate Password!");
        EXPECT_EQ(box.style, mb::Exclamation);
    }
}

// The bounds lie many standard deviations from the expected shares, so chance never breaks them,
// while a uniform choice over all 62 characters (16% digits) or over the classes (33%) does.
TEST(GeneratePassword, WeightsOneDigitSlotAgainstThreeForEachLetterCase) {
    QHash<QChar, int> counts;
    const int total = 70000;
    // The length is handled as a 16-bit number, at most 32767, so the 70000 characters are
    // gathered in seven calls.
    for (int i = 0; i < total / 10000; ++i)
        for (QChar ch : GeneratePassword(10000, vbTrue, vbTrue, vbTrue))
            ++counts[ch];
    auto share = [&counts, total](const QString& alphabet) {
        int n = 0;
        for (QChar ch : alphabet)
            n += counts.value(ch);
        return double(n) / total;
    };
    EXPECT_GT(share(Digits), 0.13);
    EXPECT_LT(share(Digits), 0.155);
    EXPECT_GT(share(Lower), 0.41);
    EXPECT_LT(share(Lower), 0.447);
    for (QChar ch : Digits + Lower + Upper) {
        // One slot in seven goes to digits and three to each letter case, so a digit is expected
        // 70000 * 0.1 / 7 = 1000 times and a letter about 1154 times.
        const double expected = total * (Digits.contains(ch) ? 0.1 / 7 : 3.0 / 7 / 26);
        EXPECT_GT(counts.value(ch), expected * 0.75) << ch.toLatin1();
        EXPECT_LT(counts.value(ch), expected * 1.25) << ch.toLatin1();
    }
}

TEST(GeneratePassword, LettersAndDigitsShareOneToThree) {
    const QString password = GeneratePassword(20000, vbTrue, vbTrue, vbFalse);
    const auto digits = std::count_if(password.begin(), password.end(), [](QChar ch) { return ch.isDigit(); });
    // With one letter case the digits hold one slot in four: about 5000 of 20000.
    EXPECT_GT(digits, 20000 * 0.22);
    EXPECT_LT(digits, 20000 * 0.28);
}
