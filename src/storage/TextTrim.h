#pragma once

#include <QString>

// Blanks (spaces) removed at the start, or at both ends; other white space stays, as in the stored formats.
inline QString LTrim(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    return text.mid(start);
}

inline QString Trim(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return LTrim(text.left(end));
}
