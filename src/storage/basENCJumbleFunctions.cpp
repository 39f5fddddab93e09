#include "storage/basENCJumbleFunctions.h"

#include "base/TextBytes.h"

QString BytesToRawString(const QByteArray& bytes) {
    return bytesToCipherText(bytes);
}

QString BytesToHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString BytesToPrintable(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        int v = static_cast<quint8>(byte);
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
    const qsizetype end = bytes.indexOf('\0');
    return bytesToPlainText(end < 0 ? bytes : bytes.left(end));
}
