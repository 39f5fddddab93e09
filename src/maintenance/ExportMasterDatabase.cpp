/*
 * Exports the open master database and the user databases that can be reached into a new folder,
 * then changes the copied Users table to point at the copies. The live database is closed before
 * copying and opened again after success, after the user declines, or after a RuntimeError.
 * Everything is built in a folder with a temporary name, which is renamed as the last step, so a
 * folder with the final name holds a whole export. A declined question travels as an ExportAborted
 * exception to the main function.
 */
#include "maintenance/ExportMasterDatabase.h"

#include "base/ProgramFolder.h"
#include "base/RuntimeError.h"
#include "base/VbText.h"
#include "maintenance/FileTransfer.h"
#include "maintenance/OpenMasterDB.h"
#include "maintenance/PathText.h"
#include "maintenance/UnfinishedWork.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "storage/basErrorReporting.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <optional>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString WarningTitle = QStringLiteral("TVK - Master Database Export Warning!");
constexpr qint32 kListFailed = 9996;
constexpr qsizetype kNamesPerPage = 10;

// The user declined to go on.
struct ExportAborted {};

// Whatever answer is not Yes throws, so the code after a call runs only with the user's consent.
void askOrAbort(const QString& prompt, int style, const QString& title = QString()) {
    if (MsgBox(prompt, style, title) != mb::Yes)
        throw ExportAborted();
}

QString namesLines(const QStringList& names) {
    QString text;
    for (const QString& name : names)
        text += name + CRLF;
    return text;
}

// Shows the names ten at a time while the user asks for more.
void pageNames(const QStringList& names) {
    const qsizetype total = names.size();
    // An upper bound, as a page with fewer than ten names ends the loop early. For 15 names 2.5
    // rounds to 2, giving pages of 10 and 5; for 25 names 3.5 rounds to 4, but the third page
    // holds 5 and is the last.
    const qint64 pages = RoundHalfEven(total / 10.0 + 1);
    for (qint64 page = 0; page < pages; ++page) {
        const QStringList onPage = names.mid(page * kNamesPerPage, kNamesPerPage);
        const QString text =
            QStringLiteral("The following usernames are") + Str(onPage.size()) + QStringLiteral(" of") + Str(total) +
            QStringLiteral(" usernames from the Master Database") +
            QStringLiteral(" whose User Database cannot be accessed,") + CRLF + CRLF + namesLines(onPage) + CRLF;
        if (onPage.size() < kNamesPerPage) {
            MsgBox(text + QStringLiteral("Press OK to continue?"), mb::OKOnly + mb::Information);
            return;
        }
        if (MsgBox(text + QStringLiteral("Do you wish to see the next 10?"), mb::YesNo + mb::Question) != mb::Yes)
            return;
    }
}

// Asks whether the export may go on without the accounts whose files cannot be reached.
void confirmLeavingOut(const QList<BackupFileEntry>& list) {
    QStringList names;
    // Entry 0 is the master database itself, so the accounts start at 1.
    for (qsizetype i = 1; i < list.size(); ++i)
        if (!list[i].Accessible)
            names.append(list[i].Username);
    if (names.isEmpty())
        return;
    const QString leftOut =
        QStringLiteral("These will not be able to be included and will be removed from the Exported Master Database.");
    // Up to ten names fit into the question itself. With more, the user first hears the number and
    // may page through the names, then is asked whether to go on.
    if (names.size() <= kNamesPerPage) {
        askOrAbort(
            QStringLiteral("Warning:Some of this Master Database's, User Databases are currently inaccessible.") +
                CRLF + leftOut + CRLF + CRLF + QStringLiteral("The effected Usernames are as follows:") + CRLF +
                namesLines(names) + CRLF + QStringLiteral("Do you still wish to continue with Export?"),
            mb::YesNo + mb::Exclamation, WarningTitle);
        return;
    }
    const int answer =
        MsgBox(QStringLiteral("Warning: There are ") + Str(names.size()) +
                   QStringLiteral(" User Databases that cannot be accessed in this Master Database") + CRLF + leftOut +
                   CRLF + CRLF + QStringLiteral("Do you wish to see a list of affected usernames?") + CRLF,
               mb::YesNoCancel + mb::Question, WarningTitle);
    // Cancel ends the export at once, while No only skips the list and goes on to the last
    // question.
    if (answer == mb::Cancel)
        throw ExportAborted();
    if (answer == mb::Yes)
        pageNames(names);
    askOrAbort(QStringLiteral("Do you still wish to continue with Export?") + CRLF +
                   QStringLiteral("The previously listed Usernames will not be included in Exported Master Database"),
               mb::YesNo + mb::Exclamation, WarningTitle);
}

// The name a user database gets in the export: its own, unless an earlier account's copy took it (letter
// case aside), then with "-001", "-002" ... before its extension.
QString copyNameIn(const QString& fileName, QSet<QString>& taken) {
    const QString own = SplitAtLastSeparator(fileName).fileName;
    QString name = own;
    // The set holds lower-case names, as Windows treats names that differ only in case as one
    // file. After "Data.mdb", a "data.mdb" becomes "data-001.mdb" and the next one "data-002.mdb".
    // Each try starts from own, so suffixes do not pile up.
    for (int n = 1; taken.contains(name.toLower()); ++n) {
        const qsizetype dot = own.lastIndexOf(u'.');
        const QString suffix = QStringLiteral("-%1").arg(n, 3, 10, QChar(u'0'));
        name = dot < 0 ? own + suffix : own.left(dot) + suffix + own.mid(dot);
    }
    taken.insert(name.toLower());
    return name;
}

} // namespace

