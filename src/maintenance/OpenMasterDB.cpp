#include "maintenance/OpenMasterDB.h"

#include "base/FileIdentity.h"
#include "base/ProgramFolder.h"
#include "base/VbText.h"
#include "maintenance/PathText.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"

#include <QFileInfo>
#include <algorithm>

bool IsRelativeLocation(const QString& location) {
    const QString trimmed = LTrim(location);
    return trimmed.startsWith(QStringLiteral(".\\")) || trimmed.startsWith(QStringLiteral("./"));
}

QString OpenMasterDBPath() {
    return gMasterDB ? gMasterDB->Name() : QString();
}

QString OpenMasterDBFolder() {
    const QString path = OpenMasterDBPath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath() + u'/';
}

QString ResolveLocation(const QString& location, const QString& masterFolder) {
    return IsRelativeLocation(location) ? masterFolder + LTrim(location).mid(2) : location;
}

QString ResolveAgainstOpenMaster(const QString& location) {
    return ResolveLocation(location, OpenMasterDBFolder());
}

QString RelativeLocation(const QString& masterFolder, const QString& folder) {
    QString relative = GetRelativePath(masterFolder, folder);
    if (relative.isEmpty())
        return QString();
    if (relative == QStringLiteral("."))
        return QStringLiteral(".\\");
    if (relative.startsWith(QStringLiteral(".\\")))
        relative = relative.mid(2);
    return QStringLiteral(".\\") + relative + u'\\';
}

QString RelativeToOpenMaster(const QString& folder) {
    return RelativeLocation(OpenMasterDBFolder(), folder);
}

namespace {

// The Users rows as stored: user name, location and file name.
QList<UsernameLocationEntry> storedAccountRows() {
    if (!gMasterDB)
        throw RuntimeError(91, QStringLiteral("The master database is not open"));
    QList<UsernameLocationEntry> rows;
    auto rs = gMasterDB->OpenRecordset(QStringLiteral("SELECT Username, Main_File_Location, Main_File_Name FROM Users"),
                                       jet::RecordsetType::Snapshot);
    for (; !rs->IsEOF(); rs->MoveNext())
        rows.append({rs->Field(QStringLiteral("Username")).toText(),
                     rs->Field(QStringLiteral("Main_File_Location")).toText(),
                     rs->Field(QStringLiteral("Main_File_Name")).toText()});
    return rows;
}

} // namespace

QList<BackupFileEntry> BuildOpenMasterFileList() {
    QList<BackupFileEntry> list(1);
    try {
        const QFileInfo master(OpenMasterDBPath());
        if (!master.isFile())
            throw RuntimeError(rterr::FileNotFound, QStringLiteral("File not found: ") + master.filePath());
        list[0].FileLocation = OpenMasterDBFolder();
        list[0].FileName = master.fileName();
        list[0].FileSize = master.size();
        for (const UsernameLocationEntry& row : storedAccountRows()) {
            BackupFileEntry entry;
            entry.Username = row.USERNAME;
            entry.FileLocation = AddTrailingBackslash(row.Main_File_Location);
            entry.FileName = row.Main_File_Name;
            const QFileInfo file(toLocalPath(ResolveAgainstOpenMaster(entry.FileLocation) + entry.FileName));
            entry.Accessible = !entry.FileName.isEmpty() && file.isFile();
            entry.FileSize = entry.Accessible ? file.size() : 0;
            list.append(entry);
        }
        list[0].Accessible = true;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Building Backup File list"), 9997, e, mb::Critical);
    }
    return list;
}

QList<UsernameLocationEntry> OpenMasterAccountList() {
    try {
        QList<UsernameLocationEntry> list = storedAccountRows();
        for (UsernameLocationEntry& entry : list)
            entry.Main_File_Location = ResolveAgainstOpenMaster(entry.Main_File_Location);
        return list;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Retreiving Username Location List!"), 9997, e, mb::Critical);
        return {};
    }
}

const UsernameLocationEntry* FindAccountEntry(const QList<UsernameLocationEntry>& list, const QString& name) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&name](const UsernameLocationEntry& entry) { return entry.USERNAME == name; });
    return found == list.end() ? nullptr : &*found;
}

QStringList AccountsUsingFile(const QString& path) {
    const QString local = toLocalPath(path);
    QStringList accounts;
    if (isSameFile(local, OpenMasterDBPath()))
        accounts.append(QString());
    for (const UsernameLocationEntry& entry : OpenMasterAccountList())
        if (isSameFile(local, toLocalPath(EnsureTrailingSeparator(entry.Main_File_Location) + entry.Main_File_Name)))
            accounts.append(entry.USERNAME);
    return accounts;
}

qint16 RecordMasterDBForNextStart(const QString& path) {
    QString master;
    QString localBackup;
    QString networkBackup;
    if (ReadDataFile(master, localBackup, networkBackup, true) != 0)
        return 1;
    return WriteDataFile(path, localBackup, networkBackup) == 0 ? 0 : 1;
}

void ReopenMasterDB(const QString& localPath) {
    const QFileInfo file(localPath);
    OpenMasterDatabase(file.absolutePath() + u'/', file.fileName(), MasterDBPassword);
}
