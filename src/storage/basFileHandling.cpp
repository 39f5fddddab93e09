/*
 * Keeps the small data file that records where the master database and its two backups lie, and
 * holds the path, copy, move and rename helpers around it. ReadDataFile drives the set-up: a
 * missing file leads to CreateMissingDataFile, which adopts the database at the default place or
 * turns to chooseOrCreateMasterDB, and the file is then read back. Low-level steps such as
 * MakeFolder raise RuntimeError, while the calls that return a status catch it, show it and answer
 * with a code or false. No state is held between calls.
 */
#include "storage/basFileHandling.h"

#include "base/DayCount.h"
#include "base/FileIdentity.h"
#include "base/PrivateFiles.h"
#include "base/ProgramFolder.h"
#include "base/RuntimeError.h"
#include "base/VbText.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "storage/basErrorReporting.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Lines after the fiftieth are not looked at, so a key placed further down counts as not given.
constexpr int kDataFileLineLimit = 50;

// Maps an errno value to the program's error numbers, with a general path error for any code not
// listed. The code comes in as a parameter because building the message could itself change errno.
RuntimeError errnoError(int code, const QString& path) {
    const qint32 number = code == ENOENT                      ? rterr::FileNotFound
                          : code == EEXIST                    ? rterr::FileAlreadyExists
                          : (code == EACCES || code == EPERM) ? rterr::PermissionDenied
                                                              : rterr::PathFileAccessError;
    return RuntimeError(number, QString::fromLocal8Bit(std::strerror(code)) + QStringLiteral(": ") + path);
}

// Sets only the values whose key is present, so the caller must fill in its defaults first. When a
// key occurs twice the later line wins, and an empty value such as "MDBNetBULoc=" replaces the
// default with empty text.
void readDataFileLines(QString& master, QString& localBackup, QString& networkBackup) {
    QFile file(toLocalPath(DataFilePath()));
    if (!file.exists())
        throw RuntimeError(rterr::FileNotFound, QStringLiteral("File not found: ") + DataFilePath());
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(rterr::PathFileAccessError, file.errorString());
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    for (int read = 0; read < kDataFileLineLimit && !in.atEnd(); ++read) {
        const QString line = in.readLine();
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        // The key keeps its "=" and is upper-cased, so "MasterDBMainLoc=\a=b.emd" gives the key
        // "MASTERDBMAINLOC=" and the value "\a=b.emd": only the first "=" divides. A blank in
        // front of the "=" stays in the key and prevents a match.
        const QString key = Trim(line.left(equals + 1).toUpper());
        const QString value = Trim(line.mid(equals + 1));
        if (key == QStringLiteral("MASTERDBMAINLOC="))
            master = value;
        else if (key == QStringLiteral("MDBLOCALBULOC="))
            localBackup = value;
        else if (key == QStringLiteral("MDBNETBULOC="))
            networkBackup = value;
    }
}

