/*
 * Turns bytes into text in four ways, each working from its input alone and keeping no state.
 */
#include "storage/basENCJumbleFunctions.h"

#include "base/SecretText.h"
#include "base/TextBytes.h"

QString BytesToRawString(const QByteArray& bytes) {
    return bytesToCipherText(bytes);
}

QString BytesToHex(const QByteArray& bytes) {
    QByteArray hex = bytes.toHex();
    // Upper-cased in its own buffer, so the single wipe below clears the working copy of the
    // digits.
    hex = std::move(hex).toUpper();
    const QString text = QString::fromLatin1(hex);
    WipeBytes(hex);
    return text;
}

QString BytesToPrintable(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        int v = static_cast<quint8>(byte);
        // Folds each byte into 32 to 126: 10 becomes 42, 127 becomes 64, 189 becomes 126, 200
        // becomes 67. Bytes 10 and 42 meet on one character, so the result cannot be turned back.
        if (v < 32)
            v += 32;
        if (v >= 127 && v <= 189)
            v -= 63;
        if (v > 189)
            v -= 133;
        text.append(QChar(v));
    }
    return text;
}

QString BytesToStringToNul(const QByteArray& bytes) {
    // Read in place: the bytes are decrypted text, and a copy of them would outlive the caller's wipe.
    const qsizetype end = bytes.indexOf('\0');
    return bytesToPlainText(QByteArray::fromRawData(bytes.constData(), end < 0 ? bytes.size() : end));
}
