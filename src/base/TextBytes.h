#pragma once

#include <QByteArray>
#include <QString>

// Plain text crosses to bytes as UTF-8, so no character is lost.
QByteArray plainTextToBytes(const QString& text);
QString bytesToPlainText(const QByteArray& bytes);

// Cipher text is kept one character per byte: byte n is U+00nn. The pair is its own inverse
// over all 256 values, zero included.
QString bytesToCipherText(const QByteArray& bytes);
QByteArray cipherTextToBytes(const QString& text);
