#pragma once

#include <QString>

// Paths as the maintenance windows take them from the user: typed with "/" or stored with "\" separators.

// The path with a separator at its end: "\" appended unless it already ends in "\" or "/".
QString EnsureTrailingSeparator(const QString& path);

// The typed path as an absolute local path, "." and ".." resolved; a relative one is taken from the working
// folder. "" for a blank text.
QString AbsoluteLocalPath(const QString& typed);

// Whether name names a file in a folder, nothing elsewhere: not empty, no separator, neither "." nor "..".
bool IsPlainFileName(const QString& name);

// A path cut at its last separator ("\" or "/"): the folder up to and including it, and the file name
// after it; both without leading and trailing blanks. Without a separator the folder is "".
struct SplitPath {
    QString folder;
    QString fileName;
};
SplitPath SplitAtLastSeparator(const QString& path);
