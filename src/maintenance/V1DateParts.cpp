#include "maintenance/V1DateParts.h"

#include "maintenance/V1RecordMapping.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int PartLength = 8;
constexpr int MaxParts = 3;
constexpr int LastDay = 31;
constexpr int LastMonth = 12;
constexpr int ShortestMonthName = 3;
constexpr int YearDigits = 3;
constexpr int ShortNumberDigits = 4;

const QString MonthNames[] = {
    QStringLiteral("JANUARY"),   QStringLiteral("FEBRUARY"), QStringLiteral("MARCH"),    QStringLiteral("APRIL"),
    QStringLiteral("MAY"),       QStringLiteral("JUNE"),     QStringLiteral("JULY"),     QStringLiteral("AUGUST"),
    QStringLiteral("SEPTEMBER"), QStringLiteral("OCTOBER"),  QStringLiteral("NOVEMBER"), QStringLiteral("DECEMBER"),
};

// Where the date ends: a time ("00:00", "T00:00:00") or a note in brackets.
const QRegularExpression DateEnd(QStringLiteral("(?:(?<=\\d)T|\\s)\\d{1,2}:\\d{2}|\\("));
// Blanks around a "/", "-", "." or "," belong to it; blanks alone set parts apart too.
const QRegularExpression Separator(QStringLiteral("\\s*[/.,\\-]\\s*|\\s+"));
const QRegularExpression OuterSeparators(QStringLiteral("^[\\s/.,\\-]+|[\\s/.,\\-]+$"));
const QRegularExpression NumberField(QStringLiteral("^(\\d+)(?:st|nd|rd|th)?$"),
                                     QRegularExpression::CaseInsensitiveOption);

struct Part {
    enum Kind { Number, Month, Gap };
    Kind kind = Gap;
    QString text;         // as written, without an ordinal ending
    qint64 value = 0;     // a number's value
    bool ordinal = false; // "1st", "5th": a day
    qsizetype position = 0;

    bool isYear() const { return kind == Number && !ordinal && (text.size() >= YearDigits || value > LastDay); }
    bool isDay() const { return ordinal || value > LastMonth; }
};

bool namesAMonth(const QString& word) {
    const QString upper = word.toUpper();
    return upper.size() >= ShortestMonthName &&
           std::any_of(std::begin(MonthNames), std::end(MonthNames),
                       [&upper](const QString& month) { return month.startsWith(upper); });
}

// The fields the separators set apart; an empty one between two separators is a part left out ("05//1970").
QStringList fieldsOf(const QString& date) {
    const QRegularExpressionMatch end = DateEnd.match(date);
    QString text = end.hasMatch() ? date.left(end.capturedStart()) : date;
    text.remove(OuterSeparators);
    return text.isEmpty() ? QStringList() : text.split(Separator);
}

// The first parts that read as a date, words passed over; a second month name is a word.
QList<Part> partsOf(const QStringList& fields) {
    QList<Part> parts;
    bool month = false;
    for (const QString& field : fields) {
        if (parts.size() == MaxParts)
            break;
        Part part;
        part.position = parts.size();
        if (field.isEmpty()) {
            part.kind = Part::Gap;
        } else if (const QRegularExpressionMatch number = NumberField.match(field); number.hasMatch()) {
            part.kind = Part::Number;
            part.text = number.captured(1);
            part.value = part.text.left(ShortNumberDigits + 1).toLongLong();
            part.ordinal = number.capturedLength(1) < field.size();
        } else if (!month && namesAMonth(field)) {
            part.kind = Part::Month;
            part.text = field;
            month = true;
        } else {
            continue;
        }
        parts.append(part);
    }
    return parts;
}

// The text cut from the right into parts of 8 characters, the first taking the rest: [day,] month, year.
V1DateParts rightSplit(const QString& text, V1DateShape shape) {
    const RightSplitText year = RightSplit(text, PartLength);
    V1DateParts parts;
    parts.year = year.main;
    if (shape == V1DateShape::MonthYear) {
        parts.month = year.prefix;
        return parts;
    }
    const RightSplitText month = RightSplit(year.prefix, PartLength);
    parts.month = month.main;
    parts.day = month.prefix;
    return parts;
}

bool isShortNumber(const Part& part) {
    return part.kind == Part::Number && (part.ordinal || part.text.size() <= ShortNumberDigits);
}

} // namespace

V1DateParts ReadV1Date(const QString& text, V1DateShape shape) {
    const QString date = text.trimmed();
    const QStringList fields = fieldsOf(date);
    if (fields.isEmpty())
        return {};
    const QList<Part> parts = partsOf(fields);
    if (parts.isEmpty() || (fields.size() == 1 && !isShortNumber(parts.first()) && parts.first().kind != Part::Month))
        return rightSplit(fields.size() == 1 ? fields.first() : date, shape);

    V1DateParts read;
    const auto month = std::find_if(parts.cbegin(), parts.cend(), [](const Part& p) { return p.kind == Part::Month; });
    if (month != parts.cend())
        read.month = month->text;
    QList<Part> numbers;
    std::copy_if(parts.cbegin(), parts.cend(), std::back_inserter(numbers),
                 [](const Part& p) { return p.kind != Part::Month; });

    // The year: written as one, or else the last number of several, or a lone number without a month.
    auto year = std::find_if(numbers.cbegin(), numbers.cend(), [](const Part& p) { return p.isYear(); });
    if (year == numbers.cend() && !numbers.isEmpty() && !numbers.last().ordinal &&
        (numbers.size() > 1 || month == parts.cend() || shape == V1DateShape::MonthYear))
        year = numbers.cend() - 1;
    qsizetype yearPosition = -1;
    if (year != numbers.cend()) {
        read.year = year->text;
        yearPosition = year->position;
        numbers.erase(year);
    }

    // The day and the month of what is left, in the order written.
    QString day;
    if (month != parts.cend()) {
        if (!numbers.isEmpty())
            day = numbers.first().text;
    } else if (numbers.size() == 1) {
        (numbers.first().isDay() ? day : read.month) = numbers.first().text;
    } else if (numbers.size() == 2) {
        const Part& a = numbers[0];
        const Part& b = numbers[1];
        // A part that can only be the day settles the order; else a leading year puts the month first.
        bool monthFirst = yearPosition >= 0 && yearPosition < a.position;
        if (a.isDay() != b.isDay())
            monthFirst = b.isDay();
        read.month = (monthFirst ? a : b).text;
        day = (monthFirst ? b : a).text;
    }
    if (shape == V1DateShape::DayMonthYear)
        read.day = day;
    return read;
}