// The choice between an existing master database file and a new one at the default place, asked until
// the user settles; the path to record, or "" after a reported failure.
QString chooseOrCreateMasterDB(bool firstUse) {
    const QString defaultPath = DefaultMasterDBPath();
    for (;;) {
        // First use skips the question: the answer stands at No, which is the branch that creates
        // a new database.
        int answer = mb::No;
        if (!firstUse)
            answer = MsgBox(
                QStringLiteral("We need to establish the location of the Master Database. On initial installation "
                               "this would have been located at,") +
                    CRLF + CRLF + defaultPath + CRLF + CRLF +
                    QStringLiteral("Select \"Yes\" below if you would like to open a dialog that will allow you to "
                                   "select the location of your Master Database.") +
                    CRLF +
                    QStringLiteral("Alternatively, select \"No\" if you would like to create a new, empty Master "
                                   "Database."),
                mb::YesNoCancel + mb::Question + mb::DefaultButton3);
        if (answer == mb::Yes) {
            const QString path = desktop().openFileName(QStringLiteral("Open"));
            if (path.isEmpty())
                MsgBox(QStringLiteral("You have not selected a valid Master Database.In the following dialogue you "
                                      "will be given the option to select another Database or create a new one."),
                       mb::OKCancel + mb::Exclamation);
            // Only a file that passes this test leaves the loop as the chosen path; anything else
            // brings the question back.
            if (TestMasterDatabase(path, MasterDBPassword) != 0) {
                MsgBox(QStringLiteral("The file you have selected is not a valid Master Database.") + CRLF +
                           QStringLiteral("In the following dialogue you will again be given the option to") + CRLF +
                           QStringLiteral("select another Master Database or create a new one."),
                       mb::Exclamation);
                continue;
            }
            return path;
        }
        if (answer == mb::No) {
            // A database at the default place is moved aside under another name only after a
            // second confirmation. Declining goes back to the first question with the file
            // untouched.
            if (FileExists(defaultPath)) {
                if (MsgBox(QStringLiteral("A Master Database already exists at the default location. Creating a new "
                                          "one will cause the current Master Database to be renamed.") +
                               CRLF + QStringLiteral("Are you sure you want to continue with the action?"),
                           mb::YesNo + mb::Question + mb::DefaultButton2) != mb::Yes)
                    continue;
                RenameOldMasterDB();
            }
            if (!firstUse)
                MsgBox(QStringLiteral("A new Master Database will be created in the default location, therefore") +
                           CRLF + CRLF + defaultPath,
                       mb::Information);
            // The folder has to exist before the database file can be created in it; an existing
            // folder is accepted as it is.
            MakeFolder(DefaultDatabaseFolder());
            if (!CreateMasterDatabase(DefaultDatabaseFolder(), MasterDBFileName, MasterDBPassword)) {
                MsgBox(QStringLiteral("Error creating Tarvik Master Database.") + CRLF +
                           QStringLiteral("It is recommended that you close this software and restart to try and "
                                          "resolve this issue.") +
                           CRLF +
                           QStringLiteral("Also check for any local issues that may be affecting the ability to "
                                          "create files."),
                       mb::Critical);
                // A failed creation ends the loop instead of asking again. The empty path tells
                // CreateMissingDataFile to write no data file.
                return QString();
            }
            return defaultPath;
        }
        // Reached by an answer that is neither Yes nor No, such as Cancel. The loop then starts
        // over, so the dialogue ends only with a path or a failed creation.
        MsgBox(QStringLiteral("In the former dialog box you need to select either Yes or No.") + CRLF +
                   QStringLiteral("The former dialog box will now again be redisplayed. Please read it carefully and "
                                  "reselect."),
               mb::Exclamation);
    }
}

// Copies a file; on failure reports "Error while copying file." and hands back what went wrong.
qint32 copyFileChecked(const QString& source, const QString& destination, RuntimeError& failure) {
    try {
        const QFileInfo from(toLocalPath(source));
        const QFileInfo to(toLocalPath(destination));
        // A folder is refused here along with a missing entry. A link to a file passes, because
        // isFile looks at what the link points to.
        if (!from.isFile())
            throw RuntimeError(rterr::FileNotFound, QStringLiteral("File not found: ") + source);
        // One file under two spellings (another case, a hard link, a bind mount) would be emptied by its own copy.
        if (isSameFile(from.filePath(), to.filePath()))
            throw RuntimeError(rterr::PathFileAccessError,
                               QStringLiteral("The destination is the source file itself: ") + destination);
        QFile in(from.filePath());
        if (!in.open(QIODevice::ReadOnly))
            throw RuntimeError(rterr::PathFileAccessError, in.errorString());
        // Written aside and put in place whole, so a failed copy leaves any earlier destination as it was.
        PrivateSaveFile out(to.filePath());
        if (!out.open())
            throw RuntimeError(rterr::PathFileAccessError, out.errorString());
        // Reading one mebibyte at a time keeps memory use flat for large databases. An empty chunk
        // counts as a failure only when the file also reports an error.
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                throw RuntimeError(rterr::PathFileAccessError, in.errorString());
            if (!out.write(chunk))
                throw RuntimeError(rterr::PathFileAccessError, out.errorString());
        }
        if (!out.commit())
            throw RuntimeError(rterr::PathFileAccessError, out.errorString());
        return 0;
    } catch (const RuntimeError& e) {
        // Handed back as well as shown, so that MoveFile can report the same cause under its own
        // message.
        failure = e;
        ShowApplicationError(QStringLiteral("Error while copying file."), 9997, e, mb::Critical);
        return 3;
    }
}

// Splits a folder into its names from the root down, after making it absolute and folding "." and
// ".." away by text alone, without following links. "/home/a/../b/" becomes "home", "b", and the
// root itself becomes an empty list.
QStringList folderComponents(const QString& folder) {
    const QString absolute = QDir::cleanPath(QFileInfo(toLocalPath(Trim(folder))).absoluteFilePath());
    return absolute.split(u'/', Qt::SkipEmptyParts);
}

} // namespace

// The folder paths built here end in a backslash, and the file paths below rely on it by appending
// the name directly.
QString DataFolder() {
    return programFolder() + QStringLiteral("\\TVKdata\\");
}

QString DataFilePath() {
    return DataFolder() + QStringLiteral("TVKV2.ini");
}

