#pragma once

#include <QString>

// A first-version date, typed as its user liked ("Nov 5, 1970", "12/31/1999", "1970-11-05T00:00:00"),
// read into the parts the identity and card fields keep.
struct V1DateParts {
    QString day;
    QString month;
    QString year;
};

// Whether the date has a day: an identity's date of birth does, a card's start and expiry do not.
enum class V1DateShape { DayMonthYear, MonthYear };

// The date's parts as written, each without punctuation or ordinal ending: a part that names a month is
// the month; a part of three or more digits, or over 31, is the year, or else the last number is; a part
// over 12 is the day, and where neither number is, the order is day before month, or month before day after
// a leading year; a date without a day keeps no day. A time, or a note in brackets, after the date is no part of it;
// words that are neither month nor ordinal ending (a weekday, "approx") are passed over. A date that is one run of
// characters other than a month or a short number, or in which no part can be read, is cut from the right into
// 8-character parts, the year last, as the first version's fields were.
V1DateParts ReadV1Date(const QString& text, V1DateShape shape);
