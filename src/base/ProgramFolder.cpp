#include "base/ProgramFolder.h"

#include "base/PrivateFiles.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& overriddenFolder() {
    static QString folder;
    return folder;
}

// A location typed in the desktop's form may start from the home folder: "~" or "~/...".
QString expandHome(const QString& path) {
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")) || path.startsWith(QStringLiteral("~\\")))
        return QDir::homePath() + path.mid(1);
    return path;
}
} // namespace

QString programFolder() {
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tarvik");
}

void setProgramFolder(const QString& folder) {
    QString cleaned = folder;
    while (cleaned.size() > 1 && cleaned.endsWith(u'/'))
        cleaned.chop(1);
    overriddenFolder() = cleaned;
}

bool ensureProgramFolder() {
    return makePrivateFolder(programFolder());
}

QString toLocalPath(const QString& location) {
    const QString storedPath = expandHome(location);
    // The program folder is a real path, in which a backslash is an ordinary character: only what follows
    // it is in the stored form.
    const QString folder = programFolder();
    const bool inProgramFolder =
        storedPath.startsWith(folder) &&
        (storedPath.size() == folder.size() || storedPath[folder.size()] == u'\\' || storedPath[folder.size()] == u'/');
    const qsizetype kept = inProgramFolder ? folder.size() : 0;
    QString path = storedPath.mid(kept);
    path.replace(u'\\', u'/');
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return storedPath.left(kept) + path;
}
