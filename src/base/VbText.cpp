#include "base/VbText.h"

#include <cmath>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Val ignores blanks anywhere in the number, so they are dropped before parsing.
QString withoutBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            out.append(c);
    return out;
}

// Stops at the first character that is no digit of the base: "1FG" in base 16 gives 1 * 16 + 15 =
// 31, and "18" in base 8 gives 1.
double radixValue(const QString& digits, int base) {
    double value = 0;
    for (QChar c : digits) {
        int d = c.isDigit() ? c.digitValue() : (c.toUpper().unicode() - u'A' + 10);
        if (c.isLetter() && (c.toUpper() < u'A' || c.toUpper() > u'F'))
            break;
        if (d < 0 || d >= base)
            break;
        value = value * base + d;
    }
    return value;
}

// Moves i past the ASCII digits that stand at it; how many there were.
qsizetype skipDigits(const QString& s, qsizetype& i) {
    const qsizetype start = i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        ++i;
    return i - start;
}

} // namespace

double Val(const QString& text) {
    const QString s = withoutBlanks(text);
    if (s.startsWith(u'&') && s.size() > 1) {
        const QChar kind = s.at(1).toUpper();
        if (kind == u'H')
            return radixValue(s.mid(2), 16);
        if (kind == u'O')
            return radixValue(s.mid(2), 8);
        return 0;
    }
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = skipDigits(s, i);
    if (i < s.size() && s[i] == u'.') {
        ++i;
        digits += skipDigits(s, i);
    }
    // A sign or point alone is no number, but ".5" has one digit and passes.
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it: "12E+" gives 12.
    qsizetype end = i;
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (skipDigits(s, j) > 0)
            end = j;
    }
    QString number = s.left(end);
    number.replace(u'D', u'E').replace(u'd', u'e');
    return number.toDouble();
}

QString Str(double number) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives " 0.3".
    QString text = QString::number(number, 'g', 15);
    return number >= 0 ? QStringLiteral(" ") + text : text;
}

QString LTrim(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    return text.mid(start);
}

QString Trim(const QString& text) {
    // The end is cut first; a text of spaces alone becomes empty here.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return LTrim(text.left(end));
}

qint64 RoundHalfEven(double number) {
    // nearbyint follows the current rounding mode, which is half to even by default: -2.5 gives
    // -2.
    return static_cast<qint64>(std::nearbyint(number));
}
