#pragma once

#include <QString>

// The miscellaneous part of an identity; the engine does not read it.
struct clsFFMiscDetailsItem {
    qint16 Record_number = 0;
    QString Comments;
    QString Misc_1;
    QString Misc_2;
    QString Misc_3;
    QString Misc_4;
};
