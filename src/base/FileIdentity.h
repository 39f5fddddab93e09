#pragma once

#include <QString>

// True when both paths name one existing file: the same device and inode, however they are spelled (another
// case, a hard link, a bind mount). A path that does not exist names no file.
bool isSameFile(const QString& first, const QString& second);
