#pragma once

#include <QByteArray>
#include <QString>

// Bytes to text.

// One character per byte, byte n being U+00nn (the stored form of cipher text).
QString BytesToRawString(const QByteArray& bytes);
// Two upper-case hexadecimal digits per byte.
QString BytesToHex(const QByteArray& bytes);
// One printable character (space to "~") per byte.
QString BytesToPrintable(const QByteArray& bytes);
// The plain text held by the bytes before the first zero byte.
QString BytesToStringToNul(const QByteArray& bytes);
