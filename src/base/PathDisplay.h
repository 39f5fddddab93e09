#pragma once

#include <QString>

// Locations as the user sees them: in the desktop's form, whatever form they are stored in.

// The location with "/" separators, "." and ".." steps resolved and the home folder written "~"
// ("~/.local/share/Tarvik/DBV2Backup/"); takes the stored form ("\" separators) and local paths alike, and
// keeps a trailing separator.
QString DisplayPath(const QString& location);

// The location a box holds, for keeping: the stored location itself while the box still shows it as
// DisplayPath gave it, otherwise the text the user typed there (either form is understood).
QString LocationFromBox(const QString& shown, const QString& stored);
