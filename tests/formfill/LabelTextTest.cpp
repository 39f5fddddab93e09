/*
 * Checks, with tables of inputs and results, the helpers that tidy label text, find keywords in it
 * and read numbers from it. Positions count from 1, with 0 for not found, and numbers too big for
 * 32 bits are held at 2147483647.
 */
#include "formfill/LabelText.h"

#include <gmock/gmock.h>

namespace {

// Outer blanks are trimmed and letters become capitals; ß turns into a blank like punctuation. In
// the last row the first hyphen is character 50 and is replaced, while the second is character 52
// and stays.
TEST(NormaliseLabelText, PunctuationBecomesBlanksWithinTheFirstFiftyCharacters) {
    const struct {
        QString label;
        QString normalised;
    } cases[] = {
        {QStringLiteral("  e-mail: "), QStringLiteral("E MAIL")},
        {QStringLiteral("D.O.B."), QStringLiteral("D O B")},
        {QString::fromUtf8("Straße"), QString::fromUtf8("STRA E")},
        {QStringLiteral(" \t "), QString()},
        {QString(), QString()},
        {QString(49, u'x') + QStringLiteral("-y-z"), QString(49, u'X') + QStringLiteral(" Y-Z")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseLabelText(c.label), c.normalised) << c.label.toStdString();
}

TEST(FindKeywordAtWordStart, OnlyWordStartsCountAndWholeWordsMustEnd) {
    const struct {
        const char* text;
        const char* keyword;
        // Where the search begins: A B A from 2 finds the A at 5. A start of 0 acts like 1, and
        // one past the end finds nothing.
        qint32 start;
        Qt::CaseSensitivity cs;
        // Prefix accepts TEL in TELEPHONE; WholeWord rejects MR in MRS and goes on to the MR at 5.
        KeywordMode mode;
        qint32 position;
    } cases[] = {
        {"TELEPHONE", "TEL", 1, Qt::CaseSensitive, KeywordMode::Prefix, 1},
        {"HOTEL TEL", "TEL", 1, Qt::CaseSensitive, KeywordMode::Prefix, 7},
        {"USERNAME", "NAME", 1, Qt::CaseSensitive, KeywordMode::Prefix, 0},
        {"MRS MR", "MR", 1, Qt::CaseSensitive, KeywordMode::WholeWord, 5},
        {"MRS", "MR", 1, Qt::CaseSensitive, KeywordMode::WholeWord, 0},
        {"dd mm", "MM", 1, Qt::CaseSensitive, KeywordMode::Prefix, 0},
        {"dd mm", "MM", 1, Qt::CaseInsensitive, KeywordMode::Prefix, 4},
        {"A B A", "A", 2, Qt::CaseSensitive, KeywordMode::Prefix, 5},
        {"A", "A", 0, Qt::CaseSensitive, KeywordMode::WholeWord, 1},
        {"A", "A", 9, Qt::CaseSensitive, KeywordMode::Prefix, 0},
        {"ANY", "", 1, Qt::CaseSensitive, KeywordMode::Prefix, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            FindKeywordAtWordStart(QString::fromLatin1(c.text), QString::fromLatin1(c.keyword), c.start, c.cs, c.mode),
            c.position)
            << c.text << " / " << c.keyword;
}

TEST(NumberFromText, AllDigitsReadAsOneNumber) {
    const struct {
        const char* text;
        qint32 number;
    } cases[] = {
        {"5day", 5}, {"1970Year", 1970}, {"1 2", 12}, {"0-1", 1}, {"May", 0}, {"", 0}, {"99999999999", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFromText(QString::fromLatin1(c.text)), c.number) << c.text;
    // The letter between two runs leaves a blank, and those at the ends leave nothing.
    EXPECT_EQ(DigitsOnly(QStringLiteral("a1b22c")), QStringLiteral("1 22"));
}

TEST(NumbersInText, EachRunOfDigitsIsOneNumber) {
    EXPECT_EQ(NumbersInText(QStringLiteral("(25/12/1970)")), (QList<qint32>{25, 12, 1970}));
    EXPECT_EQ(NumbersInText(QStringLiteral("7")), QList<qint32>{7});
    // Text without digits gives a single -1, not an empty list, whereas NumberFromText gives 0.
    EXPECT_EQ(NumbersInText(QStringLiteral("none")), QList<qint32>{-1});
    EXPECT_EQ(NumbersInText(QStringLiteral("123456789012 3")), (QList<qint32>{2147483647, 3}));
}

} // namespace