QString FirstUseMarkerPath() {
    return programFolder() + QStringLiteral("\\firstuse.txt");
}

QString DefaultDatabaseFolder() {
    return programFolder() + QStringLiteral("\\databasesV2\\");
}

QString DefaultBackupFolder() {
    return programFolder() + QStringLiteral("\\DBV2Backup\\");
}

QString DefaultMasterDBPath() {
    return DefaultDatabaseFolder() + MasterDBFileName;
}

qint32 ReadDataFile(QString& master, QString& localBackup, QString& networkBackup, bool noCreate) {
    // Set before anything can fail, so the caller finds "!NOTDEFINED!" in all three after an early
    // return and in any value the file does not give.
    master = localBackup = networkBackup = NotDefinedLocation;
    try {
        if (!FileExists(DataFilePath())) {
            if (noCreate)
                return 0;
            if (FileExists(FirstUseMarkerPath())) {
                MsgBox(QStringLiteral("Initialising Tarvik for first time use."), mb::Information);
                // The marker goes only after the data file was written. A first-time set-up that
                // failed is therefore treated as a first use again at the next start.
                if (CreateMissingDataFile(true))
                    QFile::remove(toLocalPath(FirstUseMarkerPath()));
            } else {
                CreateMissingDataFile(false);
            }
            // The dialogues above can end the program; reading on would then report an error about
            // a file nobody is waiting for.
            if (desktop().programEnded())
                return 1;
        }
        // Also runs after a set-up that returned false. If there is still no file, this call
        // raises "File not found" and the result is 1.
        readDataFileLines(master, localBackup, networkBackup);
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Reading from .ini file!"), 9997, e, mb::Critical);
        return 1;
    }
}

qint32 WriteDataFile(const QString& master, const QString& localBackup, const QString& networkBackup) {
    try {
        // The file holds one value per line. A location containing a line break would spill into a
        // line of its own, which the reader could take for another key. The check comes before the
        // folder or file is touched.
        for (const QString& value : {master, localBackup, networkBackup})
            if (value.contains(u'\r') || value.contains(u'\n'))
                throw RuntimeError(rterr::InvalidProcedureCall,
                                   QStringLiteral("A location may not contain a line break: ") + value);
        MakeFolder(DataFolder());
        // The text is written aside and takes the file's name only at the commit, so a failed
        // write leaves the earlier data file in place.
        PrivateSaveFile file(toLocalPath(DataFilePath()));
        if (!file.open())
            throw RuntimeError(rterr::PathFileAccessError, file.errorString());
        // All three lines are rewritten on every call, so a caller changing one location must pass
        // the other two as they stand. The reader ignores the case of the keys.
        const QString text = QStringLiteral("MasterDBMainLoc=") + master + CRLF + QStringLiteral("MDBLocalBULoc=") +
                             localBackup + CRLF + QStringLiteral("MDBNetBULoc=") + networkBackup + CRLF;
        const QByteArray bytes = text.toUtf8();
        if (!file.write(bytes) || !file.commit())
            throw RuntimeError(rterr::PathFileAccessError, file.errorString());
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Writing to .ini file!"), 9997, e, mb::Critical);
        return 1;
    }
}

// Works in two stages: first it offers the database at the default place, then it falls back to
// chooseOrCreateMasterDB. With firstUse the questions and success notices are left out, but
// failures are still shown.
bool CreateMissingDataFile(bool firstUse) {
    try {
        const QString defaultPath = DefaultMasterDBPath();
        if (!firstUse)
            MsgBox(QStringLiteral("The required Tarvik data file which should be located at,") + CRLF + CRLF +
                       DataFilePath() + CRLF + CRLF + QStringLiteral("cannot be found. A new one will now be created."),
                   mb::Critical);
        if (FileExists(defaultPath)) {
            // Stays at Yes on first use, where the box only informs. Otherwise a No falls through
            // to the general dialogue below.
            int answer = mb::Yes;
            if (firstUse)
                MsgBox(QStringLiteral("A Master Database was already found at the default location and will be set "
                                      "as the Master DB in use."),
                       mb::Information);
            else
                answer = MsgBox(QStringLiteral("A Master Database has been found at the default location,") + CRLF +
                                    CRLF + defaultPath + CRLF + CRLF +
                                    QStringLiteral("Do you want to use this as your Master Database?"),
                                mb::YesNo + mb::Question);
            if (answer == mb::Yes) {
                QString folder = DefaultDatabaseFolder();
                // Recording the location through this call is what is expected to produce the data
                // file on this path, so a result other than 0 means the set-up failed.
                if (SetMasterDBLocation(LocMasterDB, folder, MasterDBFileName, false) != 0) {
                    ShowApplicationWarningWithError(
                        QStringLiteral("There has been a problem creating a new data file. This will cause problems "
                                       "in the running of the sofware.") +
                            CRLF +
                            QStringLiteral("It is suggested that you now close the program and attempt to address the "
                                           "problem and then restart."),
                        RuntimeError(), 9997, mb::Critical);
                    return false;
                }
                if (!firstUse)
                    MsgBox(QStringLiteral("New Data file has been created!"), mb::Information);
                return true;
            }
        }
        const QString path = chooseOrCreateMasterDB(firstUse);
        if (path.isEmpty())
            return false;
        // Only the master location is known at this point; both backup locations are stored as
        // "!NOTDEFINED!", the same text ReadDataFile uses for a value not given.
        if (WriteDataFile(path, NotDefinedLocation, NotDefinedLocation) != 0) {
            MsgBox(QStringLiteral("Error creating Tarvik Data file.") + CRLF +
                       QStringLiteral("It is recommended that you close this software and restart to try and resolve "
                                      "this issue.") +
                       CRLF +
                       QStringLiteral("Also check for any local issues that may be affecting the ability to create a "
                                      "file."),
                   mb::Critical);
            return false;
        }
        if (!firstUse)
            MsgBox(QStringLiteral("A new Tarvik data file has been created."), mb::Information);
        return true;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Handling Missing ini data file!"), 9997, e, mb::Critical);
        return false;
    }
}

