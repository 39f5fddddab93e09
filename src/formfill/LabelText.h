#pragma once

#include <QList>
#include <QString>

// Text helpers shared by field identification and filling.

// The label trimmed, its first 50 characters cleaned to letters, digits and blanks, trimmed again and
// upper-cased; "" for a blank label.
QString NormaliseLabelText(const QString& text);

enum class KeywordMode { Prefix, WholeWord };

// The 1-based position of the first occurrence of keyword at a word start (the text's start or after a
// blank), searching from start; in whole-word mode it must also end a word. 0 when absent.
qint32 FindKeywordAtWordStart(const QString& text, const QString& keyword, qint32 start, Qt::CaseSensitivity cs,
                              KeywordMode mode);

// Every character other than 0-9 replaced by a blank, then trimmed.
QString DigitsOnly(const QString& text);

// All the digits of a text read as one number (blanks between them ignored); 0 when there are none.
// Numbers too large for 32 bits read as the largest one.
qint32 NumberFromText(const QString& text);

// Each maximal run of digits as a number, in order; a single -1 when there is none.
QList<qint32> NumbersInText(const QString& text);
