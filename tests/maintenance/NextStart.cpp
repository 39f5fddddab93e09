#include "NextStart.h"

#include "base/ProgramFolder.h"
#include "maintenance/RecoverUnfinishedWork.h"
#include "storage/basFileHandling.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QDirIterator>

void reopenMasterDBAsAtStart() {
    gRsUsers.reset();
    gMasterDB.reset();
    gLocationCache = {};
    OpenMasterDBAndLoadGlobalPrefs();
}

void startAgain() {
    gRsUsers.reset();
    gMasterDB.reset();
    RecoverUnfinishedWork();
    reopenMasterDBAsAtStart();
    WriteBackAccountLogs();
}

QString recordedMasterDB() {
    QString master;
    QString localBackup;
    QString networkBackup;
    ReadDataFile(master, localBackup, networkBackup, true);
    return toLocalPath(master);
}

bool killedRunThenNextStart(const FileCallPoint& point, const std::function<void()>& operation) {
    gRsUsers.reset();
    gMasterDB.reset();
    const bool killed = runKilledAt(point, [&operation] {
        reopenMasterDBAsAtStart();
        operation();
    });
    startAgain();
    return killed;
}

QStringList unfinishedWorkLeftIn(const QString& localFolder) {
    QStringList left;
    QDirIterator entries(localFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString name = entries.fileName();
        if (name.startsWith(u'.') || name.contains(QStringLiteral(".tmp")) ||
            name.contains(QStringLiteral(".unfinished")) || name.contains(QStringLiteral(".replaced")) ||
            name.endsWith(QStringLiteral(".journal")))
            left.append(path);
    }
    return left;
}
