#pragma once

#include <QByteArray>
#include <QString>

// Key material is overwritten before it is let go.
inline void WipeText(QString& secret) {
    secret.fill(QChar(u'\0'));
    secret.clear();
}

// The same for a byte buffer. A buffer still shared with another copy is copied before it is filled, and the
// bytes stay in the other: wipe the last holder.
inline void WipeBytes(QByteArray& secret) {
    secret.fill('\0');
    secret.clear();
}
