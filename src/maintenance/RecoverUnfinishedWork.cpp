#include "maintenance/RecoverUnfinishedWork.h"

#include "base/FileIdentity.h"
#include "base/ProgramFolder.h"
#include "base/RuntimeError.h"
#include "maintenance/FileTransfer.h"
#include "maintenance/PathText.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "shell/MaintenanceServices.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

using namespace JournalKey;

// The names account creation could have given name's database in folder, with the temporary name each is built
// under: how a journal of an earlier version, which does not name the file, knows it. A name that was there
// before the work began is not among them.
QStringList namesCreationCouldGive(const QString& folder, const QString& name, const QStringList& before) {
    const QRegularExpression made(QRegularExpression::anchoredPattern(
        QStringLiteral("TVKV200") + QRegularExpression::escape(name) + QStringLiteral("(-[0-9]{3})?\\.eud(\\.tmp)?")));
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeIf([&](const QString& entry) { return !made.match(entry).hasMatch() || before.contains(entry); });
    return names;
}

void unlinkFile(const QString& localPath) {
    ::unlink(QFile::encodeName(localPath).constData());
}

// The master database the data file names, its local path; "" when none is recorded.
QString recordedMasterDB() {
    QString master;
    QString localBackup;
    QString networkBackup;
    if (ReadDataFile(master, localBackup, networkBackup, true) != 0 || master == QLatin1String(NotDefinedLocation))
        return QString();
    return toLocalPath(master);
}

// The recorded master database, opened by itself; raises when it cannot be opened.
std::unique_ptr<jet::Database> openRecordedMasterDB(QString& folder) {
    const QString path = recordedMasterDB();
    folder = QFileInfo(path).absolutePath() + u'/';
    return jet::Database::Open(path, true, false, QStringLiteral(";PWD=") + QString::fromLatin1(MasterDBPassword));
}

// The account's database file as its row in db names it, a local path; "" when there is no such row.
QString databaseFileOf(jet::Database& db, const QString& masterFolder, const QString& account, bool* imported) {
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT Main_File_Location, Main_File_Name, Imported FROM Users WHERE USERNAME = ?"),
        jet::RecordsetType::Snapshot, {account});
    if (rs->IsEOF())
        return QString();
    if (imported)
        *imported = rs->Field(2).toBool();
    const QString location = EnsureTrailingSeparator(rs->Field(0).toText());
    return toLocalPath(ResolveLocation(location, masterFolder) + rs->Field(1).toText());
}

// The database files of every account of db, local paths.
QStringList accountFiles(jet::Database& db, const QString& masterFolder) {
    QStringList files;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT USERNAME FROM Users"), jet::RecordsetType::Snapshot);
    for (; !rs->IsEOF(); rs->MoveNext())
        files.append(databaseFileOf(db, masterFolder, rs->Field(0).toText(), nullptr));
    return files;
}

bool usedByAnAccount(jet::Database& db, const QString& masterFolder, const QString& localPath) {
    const QStringList files = accountFiles(db, masterFolder);
    return std::any_of(files.begin(), files.end(),
                       [&localPath](const QString& file) { return isSameFile(file, localPath); });
}