bool FileExists(const QString& path) {
    if (Trim(path).isEmpty())
        return false;
    const QFileInfo info(toLocalPath(path));
    // exists() follows links and is false for one whose target is gone. Such a link still occupies
    // the name, so it is counted too; otherwise MakeUniqueFileName could offer a name that is
    // taken.
    return info.exists() || info.isSymLink();
}

// The trailing backslash is dropped before the test. For "\" nothing would be left, so the
// unstripped path is used in that case.
bool FolderExists(const QString& path) {
    const QString stripped = StripTrailingBackslash(path);
    // The root alone is the drive itself.
    const QString local = toLocalPath(stripped.isEmpty() ? Trim(path) : stripped);
    if (local == QStringLiteral("/"))
        return DriveExists(local);
    return !local.isEmpty() && QFileInfo(local).isDir();
}

bool DriveExists(const QString& drive) {
    return toLocalPath(drive) == QStringLiteral("/");
}

// Removes one backslash at most, after trimming: "\a\b\" becomes "\a\b", while "\a\\" keeps one at
// its end.
QString StripTrailingBackslash(const QString& path) {
    QString trimmed = Trim(path);
    if (trimmed.endsWith(u'\\'))
        trimmed.chop(1);
    return trimmed;
}

// Does not trim, and turns empty text into "\", which names the root. Callers that may hold an
// empty path have to test for it first.
QString AddTrailingBackslash(const QString& path) {
    return path.endsWith(u'\\') ? path : path + u'\\';
}

QString AddTrailingBackslash(QString& path, bool inPlace) {
    const QString result = AddTrailingBackslash(std::as_const(path));
    if (inPlace)
        path = result;
    return result;
}

bool IsJetDatabaseFile(const QString& path, const QString& password) {
    try {
        jet::Database::Open(toLocalPath(path), true, false, QStringLiteral(";PWD=") + password)->Close();
        return true;
    } catch (const RuntimeError& e) {
        // Only the engine's verdict on the format gives false. An open that fails with another
        // error number says nothing against the file being a database, so the answer remains true.
        return e.number() != jet::err::UnrecognizedFormat;
    }
}

// The name is only looked up, not reserved, so it can be taken before the caller uses it.
// RenameOldMasterDB and CreateUserDatabase put their files in place with RenameFileNoReplace,
// which then fails instead of overwriting.
QString MakeUniqueFileName(const QString& folder, const QString& fileName, int maxTries) {
    const QString dir = AddTrailingBackslash(folder);
    if (!FileExists(dir + fileName))
        return fileName;
    // The last dot divides the name: "a.b.emd" gives "a.b-001.emd", and a name without a dot gets
    // the number at its end.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    // The number is formatted apart from the file name, so a "%1" inside the name is left alone.
    // Numbers are padded to three digits, and from 1000 on they simply grow longer.
    const auto candidate = [&](int n) { return base + QStringLiteral("-%1").arg(n, 3, 10, QChar(u'0')) + extension; };
    for (int n = 1; n <= maxTries; ++n)
        if (!FileExists(dir + candidate(n)))
            return candidate(n);
    return candidate(1);
}

