#pragma once

#include <QString>

// Key material is overwritten before it is let go.
inline void WipeText(QString& secret) {
    secret.fill(QChar(u'\0'));
    secret.clear();
}