// Whether the two paths name one file: the same file where it exists, the same path where it does not.
bool namesOneFile(const QString& a, const QString& b) {
    return isSameFile(a, b) || QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Whether a file the work made or left is still as the work left it, for its settling to finish or undo: once a
// start has kept the journal the program runs on, and a file changed since is in use again.
bool asTheWorkLeftIt(const UnfinishedJournal& journal, const QString& path) {
    return !journal.told || !ChangedSince(path, journal.toldAt);
}

RuntimeError outOfReach(const QString& path) {
    return RuntimeError(rterr::PathFileAccessError, path + QStringLiteral(" cannot be reached"));
}

// Raises when the folder one of the work's files or folders is in is missing: on a drive not mounted or a share not
// connected, its files cannot be told from none, so nothing of the work is settled until it is back.
void requireFoldersOf(const QStringList& paths) {
    for (const QString& path : paths) {
        const QString folder = QFileInfo(QDir::cleanPath(path)).absolutePath();
        if (!QFileInfo(folder).isDir())
            throw outOfReach(folder);
    }
}

// A backup or master export: the folder still under its unfinished name goes, contents and all.
void settleBackup(const UnfinishedJournal& journal) {
    const QString folder = journal.details.value(Folder).toString();
    if (folder.isEmpty())
        return;
    requireFoldersOf({folder});
    if (!QDir(folder).removeRecursively())
        throw RuntimeError(rterr::PathFileAccessError, QStringLiteral("Cannot remove ") + folder);
}

// Raises when named, the file that the data file or an account's row names, is missing: it was in place before it
// was named, so it is out of reach, as at the top of a drive not mounted.
void requireNamedFile(const QString& named, const QString& file) {
    if (namesOneFile(named, file) && !QFileInfo::exists(file))
        throw outOfReach(file);
}

// A master database move is finished once the data file names the moved file and that file opens; then the
// old file goes, else the moved one, and a data file naming the moved file names the old one again. Undoing needs
// the old file and the data file as the work left it: a data file written since names the user's choice (a new
// master database, made while the moved file was out of reach, perhaps), and the moved file may then be the only copy
// of the accounts. Nothing is settled while a file of the move cannot be reached.
void settleMasterMove(const UnfinishedJournal& journal) {
    const QString from = journal.details.value(From).toString();
    const QString to = journal.details.value(To).toString();
    const QString recorded = recordedMasterDB();
    requireFoldersOf({from, to});
    requireNamedFile(recorded, to);
    const bool undoable = QFileInfo::exists(from) && asTheWorkLeftIt(journal, toLocalPath(DataFilePath()));
    const bool moved = isSameFile(recorded, to) && TestMasterDatabase(to, QString::fromLatin1(MasterDBPassword)) == 0;
    SettleInterruptedCopy(to, false, moved || !undoable || !asTheWorkLeftIt(journal, to));
    if (moved) {
        if (QFileInfo::exists(from) && !isSameFile(from, to) && asTheWorkLeftIt(journal, from))
            DeleteDatabaseFile(from);
        return;
    }
    const bool namesTheMove = recorded.isEmpty() || namesOneFile(recorded, to);
    if (undoable && namesTheMove && !isSameFile(recorded, from)) {
        QString old = from;
        if (SetMasterDBLocation(LocMasterDB, old, QString(), true) != 0)
            throw RuntimeError(rterr::PathFileAccessError, QStringLiteral("The data file could not be written"));
    }
}

// A user database move is finished once the account's row names the moved file; then the old file goes
// unless another account uses it. Nothing is settled while a file of the move cannot be reached.
void settleUserDBMove(const UnfinishedJournal& journal) {
    const QString source = journal.details.value(Source).toString();
    const QString target = journal.details.value(Target).toString();
    requireFoldersOf({source, target});
    QString masterFolder;
    auto db = openRecordedMasterDB(masterFolder);
    const QString rowFile = databaseFileOf(*db, masterFolder, journal.details.value(Account).toString(), nullptr);
    requireNamedFile(rowFile, target);
    const bool moved = isSameFile(rowFile, target);
    SettleInterruptedCopy(target, journal.details.value(Replacing).toBool(),
                          moved || !asTheWorkLeftIt(journal, target));
    if (moved && QFileInfo::exists(source) && !isSameFile(source, target) &&
        !usedByAnAccount(*db, masterFolder, source) && asTheWorkLeftIt(journal, source))
        DeleteDatabaseFile(source);
    db->Close();
}

// An export of a user database is finished once the copy is in place; else the folder it made goes. Nothing is
// settled while the folder exported to cannot be reached.
void settleUserDBExport(const UnfinishedJournal& journal) {
    const QString target = journal.details.value(Target).toString();
    const QString folder = journal.details.value(Folder).toString();
    requireFoldersOf({folder.isEmpty() ? target : folder});
    const bool copied = QFileInfo::exists(target);
    SettleInterruptedCopy(target, journal.details.value(Replacing).toBool(), copied);
    if (!copied && !folder.isEmpty())
        QDir().rmdir(folder);
}

// The files a conversion made of an account, local paths: the database the journal names and the temporary
// file it is built under.
QStringList filesOfConversion(const QJsonObject& details) {
    const QString folder = details.value(Folder).toString();
    if (details.contains(File)) {
        // A name that is no plain file name is no name the conversion gave: nothing is known to be its own.
        const QString name = details.value(File).toString();
        if (!IsPlainFileName(name))
            return {};
        return {folder + name, folder + name + QStringLiteral(".tmp")};
    }
    QStringList before;
    for (const QJsonValue& existing : details.value(Existing).toArray())
        before.append(existing.toString());
    QStringList files;
    for (const QString& entry : namesCreationCouldGive(folder, details.value(Account).toString(), before))
        files.append(folder + entry);
    return files;
}

// A converted account is finished once its row is marked imported; else what the conversion made goes: its row,
// known by the file it names, and its files. An account of that name made since, by the user, names another file
// or one changed since, and stays with its file.
void settleAccountConversion(const UnfinishedJournal& journal) {
    // A row of that name from before is another account's, which the creation refused to replace.
    if (journal.details.value(RowExisted).toBool())
        return;
    const QString name = journal.details.value(Account).toString();
    QStringList made = filesOfConversion(journal.details);
    made.removeIf([&journal](const QString& file) { return !asTheWorkLeftIt(journal, file); });
    QString masterFolder;
    auto db = openRecordedMasterDB(masterFolder);
    bool imported = false;
    const QString file = databaseFileOf(*db, masterFolder, name, &imported);
    if (!file.isEmpty() && imported) {
        db->Close();
        return;
    }
    const auto isMade = [&made](const QString& path) {
        return std::any_of(made.begin(), made.end(), [&path](const QString& own) { return isSameFile(own, path); });
    };
    if (!file.isEmpty() && isMade(file))
        db->Execute(QStringLiteral("DELETE FROM Users WHERE USERNAME = ?"), {name});
    for (const QString& own : made)
        if (QFileInfo::exists(own) && !usedByAnAccount(*db, masterFolder, own))
            jet::Database::Remove(own);
    db->Close();
}

// A new account is made once its row, the creation's last step, names the database the creation made; else that
// database and the temporary file it was built under go. The row is never the settling's to remove: one of that
// name naming another file is an account made since.
void settleAccountCreation(const UnfinishedJournal& journal) {
    const QString name = journal.details.value(File).toString();
    if (!IsPlainFileName(name))
        return;
    const QString own = journal.details.value(Folder).toString() + name;
    QString masterFolder;
    auto db = openRecordedMasterDB(masterFolder);
    const QString file = databaseFileOf(*db, masterFolder, journal.details.value(Account).toString(), nullptr);
    if (file.isEmpty() || !isSameFile(file, own)) {
        // Removed with their logs, which a kill may have left without their file.
        for (const QString& path : {own, own + QStringLiteral(".tmp")})
            if (asTheWorkLeftIt(journal, path) && !usedByAnAccount(*db, masterFolder, path))
                jet::Database::Remove(path);
    }
    db->Close();
}

// Whether path names a folder the browser keeps an account's data in: a hash under the program's browser folder.
// Nothing else is a removal's to delete.
bool isBrowserDataFolder(const QString& path) {
    static const QRegularExpression hash(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    const QFileInfo folder(path);
    return hash.match(folder.fileName()).hasMatch() &&
           QDir::cleanPath(folder.absolutePath()) ==
               QDir::cleanPath(QDir(programFolder()).absoluteFilePath(QStringLiteral("browser")));
}

// An account's removal took place once its row is gone; then what was to go after the row goes too: its browser data
// (moved aside or not yet) and, when asked, its database, unless another account uses it or it changed since the
// start that kept the journal. A row of that name naming that database is the account still there: the removal
// was killed before its row went, or the name was made again onto the same file. Nothing more is settled while the
// folder of a database to go cannot be reached.
void settleAccountRemoval(const UnfinishedJournal& journal) {
    const QString file = journal.details.value(File).toString();
    if (file.isEmpty() || journal.details.value(Account).toString().isEmpty())
        return;
    QString masterFolder;
    auto db = openRecordedMasterDB(masterFolder);
    const QString rowFile = databaseFileOf(*db, masterFolder, journal.details.value(Account).toString(), nullptr);
    if (!rowFile.isEmpty() && namesOneFile(rowFile, file)) {
        db->Close();
        return;
    }
    const bool removeFile = journal.details.value(RemoveFile).toBool();
    if (removeFile)
        requireFoldersOf({file});
    if (removeFile && asTheWorkLeftIt(journal, file) && !usedByAnAccount(*db, masterFolder, file))
        jet::Database::Remove(file);
    db->Close();
    const QString browser = journal.details.value(Folder).toString();
    if (!isBrowserDataFolder(browser))
        return;
    for (const QString& folder : {browser, browser + QStringLiteral(".removed")})
        if (QFileInfo::exists(folder) && asTheWorkLeftIt(journal, folder) && !QDir(folder).removeRecursively())
            throw RuntimeError(rterr::PathFileAccessError, QStringLiteral("Cannot remove ") + folder);
}

struct Settler {
    const char* kind;
    void (*settle)(const UnfinishedJournal& journal);
    const char* work; // what the user is told the work was
};

const Settler Settlers[] = {
    {UnfinishedWork::Backup, settleBackup, "A backup or export of the Master Database"},
    {UnfinishedWork::MasterMove, settleMasterMove, "A move of the Master Database"},
    {UnfinishedWork::UserDBMove, settleUserDBMove, "A move of the User Database of the account "},
    {UnfinishedWork::UserDBExport, settleUserDBExport, "An export of a User Database"},
    {UnfinishedWork::AccountConversion, settleAccountConversion, "The conversion of the version 1 account "},
    {UnfinishedWork::AccountCreation, settleAccountCreation, "The creation of the account "},
    {UnfinishedWork::AccountRemoval, settleAccountRemoval, "The removal of the account "},
};

const Settler* settlerOf(const QString& kind) {
    for (const Settler& settler : Settlers)
        if (kind == QLatin1String(settler.kind))
            return &settler;
    return nullptr;
}

// What the user is told of a journal whose work could not be settled: the work, why, and the files it
// names that are still there.
QString unsettledText(const UnfinishedJournal& journal, const Settler* settler, const QString& why,
                      const QString& journalPath) {
    QString text = QStringLiteral("- ");
    if (settler)
        text += QString::fromLatin1(settler->work) + journal.details.value(Account).toString();
    else if (journal.reading == UnfinishedJournal::Reading::Read)
        text += QStringLiteral("Work of the kind \"") + journal.kind + u'"';
    else
        text += QStringLiteral("Unfinished work");
    text += QStringLiteral(": ") + why + QStringLiteral("\r\n");
    QStringList remaining;
    for (const QString& key : {From, To, Source, Target, Folder}) {
        const QString path = journal.details.value(key).toString();
        if (!path.isEmpty() && !remaining.contains(path) && QFileInfo::exists(path))
            remaining.append(path);
    }
    if (!remaining.isEmpty())
        text += QStringLiteral("  Left as they are: ") + remaining.join(QStringLiteral(", ")) + QStringLiteral("\r\n");
    return text + QStringLiteral("  Its record: ") + journalPath + QStringLiteral("\r\n");
}

// Settles the journal's work and removes it; why it could not be, "" when it was.
QString settleJournal(const UnfinishedJournal& journal, const Settler* settler) {
    if (journal.reading == UnfinishedJournal::Reading::Unreadable)
        return QStringLiteral("its record cannot be read");
    if (!settler)
        return QStringLiteral("this version of Tarvik does not know it");
    try {
        settler->settle(journal);
    } catch (const RuntimeError& e) {
        return e.description();
    }
    unlinkFile(journal.path);
    return QString();
}

// Writes into the master database the log a process that ended without closing left beside it, which needs no
// password: so the start opens it only once, for the login window.
void writeBackMasterLog() {
    const QString master = recordedMasterDB();
    if (!QFileInfo(master).isFile() || !jet::Database::HasLog(master))
        return;
    try {
        jet::Database::WriteLogIntoFile(master);
    } catch (const RuntimeError&) {
        // The start-up's own open of the master database reports what is wrong with it.
    }
}

// The data file is written whole under a hidden temporary name and renamed into place; one still there was
// being written when its run was killed, and the data file it was to replace stands as it was.
void removeDataFileLeftovers() {
    const QFileInfo dataFile(toLocalPath(DataFilePath()));
    QDir folder = dataFile.absoluteDir();
    const QString start = u'.' + dataFile.fileName() + u'.';
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(start))
            unlinkFile(folder.filePath(name));
}

} // namespace

