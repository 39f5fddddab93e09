#include "platform/jet/JetValue.h"

#include "base/DayCount.h"
#include "base/RuntimeError.h"
#include "platform/jet/EngineErrors.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace jet {

namespace {

double wholeNumberInRange(double number, double low, double high) {
    const double rounded = std::nearbyint(number); // halves go to the even neighbour
    // The range is tested after rounding: for a 16-bit target 32767.4 passes as 32767, but 32767.5
    // becomes 32768 and overflows. The negated form also catches NaN, for which both comparisons
    // are false.
    if (!(rounded >= low && rounded <= high))
        raiseRuntime(rterr::Overflow);
    return rounded;
}

// A day count as the runtime shows a date: the date alone at midnight, the time alone on day zero.
QString dateText(double days) {
    const QDateTime when = fromDayCount(days);
    const bool noTime = when.time() == QTime(0, 0);
    // Midnight wins on day zero: 0.0 shows the date, 0.5 only "12:00:00 PM". Truncation toward
    // zero makes -0.5 count as day zero too.
    const bool noDate = std::trunc(days) == 0 && !noTime;
    const QString format = noTime   ? QStringLiteral("M/d/yyyy")
                           : noDate ? QStringLiteral("h:mm:ss AP")
                                    : QStringLiteral("M/d/yyyy h:mm:ss AP");
    return QLocale::c().toString(when, format);
}

std::optional<double> parseNumber(const QString& text) {
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

Value Value::date(double dayCount) {
    // A date is held as a plain double and only the flag tells it apart, so date(2.0) and
    // Value(2.0) compare unequal.
    Value v(dayCount);
    v.m_isDate = true;
    return v;
}

QString Value::toText() const {
    if (isNull())
        raiseRuntime(rterr::InvalidUseOfNull);
    if (const auto* text = std::get_if<QString>(&m_data))
        return *text;
    if (const auto* whole = std::get_if<qint64>(&m_data))
        return QString::number(*whole);
    const double number = std::get<double>(m_data);
    if (m_isDate)
        return dateText(number);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0.3". Upper case turns
    // "1e+20" into "1E+20".
    return QString::number(number, 'g', 15).toUpper();
}

double Value::toDouble() const {
    if (isNull())
        raiseRuntime(rterr::InvalidUseOfNull);
    if (const auto* text = std::get_if<QString>(&m_data)) {
        const auto number = parseNumber(*text);
        if (!number)
            raiseRuntime(rterr::TypeMismatch);
        return *number;
    }
    if (const auto* whole = std::get_if<qint64>(&m_data))
        return double(*whole);
    return std::get<double>(m_data);
}

qint16 Value::toInteger() const {
    return static_cast<qint16>(wholeNumberInRange(toDouble(), -32768.0, 32767.0));
}

qint32 Value::toLong() const {
    return static_cast<qint32>(wholeNumberInRange(toDouble(), -2147483648.0, 2147483647.0));
}

bool Value::toBool() const {
    if (const auto* text = std::get_if<QString>(&m_data)) {
        const QString word = text->trimmed();
        if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Other text must be numeric: "0" is false, "2" true, "yes" raises 13. Null raises 94 here.
    return toDouble() != 0;
}

QString Value::toDisplayText() const {
    return isNull() ? QString() : toText();
}

} // namespace jet
