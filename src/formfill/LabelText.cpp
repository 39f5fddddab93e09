/*
 * Brings labels and values into a comparable form and reads words and numbers out of them.
 * Normalised text suits FindKeywordAtWordStart, which takes only a blank or the text's edge as a
 * word boundary. The number readers take raw text and share one upper limit.
 */
#include "formfill/LabelText.h"

#include "base/VbText.h"

#include <limits>

namespace {

constexpr qsizetype CleanedPrefixLength = 50;

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isAsciiAlphanumeric(QChar c) {
    return isAsciiDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Accumulates decimal digits, holding at the 32-bit maximum instead of overflowing.
void appendDigit(qint64& value, QChar digit) {
    // Limiting after each digit keeps the product well inside 64 bits, so a run of any length
    // stays at 2147483647.
    value = std::min<qint64>(value * 10 + digit.digitValue(), std::numeric_limits<qint32>::max());
}

} // namespace

QString NormaliseLabelText(const QString& text) {
    QString label = Trim(text);
    if (label.isEmpty())
        return {};
    const qsizetype cleaned = std::min(label.size(), CleanedPrefixLength);
    // Characters are replaced, not removed, so "Post-code" becomes "POST CODE" and keeps its word
    // starts.
    for (qsizetype i = 0; i < cleaned; ++i)
        if (label[i] != u' ' && !isAsciiAlphanumeric(label[i]))
            label[i] = u' ';
    return Trim(label).toUpper();
}

qint32 FindKeywordAtWordStart(const QString& text, const QString& keyword, qint32 start, Qt::CaseSensitivity cs,
                              KeywordMode mode) {
    if (keyword.isEmpty())
        return 0;
    qsizetype from = std::max(start, 1) - 1;
    while (from < text.size()) {
        const qsizetype at = text.indexOf(keyword, from, cs);
        if (at < 0)
            return 0;
        const bool startsWord = at == 0 || text[at - 1] == u' ';
        const qsizetype end = at + keyword.size();
        const bool endsWord = end == text.size() || text[end] == u' ';
        if (startsWord && (mode == KeywordMode::Prefix || endsWord))
            return qint32(at + 1);
        // Goes on one character further after a rejected hit: "MALE" in "FEMALE MALE" fails at
        // position 3 and is found at 8.
        from = at + 1;
    }
    return 0;
}

QString DigitsOnly(const QString& text) {
    QString digits = text;
    for (QChar& c : digits)
        if (!isAsciiDigit(c))
            c = u' ';
    return digits.trimmed();
}

qint32 NumberFromText(const QString& text) {
    qint64 value = 0;
    // Separators do not split the number: "12/05" reads as 1205.
    for (QChar c : DigitsOnly(text))
        if (isAsciiDigit(c))
            appendDigit(value, c);
    return qint32(value);
}

QList<qint32> NumbersInText(const QString& text) {
    QList<qint32> numbers;
    qint64 value = 0;
    bool inRun = false;
    for (QChar c : text) {
        if (isAsciiDigit(c)) {
            appendDigit(value, c);
            inRun = true;
        } else if (inRun) {
            numbers.append(qint32(value));
            value = 0;
            inRun = false;
        }
    }
    if (inRun)
        numbers.append(qint32(value));
    // No run of digits can give -1, so it stays distinct from a real 0.
    if (numbers.isEmpty())
        numbers.append(-1);
    return numbers;
}
