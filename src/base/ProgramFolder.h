#pragma once

#include <QString>

// The folder that holds the program's data ($XDG_DATA_HOME/Tarvik), without a trailing separator.
QString programFolder();

// Points the program folder elsewhere (tests use their own temporary folder); an empty text restores the default.
void setProgramFolder(const QString& folder);

// Creates the program folder when it is missing; false when it cannot be created.
bool ensureProgramFolder();

// Stored locations use "\" separators and ".\" prefixes; this turns such a text into a path for the file system.
// "/" is accepted as well, and a leading "~" for the home folder, as the desktop writes locations.
QString toLocalPath(const QString& location);
