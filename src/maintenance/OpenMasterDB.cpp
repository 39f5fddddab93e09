/*
 * Answers questions about the master database that is open and switches which one is opened or
 * recorded. Locations are worked out by RelativeLocation in the stored backslash form, while file
 * comparisons go through isSameFile on local paths, so different spellings of one file still
 * match. Recording a path for the next start and reopening a database are separate steps, and
 * neither performs the other.
 */
#include "maintenance/OpenMasterDB.h"

#include "base/FileIdentity.h"
#include "base/ProgramFolder.h"
#include "maintenance/PathText.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"

#include <QFileInfo>
#include <algorithm>

QString RelativeLocation(const QString& masterFolder, const QString& folder) {
    QString relative = GetRelativePath(masterFolder, folder);
    if (relative.isEmpty())
        return QString();
    if (relative == QStringLiteral("."))
        return QStringLiteral(".\\");
    // A leading ".\" is stripped because one is added below; both "sub" and ".\sub" therefore give
    // ".\sub\".
    if (relative.startsWith(QStringLiteral(".\\")))
        relative = relative.mid(2);
    return QStringLiteral(".\\") + relative + u'\\';
}

QString RelativeToOpenMaster(const QString& folder) {
    return RelativeLocation(OpenMasterDBFolder(), folder);
}

const UsernameLocationEntry* FindAccountEntry(const QList<UsernameLocationEntry>& list, const QString& name) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&name](const UsernameLocationEntry& entry) { return entry.USERNAME == name; });
    // The pointer refers into the caller's list, so it is valid only while that list exists and is
    // not modified.
    return found == list.end() ? nullptr : &*found;
}

QStringList AccountsUsingFile(const QString& path) {
    const QString local = toLocalPath(path);
    QStringList accounts;
    // The master database comes first in the result, as the empty name, ahead of any accounts.
    if (isSameFile(local, OpenMasterDBPath()))
        accounts.append(QString());
    for (const UsernameLocationEntry& entry : GetUsernameLocationList())
        if (isSameFile(local, toLocalPath(EnsureTrailingSeparator(entry.Main_File_Location) + entry.Main_File_Name)))
            accounts.append(entry.USERNAME);
    return accounts;
}

qint16 RecordMasterDBForNextStart(const QString& path) {
    QString master;
    QString localBackup;
    QString networkBackup;
    // The two backup locations are read so that they can be written back unchanged; if reading
    // fails, nothing is written.
    if (ReadDataFile(master, localBackup, networkBackup, true) != 0)
        return 1;
    return WriteDataFile(path, localBackup, networkBackup) == 0 ? 0 : 1;
}

void ReopenMasterDB(const QString& localPath) {
    const QFileInfo file(localPath);
    OpenMasterDatabase(file.absolutePath() + u'/', file.fileName(), MasterDBPassword);
}
