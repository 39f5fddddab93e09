#include "base/DayCount.h"

#include <cmath>

namespace {
const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;
} // namespace

double toDayCount(const QDateTime& when) {
    const qint64 days = kDayZero.daysTo(when.date());
    const double fraction = when.time().msecsSinceStartOfDay() / double(kMsPerDay);
    // Before day zero the fraction still counts forward from midnight, as the stored format has it.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDayCount(double days) {
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const qint64 ms = std::llround(fraction * kMsPerDay);
    // The fraction is the clock's time of day, so it is set as such: adding it as elapsed time would be an
    // hour off on the days the clocks change.
    const QDate date = kDayZero.addDays(static_cast<qint64>(whole) + ms / kMsPerDay);
    const QDateTime when(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % kMsPerDay)));
    // A time the clocks skip when they go forward is read as the time they show that long after midnight.
    return when.isValid() ? when : QDateTime(date, QTime(0, 0)).addMSecs(ms % kMsPerDay);
}

QString dateStamp(const QDateTime& when) {
    return when.toString(QStringLiteral("ddMMyy-hhmmss"));
}
