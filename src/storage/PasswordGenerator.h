#pragma once

#include <QChar>
#include <QString>

// A random password of `length` characters drawn from the classes whose flag is True (-1):
// a digit one time in seven against three each for lower- and upper-case letters.
QString GeneratePassword(qint16 length, qint16 useDigits, qint16 useLowerCase, qint16 useUpperCase);

// One random character of a class.
QChar RandomDigitChar();
QChar RandomLowerCaseChar();
QChar RandomUpperCaseChar();
