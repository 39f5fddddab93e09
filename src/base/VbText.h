#pragma once

#include <QString>

// Text conversions of the runtime the stored formats were designed around.

// The leading number of a text: blanks skipped, digits, sign, one decimal point and an exponent
// taken as far as they go; "&H" hexadecimal; 0 when there is none.
double Val(const QString& text);

// A number as text with a leading blank when it is zero or positive ("9997" gives " 9997").
QString Str(double number);

// Blanks (spaces) removed at the start, or at both ends; other white space stays, as in the stored formats.
QString LTrim(const QString& text);
QString Trim(const QString& text);

// Rounding to a whole number, half to even (2.5 gives 2, 3.5 gives 4).
qint64 RoundHalfEven(double number);

// -1/0 truth values as stored and returned where callers depend on them.
constexpr qint16 vbTrue = -1;
constexpr qint16 vbFalse = 0;
constexpr qint16 vbBool(bool value) {
    return value ? vbTrue : vbFalse;
}
