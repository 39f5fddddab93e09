/*
 * Converts text to bytes and back in two ways: UTF-8 for plain text, one Latin-1 character per
 * byte for cipher text.
 */
#include "base/TextBytes.h"

QByteArray plainTextToBytes(const QString& text) {
    return text.toUtf8();
}

QString bytesToPlainText(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

QString bytesToCipherText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

QByteArray cipherTextToBytes(const QString& text) {
    QByteArray bytes(text.size(), '\0');
    // Just the low byte survives: U+0141 becomes 0x41.
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text.at(i).unicode() & 0xFF);
    return bytes;
}
