#include "base/PathDisplay.h"

#include "base/ProgramFolder.h"

#include <QDir>

QString DisplayPath(const QString& location) {
    const QString local = toLocalPath(location);
    // "." and ".." steps, left by relative locations, are resolved; a folder keeps its trailing separator.
    QString clean = QDir::cleanPath(local);
    if (local.endsWith(u'/') && !clean.endsWith(u'/'))
        clean += u'/';
    const QString home = QDir::homePath();
    if (clean == home || clean.startsWith(home + u'/'))
        return u'~' + clean.mid(home.size());
    return clean;
}

QString LocationFromBox(const QString& shown, const QString& stored) {
    return !stored.isEmpty() && shown == DisplayPath(stored) ? stored : shown;
}
