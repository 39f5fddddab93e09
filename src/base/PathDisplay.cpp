#include "base/PathDisplay.h"

#include "base/ProgramFolder.h"

#include <QDir>

QString DisplayPath(const QString& location) {
    const QString local = toLocalPath(location);
    const QString home = QDir::homePath();
    if (local == home)
        return QStringLiteral("~");
    if (local.startsWith(home + u'/'))
        return u'~' + local.mid(home.size());
    return local;
}

QString LocationFromBox(const QString& shown, const QString& stored) {
    return !stored.isEmpty() && shown == DisplayPath(stored) ? stored : shown;
}