// Returns one of the Export codes. destFolder comes back with a trailing separator. step says how
// far the work got: it is shown after an error, and a value above 0 means that the live database
// may be closed.
qint16 ExportMasterDatabase(QString& destFolder, QString& folderName) {
    qint32 step = 0;
    // Both paths are read while the master database is open; they are needed to open it again and
    // to resolve the user databases' locations.
    const QString livePath = OpenMasterDBPath();
    const QString liveFolder = OpenMasterDBFolder();
    QString building; // the export folder while it is being built
    std::optional<UnfinishedWork> work;
    try {
        if (GetUsersRecordCount() == 0 &&
            MsgBox(QStringLiteral("This Master Database is Empty! Do you still want to continue with the Backup?"),
                   mb::YesNo + mb::Question) != mb::Yes)
            return ExportEmptyDeclined;
        destFolder = EnsureTrailingSeparator(destFolder);
        if (!FolderExists(destFolder))
            return ExportNoDestination;
        const QList<BackupFileEntry> list = BuildBackupFileList();
        if (!list[0].Accessible)
            throw RuntimeError(kListFailed, QStringLiteral("The list of database files could not be built"));

        // Set before the close, so that an error from the close itself also leads to the database
        // being opened again.
        step = 1;
        CloseMasterDatabase();
        confirmLeavingOut(list);

        step = 2;
        // Built under a name that says it is unfinished, and given its own name only once all of it is written.
        const QString exportFolder = toLocalPath(destFolder + folderName);
        if (FileExists(exportFolder))
            throw RuntimeError(rterr::FileAlreadyExists, QStringLiteral("File already exists: ") + exportFolder);
        building =
            exportFolder + QStringLiteral(".unfinished-") + QString::number(QRandomGenerator::system()->generate(), 36);
        // Names the folder before it is created, so the folder never exists without this entry.
        work.emplace(UnfinishedWork::Backup, QJsonObject{{JournalKey::Folder, building}});
        const QString databasesFolder = building + u'/' + QString::fromLatin1(ExportDatabasesFolder) + u'/';
        CreateNewFolder(building);
        CreateNewFolder(databasesFolder);

        step = 3;
        const QString copiedMaster = building + u'/' + list[0].FileName;
        PlacedCopy::place(livePath, copiedMaster, false).keep();

        step = 4;
        // Runs parallel to list, so step 6 finds the name of each copy by the same index. The
        // places of the master and of accounts left out stay empty.
        QStringList copyNames(list.size());
        QSet<QString> taken;
        for (qsizetype i = 1; i < list.size(); ++i) {
            if (!list[i].Accessible)
                continue;
            copyNames[i] = copyNameIn(list[i].FileName, taken);
            PlacedCopy::place(ResolveLocation(list[i].FileLocation, liveFolder) + list[i].FileName,
                              databasesFolder + copyNames[i], false)
                .keep();
        }

        step = 5;
        auto copy = jet::Database::Open(toLocalPath(copiedMaster), true, false,
                                        QStringLiteral(";PWD=") + QString::fromLatin1(MasterDBPassword));

        step = 6;
        // A location relative to the master database's folder, so the export can be moved as a
        // whole.
        const QString copiedLocation = QStringLiteral(".\\") + QString::fromLatin1(ExportDatabasesFolder) + u'\\';
        // The deletions and new locations are committed together, once every account has been gone
        // through.
        copy->BeginTrans();
        for (qsizetype i = 1; i < list.size(); ++i) {
            if (!list[i].Accessible) {
                copy->Execute(QStringLiteral("DELETE FROM Users WHERE Username = ?"), {list[i].Username});
                continue;
            }
            // Execute gives the number of rows changed. An account that matches no row brings a
            // message, but the export goes on.
            if (copy->Execute(QStringLiteral("UPDATE Users SET Main_File_Location = ?, Main_File_Name = ? "
                                             "WHERE Username = ?"),
                              {copiedLocation, copyNames[i], list[i].Username}) == 0)
                MsgBox(QStringLiteral("Error Updating exported DB's with new userDBlocations!"), mb::OKOnly);
        }
        copy->CommitTrans();

        step = 7;
        // The copy must be closed before the rename, since Windows does not rename a folder while
        // a file in it is open.
        copy->Close();
        // The final name was free in step 2 but may have been taken since; the rename then fails
        // instead of replacing what is there.
        RenameFileNoReplace(building, exportFolder);
        // An error after this point, such as one from opening the live database again, finds no
        // unfinished folder to remove.
        building.clear();

        step = 9;
        ReopenMasterDB(livePath);
        return ExportDone;
    } catch (const ExportAborted&) {
        // Only confirmLeavingOut throws this, in step 1, so no folder has been made yet and
        // opening the database again is enough.
        ReopenMasterDB(livePath);
        MsgBox(QStringLiteral("Export Aborted!"), mb::Information);
        return ExportFailed;
    } catch (const RuntimeError& e) {
        // copy was declared inside the try block and is gone by now, so it no longer refers to the
        // file in the folder being removed.
        if (!building.isEmpty())
            QDir(building).removeRecursively();
        // At step 0 the live database was never closed, so there is nothing to open again.
        if (step > 0)
            ReopenMasterDB(livePath);
        ShowApplicationWarningWithError(QStringLiteral("Error Exporting Master DB. Export Aborted"), e, 9997,
                                        mb::Critical);
        MsgBox(QStringLiteral("Errored at:") + Str(step), mb::OKOnly);
        return ExportFailed;
    }
}
