#pragma once

#include <QDateTime>
#include <QString>

// Dates as a day count from 1899-12-30 00:00 (local time), fractions being the time of day.
// 25569.0 is 1970-01-01 00:00.
double toDayCount(const QDateTime& when);
QDateTime fromDayCount(double days);

// The "ddmmyy-hhnnss" stamp of backup and export folder names.
QString dateStamp(const QDateTime& when);
