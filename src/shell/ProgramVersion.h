#pragma once

#include <QString>

// The program's version: major, minor and revision.
constexpr int ProgramMajorVersion = 2;
constexpr int ProgramMinorVersion = 0;
constexpr int ProgramRevision = 0;

// "2.0.0": the three numbers joined by ".".
inline QString ProgramVersionText() {
    return QStringLiteral("%1.%2.%3").arg(ProgramMajorVersion).arg(ProgramMinorVersion).arg(ProgramRevision);
}
