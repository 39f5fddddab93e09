/*
 * Moves the open master database in stages that can each be rolled back. After the checks and the
 * user's consent the live database is closed, a journal entry is made, and the file is copied,
 * adjusted, tested and recorded. A failure up to that point undoes the copy through PlacedCopy's
 * destructor and reopens the old file. Once the copy is kept, the program opens it and confirms
 * that it is the open one before the old file is deleted.
 */
#include "maintenance/MoveMasterDatabase.h"

#include "base/FileIdentity.h"
#include "base/PathDisplay.h"
#include "base/VbText.h"
#include "maintenance/FileTransfer.h"
#include "maintenance/OpenMasterDB.h"
#include "maintenance/PathText.h"
#include "maintenance/UnfinishedWork.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "storage/basErrorReporting.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QFileInfo>
#include <QJsonObject>
#include <optional>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Points every relative location of the master database at localPath, which held them relative to
// oldFolder, at the same folders relative to newFolder.
void rebaseRelativeLocations(const QString& localPath, const QString& oldFolder, const QString& newFolder) {
    auto db =
        jet::Database::Open(localPath, true, false, QStringLiteral(";PWD=") + QString::fromLatin1(MasterDBPassword));
    // A snapshot is a fixed set of rows, so the updates below do not disturb the walk through
    // them.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Username, Main_File_Location FROM Users"),
                                jet::RecordsetType::Snapshot);
    // One transaction holds all the updates, so an error midway does not commit a mix of old and
    // new locations.
    db->BeginTrans();
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const QString location = rs->Field(QStringLiteral("Main_File_Location")).toText();
        // Absolute locations stay valid wherever the master database lies, so they are skipped.
        if (!IsRelativeLocation(location))
            continue;
        const QString folder = ResolveLocation(location, oldFolder);
        QString rebased = RelativeLocation(newFolder, folder);
        // Where no relative path exists between the two folders, the full folder is stored
        // instead.
        if (rebased.isEmpty())
            rebased = EnsureTrailingSeparator(folder);
        db->Execute(QStringLiteral("UPDATE Users SET Main_File_Location = ? WHERE Username = ?"),
                    {rebased, rs->Field(QStringLiteral("Username"))});
    }
    db->CommitTrans();
    rs->Close();
    db->Close();
}

// Why the master database cannot be moved to newFolder (typed as typed); "" when it can.
QString moveProblem(const QString& typed, const QString& newFolder, const QString& destination) {
    if (Trim(typed).isEmpty())
        return QStringLiteral("You have not entered a folder to move the Master Database to.");
    if (!QFileInfo(newFolder).isDir())
        return QStringLiteral("The folder you have entered does not exist or is not a folder.");
    if (isSameFile(newFolder, OpenMasterDBFolder()))
        return QStringLiteral("The Master Database is already in this folder. Move not necessary.");
    // exists() follows links and reports false for a broken one, so isSymLink is asked as well to
    // catch a name already taken.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
        return QStringLiteral("A file of the Master Database's name already exists in this folder:") + CRLF +
               DisplayPath(destination) + CRLF + QStringLiteral("Please choose another folder.");
    return QString();
}

// Records path in the data file as the master database. 0 done, 1 failed (reported).
qint16 recordMasterDB(const QString& path) {
    QString recorded = path;
    return SetMasterDBLocation(LocMasterDB, recorded, QString(), true);
}

} // namespace

qint16 MoveMasterDatabase(const QString& folder) {
    // Both old paths are taken while the database is still open; they are needed after it is
    // closed, to rebase locations and to reopen the old file on failure.
    const QString livePath = OpenMasterDBPath();
    const QString oldFolder = OpenMasterDBFolder();
    // The slash lets the file name be appended directly: "/srv/new" and a live file "m.mdb" give
    // "/srv/new/m.mdb".
    const QString newFolder = AbsoluteLocalPath(folder) + u'/';
    const QString destination = newFolder + QFileInfo(livePath).fileName();
    const QString problem = moveProblem(folder, newFolder, destination);
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::Exclamation);
        return MasterMoveRefused;
    }
    if (MsgBox(QStringLiteral("The Master Database will be moved from,") + CRLF + CRLF + DisplayPath(livePath) + CRLF +
                   CRLF + QStringLiteral("to the folder,") + CRLF + CRLF + DisplayPath(newFolder) + CRLF + CRLF +
                   QStringLiteral("Are you sure?"),
               mb::YesNo + mb::Question) != mb::Yes)
        return MasterMoveRefused;

    // Closed before the copy, because place() must write the log into the main file and raises
    // when the file is in use.
    CloseMasterDatabase();
    // Declared outside the try block so that the journal entry outlives it and also spans the
    // reopening and the deletion of the old file.
    std::optional<UnfinishedWork> work;
    try {
        work.emplace(UnfinishedWork::MasterMove,
                     QJsonObject{{JournalKey::From, livePath}, {JournalKey::To, destination}});
        // Passing false makes an existing destination an error, which covers a file that appeared
        // there after moveProblem looked.
        PlacedCopy copy = PlacedCopy::place(livePath, destination, false);
        rebaseRelativeLocations(destination, oldFolder, newFolder);
        // The copy is tested after its locations are rewritten and before the data file names it,
        // so a copy that does not open is never recorded.
        if (TestMasterDatabase(destination, QString::fromLatin1(MasterDBPassword)) != 0)
            throw RuntimeError(rterr::PathFileAccessError,
                               QStringLiteral("The moved Master Database does not open: ") + destination);
        if (recordMasterDB(destination) != 0)
            throw RuntimeError(rterr::PathFileAccessError, QStringLiteral("The data file could not be written"));
        copy.keep();
    } catch (const RuntimeError& e) {
        // copy belongs to the try block, so its destructor has already removed the new file by the
        // time this runs.
        ReopenMasterDB(livePath);
        ShowApplicationWarningWithError(QStringLiteral("Error Moving Master DB. Move Aborted"), e, 9997, mb::Critical);
        return MasterMoveFailed;
    }
    ReopenMasterDB(destination);
    // The old file is the only copy until the program has the moved one open.
    if (!isSameFile(OpenMasterDBPath(), destination)) {
        CloseMasterDatabase();
        ReopenMasterDB(livePath);
        // The data file already names the new place, so the old one must be recorded again or the
        // next start would look for a removed file.
        recordMasterDB(livePath);
        // The copy was kept and its object is gone, so nothing removes the file automatically any
        // more.
        jet::Database::Remove(destination);
        MsgBox(QStringLiteral("The Master Database could not be opened at its new place, so it stays where it was:") +
                   CRLF + DisplayPath(livePath),
               mb::Critical);
        return MasterMoveFailed;
    }
    try {
        DeleteDatabaseFile(livePath);
    } catch (const RuntimeError& e) {
        // This only warns: the moved database is open and recorded, so the result is still
        // MasterMoved and the old file remains as a leftover.
        ShowApplicationWarningWithError(
            QStringLiteral("The Master Database was moved, but its old file could not be deleted:") + CRLF +
                DisplayPath(livePath),
            e, 9997, mb::Exclamation);
    }
    MsgBox(QStringLiteral("Master Database moved to:") + CRLF + DisplayPath(destination), mb::Information);
    return MasterMoved;
}
