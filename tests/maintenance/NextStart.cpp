/*
 * Plays the end of one run and the start of the next inside a single test process. A child process
 * reopens the master database and works until it is killed; the test process then recovers and
 * reopens. A real start begins with empty globals, so the open database and cached locations are
 * dropped by hand first.
 */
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
    // Locations cached earlier may name files that the killed run or its recovery has since moved.
    gLocationCache = {};
    OpenMasterDBAndLoadGlobalPrefs();
}

void startAgain() {
    gRsUsers.reset();
    gMasterDB.reset();
    // Recovery runs while the master database is closed, since it may settle a move of that very
    // file.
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

namespace {

// The master database closed: the child opens it as a start does.
void closeMasterDB() {
    gRsUsers.reset();
    gMasterDB.reset();
}

// The start after the child's run: what it left unfinished is settled, the master database opened and the logs
// written back.
bool startAgainAfter(bool killed) {
    startAgain();
    return killed;
}

} // namespace

bool killedRunThenNextStart(const FileCallPoint& point, const std::function<void()>& operation) {
    // The argument is evaluated first, so the child has ended before the new start begins.
    return startAgainAfter(killedRun(point, operation));
}

bool killedRunThenNextStart(int number, const std::function<void()>& prepare, const std::function<void()>& operation) {
    return startAgainAfter(killedRun(number, prepare, operation));
}

bool killedRun(int number, const std::function<void()>& prepare, const std::function<void()>& operation) {
    closeMasterDB();
    // Only the calls of operation are counted, not those of reopening or prepare. Tests can
    // therefore try 1, 2, 3 and so on until false says the operation ran to its end.
    return runKilledAtFileCall(
        number,
        [&prepare] {
            reopenMasterDBAsAtStart();
            prepare();
        },
        operation);
}

bool killedRun(const FileCallPoint& point, const std::function<void()>& operation) {
    closeMasterDB();
    // Reopening is part of the watched run here, so a point that matches one of its calls can fire
    // there.
    return runKilledAt(point, [&operation] {
        reopenMasterDBAsAtStart();
        operation();
    });
}

QStringList unfinishedWorkLeftIn(const QString& localFolder) {
    QStringList left;
    QDirIterator entries(localFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString name = entries.fileName();
        // ".journal" counts only at the end of a name, so "Unfinished-1.told.journal" is found as
        // well.
        if (name.startsWith(u'.') || name.contains(QStringLiteral(".tmp")) ||
            name.contains(QStringLiteral(".unfinished")) || name.contains(QStringLiteral(".replaced")) ||
            name.endsWith(QStringLiteral(".journal")))
            left.append(path);
    }
    return left;
}
