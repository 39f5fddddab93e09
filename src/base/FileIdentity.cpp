/*
 * Compares the device and inode numbers from stat, which follows symbolic links, so a link matches
 * its target.
 */
#include "base/FileIdentity.h"

#include <QFile>
#include <sys/stat.h>

bool isSameFile(const QString& first, const QString& second) {
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 || ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