bool RenameOldMasterDB() {
    try {
        const QString name = MasterDBFileName;
        const qsizetype dot = name.lastIndexOf(u'.');
        // The stamp goes in front of the extension: "TVKV2MasterDB.emd" becomes
        // "TVKV2MasterDB-OldOn", then the stamp, then ".emd". MakeUniqueFileName adds a number if
        // that name is taken too.
        QString newName =
            name.left(dot) + QStringLiteral("-OldOn") + dateStamp(QDateTime::currentDateTime()) + name.mid(dot);
        newName = MakeUniqueFileName(DefaultDatabaseFolder(), newName, 999);
        // Renamed alone, the file would lose the commits its log holds, and the log would meet a new file later.
        jet::Database::WriteLogIntoFile(toLocalPath(DefaultMasterDBPath()));
        RenameFileNoReplace(DefaultMasterDBPath(), DefaultDatabaseFolder() + newName);
        MsgBox(QStringLiteral("The old Master Database has been renamed to,") + CRLF + DefaultDatabaseFolder() +
                   newName,
               mb::Information);
        return true;
    } catch (const RuntimeError& e) {
        ShowApplicationWarningWithError(QStringLiteral("Error renaming old Master Database File"), e, 9997,
                                        mb::Critical);
        return false;
    }
}

// Turns the exception of MakeFolder into a message and a false result, for callers that do not
// handle RuntimeError.
bool EnsureDataFolder() {
    try {
        MakeFolder(DataFolder());
        return true;
    } catch (const RuntimeError& e) {
        ShowApplicationWarningWithError(QStringLiteral("Error Creating Data Directory."), e, 9997, mb::Critical);
        return false;
    }
}

// The error details are dropped here because copyFileChecked has already shown them.
qint32 CopyFileChecked(const QString& source, const QString& destination) {
    RuntimeError failure;
    return copyFileChecked(source, destination, failure);
}

// A copy followed by a delete, so it also works between file systems, where a plain rename would
// fail.
qint32 MoveFile(const QString& source, const QString& destination) {
    RuntimeError failure;
    if (copyFileChecked(source, destination, failure) != 0) {
        ShowApplicationError(QStringLiteral("Error while moving file."), 9997, failure, mb::Critical);
        return 3;
    }
    QFile original(toLocalPath(source));
    // The source goes only once the copy is complete. If the delete fails the result is 3 although
    // the destination is whole, and both files exist.
    if (!original.remove()) {
        ShowApplicationError(QStringLiteral("Error while moving file."), 9997,
                             RuntimeError(rterr::PathFileAccessError, original.errorString()), mb::Critical);
        return 3;
    }
    return 0;
}

QString GetRelativePath(const QString& fromFolder, const QString& toFolder) {
    if (Trim(fromFolder).isEmpty() || Trim(toFolder).isEmpty())
        return QString();
    const QStringList from = folderComponents(fromFolder);
    const QStringList to = folderComponents(toFolder);
    qsizetype common = 0;
    // Counts the leading names both folders share, comparing case exactly. From "\p\databasesV2"
    // to "\p\DBV2Backup" one name is shared, which leaves one step up and one down:
    // "..\DBV2Backup".
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    QStringList steps;
    for (qsizetype i = common; i < from.size(); ++i)
        steps.append(QStringLiteral(".."));
    // With no step up, the path starts at the folder itself. A subfolder B thus becomes ".\B" and
    // the same folder ".".
    if (steps.isEmpty())
        steps.append(QStringLiteral("."));
    steps.append(to.mid(common));
    return steps.join(u'\\');
}

// Text without a zero character comes back whole; text that starts with one comes back empty.
QString TrimAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void MakeFolder(const QString& path) {
    if (!makePrivateFolder(toLocalPath(path)))
        throw RuntimeError(rterr::PathFileAccessError, QStringLiteral("Cannot create the folder ") + path);
}

void RenameFileNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(toLocalPath(from));
    const QByteArray target = QFile::encodeName(toLocalPath(to));
    // The kernel checks the target and renames in one step, so no other process can slip a file in
    // between, as it could between a FileExists test and an ordinary rename.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    // Only these two codes mean the call or its flag is not supported. An existing target or a
    // refused permission is a real answer and is raised, not retried.
    if (errno != EINVAL && errno != ENOSYS)
        throw errnoError(errno, from);
    // File systems without the no-replace rename: a hard link fails on an existing name just the same.
    if (::link(source.constData(), target.constData()) != 0)
        throw errnoError(errno, from);
    // Until this succeeds the file has both names. If it fails, the error is raised with the new
    // name already in place and the old one still there.
    if (::unlink(source.constData()) != 0)
        throw errnoError(errno, from);
}