void RecoverUnfinishedWork() {
    removeDataFileLeftovers();
    QString unsettled;
    for (const UnfinishedJournal& journal : UnfinishedJournals()) {
        if (journal.reading == UnfinishedJournal::Reading::CutShort) {
            unlinkFile(journal.path);
            continue;
        }
        const Settler* settler = settlerOf(journal.kind);
        const QString why = settleJournal(journal, settler);
        if (why.isEmpty() || journal.told)
            continue;
        const QString kept = MarkJournalTold(journal);
        unsettled += unsettledText(journal, settler, why, kept.isEmpty() ? journal.path : kept);
    }
    writeBackMasterLog();
    if (!unsettled.isEmpty())
        MsgBox(QStringLiteral("Tarvik could not finish or undo work that was interrupted when it last ended:\r\n\r\n") +
                   unsettled +
                   QStringLiteral("\r\nWhat is listed has been left as it is; Tarvik tries again at every start."),
               mb::Exclamation);
}

void WriteBackAccountLogs() {
    if (!gMasterDB || OpenMasterDBPath().isEmpty())
        return;
    QStringList files;
    try {
        // A snapshot of its own: the Users record set the login window reads stays where it is.
        files = accountFiles(*gMasterDB, OpenMasterDBFolder());
    } catch (const RuntimeError&) {
        // The login window reports a master database whose accounts cannot be read.
        return;
    }
    for (const QString& file : files) {
        try {
            if (QFileInfo(file).isFile() && jet::Database::HasLog(file))
                jet::Database::WriteLogIntoFile(file);
        } catch (const RuntimeError&) {
            // A file whose log stays is tried again by whatever copies it, which then reports it.
        }
    }
}

UnfinishedWork AccountCreationWork(const QString& name, const QString& subFolder) {
    const QString folder = programFolder() + subFolder;
    return UnfinishedWork(UnfinishedWork::AccountConversion, {{Account, name},
                                                              {Folder, toLocalPath(folder)},
                                                              {File, NewAccountFileName(folder, name)},
                                                              {RowExisted, UserExists(name)}});
}

void RecordAccountWork() {
    RegisterAccountCreationRecorder([](const QString& name, const QString& folder, const QString& fileName) {
        return std::make_shared<UnfinishedWork>(UnfinishedWork::AccountCreation,
                                                QJsonObject{{Account, name}, {Folder, folder}, {File, fileName}});
    });
    RegisterAccountRemovalRecorder(
        [](const QString& name, const QString& file, bool deleteFile, const QString& browserFolder) {
            return std::make_shared<UnfinishedWork>(
                UnfinishedWork::AccountRemoval,
                QJsonObject{{Account, name}, {File, file}, {RemoveFile, deleteFile}, {Folder, browserFolder}});
        });
}
