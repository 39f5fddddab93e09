/*
 * Opens the master database and reads and writes its Users table and its single preferences row.
 * At start-up the recorded path comes from the data file; when that database cannot be opened, a
 * dialogue lets the user create one, choose one or leave, and the preferences are loaded
 * afterwards. The open database, one Users record set and the cached locations are shared globals,
 * so the row functions need a successful OpenMasterDatabase first, and their searches move the
 * record set's current row. These functions catch RuntimeError, report it and answer with a code,
 * false or whatever they had gathered.
 */
#include "storage/modMasterDBDataAccess.h"

#include "base/ProgramFolder.h"
#include "base/RuntimeError.h"
#include "base/VbText.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/JetError.h"
#include "storage/MappedColumns.h"
#include "storage/basErrorReporting.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"

#include <QComboBox>
#include <QFileInfo>

// Both stay null until openMasterDB succeeds and after releaseMasterDB. gRsUsers is opened from
// gMasterDB, so it has to be closed and dropped first.
std::unique_ptr<jet::Database> gMasterDB;
std::unique_ptr<jet::Recordset> gRsUsers;
// The three entries of the data file, in the order it is read and written; entry 0 is the full
// path of the master database. An empty entry counts as not yet loaded.
std::array<QString, 3> gLocationCache;
GlobalPrefsRecord gGlobalPrefs;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Numbers the routines here raise for themselves.
constexpr qint32 kDataFileProblem = 5010;
// Serves both for an unreadable data file and for a location code out of range in
// SetMasterDBLocation.
constexpr qint32 kLocationUnreadable = 32000;

// Returns a reference, so that SetUnloadAuxiliaryForms can assign the function and chooseMasterDB
// can call it. It is empty until then, hence the test before the call.
std::function<void()>& unloadAuxiliaryForms() {
    static std::function<void()> unload;
    return unload;
}

RuntimeError appError(qint32 number) {
    return RuntimeError(number, QStringLiteral("Application-defined or object-defined error"));
}

// Turns a missing database into a RuntimeError, which the callers' catch blocks report, instead of
// a null pointer being followed.
jet::Database& masterDB() {
    if (!gMasterDB)
        throw RuntimeError(91, QStringLiteral("The master database is not open"));
    return *gMasterDB;
}

jet::Recordset& users() {
    if (!gRsUsers)
        throw RuntimeError(91, QStringLiteral("The master database is not open"));
    return *gRsUsers;
}

// Abandons an unfinished AddNew or Edit after a failure, so the record set stays usable.
void cancelEdit(jet::Recordset* rs) noexcept {
    // This runs inside catch blocks, so a second failure is swallowed to leave the first one to be
    // reported. rs may be null, because opening the record set may be the very thing that failed.
    try {
        if (rs && rs->GetEditMode() != jet::EditMode::None)
            rs->CancelUpdate();
    } catch (const RuntimeError&) {
    }
}

// Closing releases the file; it raises nothing.
void releaseMasterDB() noexcept {
    if (gRsUsers)
        gRsUsers->Close();
    gRsUsers.reset();
    if (gMasterDB)
        gMasterDB->Close();
    gMasterDB.reset();
}

// Moves rs to the row of that account name (matched without regard to case); false when there is none.
bool findUser(jet::Recordset& rs, const QString& name) {
    // The search leaves rs on the found row, and that is the row a following Edit, Delete or
    // readColumns works on.
    rs.FindFirst(QStringLiteral("Username"), name);
    return !rs.NoMatch();
}

// Gives -1 when the path holds neither kind of separator, so that adding 1 yields the start of the
// text.
qsizetype lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

// ---- Start-up dialogue ----

enum class OpenStep { Open, NotFound, RecordDefault, Choose };

// Its result is not needed: a failure has been reported, and opening the file then fails as well.
void createDefaultMasterDB() {
    // The folder is made first because the new file has to be created inside it.
    MakeFolder(DefaultDatabaseFolder());
    CreateMasterDatabase(DefaultDatabaseFolder(), MasterDBFileName, MasterDBPassword);
}

OpenStep askCreateOrChoose() {
    // The second button, No, is the default, so pressing Enter without reading does not build a
    // new database.
    if (MsgBox(QStringLiteral("Cannot find Master Database. Do you want to create a new one?") + CRLF +
                   QStringLiteral("If you select No, you will be able to select one from a chosen location."),
               mb::YesNo + mb::Exclamation + mb::DefaultButton2) != mb::Yes) {
        MsgBox(QStringLiteral("In the next screen you will be prompted to select a Master Database file to use."),
               mb::Information);
        return OpenStep::Choose;
    }
    if (FileExists(DefaultMasterDBPath())) {
        if (MsgBox(QStringLiteral("A Master Database has been found at the default location,") + CRLF + CRLF +
                       DefaultMasterDBPath() + CRLF + CRLF +
                       QStringLiteral("Do you want to use this as your Master Database (Select Yes), or would you "
                                      "rather create a new empty Master Database replacing the one that was found "
                                      "(Select No)?"),
                   mb::YesNo + mb::Question) == mb::Yes)
            return OpenStep::RecordDefault;
        // The found file has to be dealt with before the build, which makes a file of the same
        // name in the same folder.
        RenameOldMasterDB();
        MsgBox(QStringLiteral("The Master Database will now be built in the default location!"), mb::Information);
        createDefaultMasterDB();
        return OpenStep::RecordDefault;
    }
    MsgBox(QStringLiteral("The Master Database will be built in the default location!"), mb::Information);
    createDefaultMasterDB();
    return OpenStep::RecordDefault;
}

// The file the user picks, once it proves to be a master database; "" when the user gave up and the
// program has ended.
QString chooseMasterDB(const QString& password) {
    // Goes round until a picked file passes TestMasterDatabase or the user cancels. An empty path
    // from the file dialogue leads to the same question as an unusable file.
    for (;;) {
        const QString path = desktop().openFileName(QStringLiteral("Select a Master Database to use"));
        if (!path.isEmpty() && TestMasterDatabase(path, password) == 0) {
            // A copy is passed because SetMasterDBLocation takes its folder by reference and may
            // change it. The whole path goes in as the folder, with no file name. When recording
            // fails, the user is told and the picked file is still used for this run.
            QString recorded = path;
            if (SetMasterDBLocation(LocMasterDB, recorded, QString(), true) != 0)
                MsgBox(QStringLiteral("Error 384309!"), mb::Critical);
            return path;
        }
        if (MsgBox(QStringLiteral("You have not selected a valid Master Database. Select OK to select another "
                                  "Master Database") +
                       CRLF + QStringLiteral("or select Cancel to exit Tarvik."),
                   mb::OKCancel + mb::Information) != mb::OK) {
            if (unloadAuxiliaryForms())
                unloadAuxiliaryForms()();
            // Control comes back after endProgram, so the empty path is what tells
            // OpenMasterDatabase to stop.
            desktop().endProgram();
            return QString();
        }
    }
}

// An earlier database is let go first, so a retry does not hold two at once. When the Users table
// cannot be opened, gMasterDB is already set; the catch block in OpenMasterDatabase then releases
// it.
void openMasterDB(const QString& path, const QString& password) {
    releaseMasterDB();
    gMasterDB = jet::Database::Open(toLocalPath(path), true, false, QStringLiteral(";PWD=") + password);
    gRsUsers = gMasterDB->OpenRecordset(QStringLiteral("Users"));
    // As in DAO, the record count is only certain once the last row has been visited, and the
    // functions below rely on it. An empty table has no last row to go to.
    if (gRsUsers->RecordCount() > 0)
        gRsUsers->MoveLast();
}

// The engine error that decides what the start-up does. A file the engine cannot use as a master database
// (another program's file, a wrong password, a damaged file, one without a Users table, one that cannot be
// written) lets the user choose another rather than stopping the program at every start.
qint32 openFailure(const RuntimeError& e) {
    // Errors raised by this program keep their own number, so appError(5010) reaches the
    // kDataFileProblem case, and so does the engine's in-use error. Any other engine error, a
    // wrong password for instance, is folded into UnrecognizedFormat.
    if (!dynamic_cast<const jet::Error*>(&e) || e.number() == jet::err::InUseExclusively)
        return e.number();
    return jet::err::UnrecognizedFormat;
}

// A folder is refused as well as a missing file. The empty path is ruled out before it is
// converted.
bool isNormalFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(toLocalPath(path)).isFile();
}

// ---- Users rows ----

using UserColumn = MappedColumn<UserAccountRecord>;

// The order matters: UpdatableUserColumns below cuts this table by position, so a column added or
// moved here means new numbers there. The first row is written out by hand because the column name
// and the member name differ in case.
const UserColumn UserColumns[] = {
    {"Username", &UserAccountRecord::USERNAME},
    MAPPED_COLUMN(UserAccountRecord, Real_Username),
    MAPPED_COLUMN(UserAccountRecord, Date_Last_Opened),
    MAPPED_COLUMN(UserAccountRecord, Main_File_Location),
    MAPPED_COLUMN(UserAccountRecord, Main_File_Name),
    MAPPED_COLUMN(UserAccountRecord, Backup_Location),
    MAPPED_COLUMN(UserAccountRecord, Backup_Name),
    MAPPED_COLUMN(UserAccountRecord, File_Size),
    MAPPED_COLUMN(UserAccountRecord, Comments),
    MAPPED_COLUMN(UserAccountRecord, Date_Created_or_Imported),
    MAPPED_COLUMN(UserAccountRecord, Imported),
    MAPPED_COLUMN(UserAccountRecord, Raw_Password),
    MAPPED_COLUMN(UserAccountRecord, Password_On_Startup),
    MAPPED_COLUMN(UserAccountRecord, Spare1),
    MAPPED_COLUMN(UserAccountRecord, Spare2),
    MAPPED_COLUMN(UserAccountRecord, Spare3),
    MAPPED_COLUMN(UserAccountRecord, Spare4),
};

// The full table serves InsertUserRow and GetUserRow. The slices below skip positions 10 to 12:
// Imported is written only when a row is inserted, and the two password columns are changed
// through SetStoredPassword.
const std::span<const UserColumn> AllUserColumns(UserColumns);
// Username to Date_Created_or_Imported, and the spares: the columns an update writes when they are set.
const std::span<const UserColumn> UpdatableUserColumns[] = {AllUserColumns.subspan(0, 10), AllUserColumns.subspan(13)};

// Writes only what the caller filled in: text that is not empty, numbers and dates that are not zero.
void writeSetColumns(jet::Recordset& rs, const UserAccountRecord& r) {
    // Each member is compared with the default value of its own type. A record with just
    // Main_File_Location and Main_File_Name filled in therefore changes two columns. The price is
    // that an update cannot set a column back to empty text or zero.
    const auto isSet = [&r](auto member) { return r.*member != std::remove_cvref_t<decltype(r.*member)>{}; };
    for (const auto columns : UpdatableUserColumns)
        for (const UserColumn& column : columns)
            if (std::visit(isSet, column.member))
                writeColumn(rs, column, r);
}

// ---- Installation-wide preferences ----

constexpr qint32 kHelpAtStartupBit = 1;
// Both flags are packed into the COMBI_VARIOUS_1 column: 3 means both are on, 2 only this one, 0
// neither.
constexpr qint32 kHelpOnEmptyAccountBit = 2;

// The single preferences row, or nullptr after reporting that the table does not hold exactly one.
std::unique_ptr<jet::Recordset> openGlobalPrefsRow() {
    // Raises when no database is open, so the callers keep this call inside their try blocks. A
    // null result has already been reported, and they return their failure code without a second
    // message.
    auto rs = masterDB().OpenRecordset(QStringLiteral("GlobalPrefsAndSettings"));
    if (rs->RecordCount() != 1) {
        ShowApplicationError(QStringLiteral("Error With Global Prefs DB!"), 3010, appError(3010), mb::Critical);
        return nullptr;
    }
    rs->MoveFirst();
    return rs;
}

} // namespace

// Has to be called before the start-up dialogue can run, otherwise cancelling there ends the
// program without unloading those forms.
void SetUnloadAuxiliaryForms(std::function<void()> unload) {
    unloadAuxiliaryForms() = std::move(unload);
}

// Every step reports its own failures, so nothing is left here to catch.
void OpenMasterDBAndLoadGlobalPrefs() {
    // The first call loads the location cache and ends the program when the data file cannot be
    // read. Since endProgram returns, this has to be checked before going on. The second call
    // reads the file again only if an entry is still empty.
    const QString folder = GetMasterDBLocation(LocMasterDB, PartFolder, false);
    if (desktop().programEnded())
        return;
    const QString fileName = GetMasterDBLocation(LocMasterDB, PartFileName, false);
    OpenMasterDatabase(folder, fileName, MasterDBPassword);
    // When the user leaves through the dialogue there is no open database, and reading the
    // preferences would only add another error message.
    if (desktop().programEnded())
        return;
    // Also reached with no database open, after a default location that could not be recorded; the
    // reading then fails and is reported here.
    if (GetGlobalPrefs(gGlobalPrefs) != 0)
        MsgBox(QStringLiteral("Error Obtaining Global Preferences!"), mb::Critical);
}

// Works as a small state machine. A missing file goes NotFound, then RecordDefault if the user has
// one built, then Open, which returns on success. An error in any step lands in the catch block,
// where each case either sets the next step to Choose or returns; without one of these the failed
// step would be repeated forever.
void OpenMasterDatabase(const QString& folder, const QString& fileName, const QString& password) {
    QString path = folder + fileName;
    OpenStep step = isNormalFile(path) ? OpenStep::Open : OpenStep::NotFound;
    for (;;) {
        try {
            switch (step) {
            case OpenStep::NotFound:
                step = askCreateOrChoose();
                break;
            case OpenStep::RecordDefault: {
                path = DefaultMasterDBPath();
                // SetMasterDBLocation takes its first text by reference, so it gets a copy and
                // path stays what openMasterDB needs.
                QString recorded = path;
                if (SetMasterDBLocation(LocMasterDB, recorded, QString(), true) != 0)
                    throw appError(kDataFileProblem);
                step = OpenStep::Open;
                break;
            }
            case OpenStep::Choose:
                // chooseMasterDB has tested the file and recorded its location. An empty path
                // means the program has been ended.
                path = chooseMasterDB(password);
                if (path.isEmpty())
                    return;
                step = OpenStep::Open;
                break;
            case OpenStep::Open:
                openMasterDB(path, password);
                return;
            }
        } catch (const RuntimeError& e) {
            // Opening may have failed half-way, with the database open but no Users record set, so
            // the file is let go before the user is asked about another.
            releaseMasterDB();
            switch (openFailure(e)) {
            case jet::err::UnrecognizedFormat:
                if (MsgBox(QStringLiteral("Selected MasterDB file is not a valid Master Db file!") + CRLF +
                               QStringLiteral("Do you wish to select another? Selecting No will close the program"),
                           mb::YesNo + mb::Critical) == mb::Yes) {
                    step = OpenStep::Choose;
                    continue;
                }
                desktop().endProgram();
                return;
            case jet::err::InUseExclusively:
                if (MsgBox(QStringLiteral("The Selected Master DB is already in use. Do you have another Master DB "
                                          "that you would like to use?"),
                           mb::YesNo + mb::Critical) == mb::Yes) {
                    MsgBox(QStringLiteral("You will now be prompted to select a Master Database to use."),
                           mb::Information);
                    step = OpenStep::Choose;
                    continue;
                }
                MsgBox(QStringLiteral("Tarvik will now close. Thank you!"), mb::Information);
                desktop().endProgram();
                return;
            // The one failure after which the program goes on although no master database is open.
            // The functions that need it then report error 91.
            case kDataFileProblem:
                ShowApplicationWarningWithError(
                    QStringLiteral("There has been a problem creating a new data file. This will cause problems in "
                                   "the running of the sofware.") +
                        CRLF +
                        QStringLiteral("It is suggested that you now close the program and attempt to address the "
                                       "problem and then restart.") +
                        CRLF + QStringLiteral("At this time the program still will continue."),
                    e, 9997, mb::Critical);
                return;
            // Only errors that did not come from the engine get here, as openFailure leaves engine
            // errors just the two numbers handled above.
            default:
                ShowApplicationError(QStringLiteral("Error Opening V2 Master DB!"), 9997, e, mb::Critical);
                desktop().endProgram();
                return;
            }
        }
    }
}

// From here on the row functions report error 91 until a master database is opened again.
void CloseMasterDatabase() {
    releaseMasterDB();
}

// Only LocMasterDB yields text; other codes give an empty string but still refresh the cache when
// asked to, which is what SetMasterDBLocation uses them for.
QString GetMasterDBLocation(qint16 which, qint16 part, bool forceReload) {
    // One empty entry is enough to have the whole data file read again, so the cache saves reading
    // only when all three are filled.
    const bool anyEmpty =
        std::any_of(gLocationCache.begin(), gLocationCache.end(), [](const QString& entry) { return entry.isEmpty(); });
    if ((anyEmpty || forceReload) &&
        ReadDataFile(gLocationCache[0], gLocationCache[1], gLocationCache[2], false) != 0) {
        // Without the data file nothing can be found; the reading has said why.
        if (!desktop().programEnded()) {
            // The reading may have ended the program itself, in which case a second message is
            // left out.
            ShowApplicationError(
                QStringLiteral("Fatal Error Retreiving Master Database Location! Program will now close"),
                kLocationUnreadable, appError(kLocationUnreadable), mb::Critical);
            desktop().endProgram();
        }
        return QString();
    }
    if (which != LocMasterDB)
        return QString();
    const QString& entry = gLocationCache[0];
    // For "C:\Data\m.mdb" the separator is at 7: the file name starts at 8 and the folder is the
    // first 8 characters, closing backslash included. Without a separator, -1 makes the whole
    // entry the file name and leaves the folder empty.
    const qsizetype separator = lastSeparator(entry);
    switch (part) {
    case PartWhole:
        return entry;
    case PartFileName:
        return entry.mid(separator + 1);
    case PartFolder:
        return separator < 0 ? QString() : entry.left(separator + 1);
    default:
        return QString();
    }
}

// Returns 0 once the entry is written and the cache reloaded, else 1. folder is changed in place
// when it still needs its closing backslash.
qint16 SetMasterDBLocation(qint16 which, QString& folder, const QString& fileName, bool folderIsFinal) {
    try {
        // The data file is written with all three entries together, so the present ones are read
        // first and only the requested one is replaced.
        std::array<QString, 3> entries;
        ReadDataFile(entries[0], entries[1], entries[2], true);
        // The start-up passes a complete file path as the folder with folderIsFinal set; a
        // backslash added to that would spoil the path.
        if (!folderIsFinal)
            AddTrailingBackslash(folder, true);
        // which is used as an index into entries, so it has to be checked before the assignment.
        // The error thrown here is caught below and becomes a result of 1.
        if (which < LocMasterDB || which > LocNetworkBackup) {
            MsgBox(QStringLiteral("Undefined file write type 350543!"), mb::OKOnly);
            throw appError(kLocationUnreadable);
        }
        entries[which] = folder + fileName;
        if (WriteDataFile(entries[0], entries[1], entries[2]) != 0)
            return 1;
        // Forces a reload so that the cache agrees with what was just written. The returned text
        // does not matter; a failed reload shows in programEnded.
        GetMasterDBLocation(LocLocalBackup, PartFolder, true);
        return desktop().programEnded() ? 1 : 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error setting Master Database Location."), 9997, e, mb::Critical);
        return 1;
    }
}

// Returns 0 for a usable file, 1 for a missing one and 6 for one that does not open with this
// password or has no Users table. It works on a database of its own and closes it again, so that
// the start-up can then open the same file.
qint16 TestMasterDatabase(const QString& path, const QString& password) {
    if (!FileExists(path))
        return 1;
    try {
        auto db = jet::Database::Open(toLocalPath(path), true, false, QStringLiteral(";PWD=") + password);
        db->OpenRecordset(QStringLiteral("Users"))->Close();
        db->Close();
        return 0;
    } catch (const RuntimeError&) {
        // The reason is not reported, because chooseMasterDB answers any failure with the same
        // question.
        return 6;
    }
}

QString OpenMasterDBPath() {
    return gMasterDB ? gMasterDB->Name() : QString();
}

// absolutePath comes without a closing slash, and ResolveLocation joins its parts by plain
// concatenation, so one is added. The result is empty when no database is open.
QString OpenMasterDBFolder() {
    const QString path = OpenMasterDBPath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath() + u'/';
}

// Leading blanks are ignored. Only a single dot followed by a separator counts: "..\Data\" and
// "Data\" are not relative here and are used as they stand.
bool IsRelativeLocation(const QString& location) {
    const QString trimmed = LTrim(location);
    return trimmed.startsWith(QStringLiteral(".\\")) || trimmed.startsWith(QStringLiteral("./"));
}

// ".\Users\" with the master folder "C:\Data\" gives "C:\Data\Users\". masterFolder must end in a
// separator, since none is put in between. The blanks are trimmed again so that mid(2) drops
// exactly the dot and its separator.
QString ResolveLocation(const QString& location, const QString& masterFolder) {
    return IsRelativeLocation(location) ? masterFolder + LTrim(location).mid(2) : location;
}

QString ResolveUserDBLocation(const QString& location) {
    // Leaving early keeps absolute locations from touching the data file, whose reading can end
    // the program.
    if (!IsRelativeLocation(location))
        return location;
    // Before the start-up has opened a master database the recorded one is the best guess.
    return ResolveLocation(location, gMasterDB
                                         ? OpenMasterDBFolder()
                                         : AddTrailingBackslash(GetMasterDBLocation(LocMasterDB, PartFolder, false)));
}

// With no rows the combo keeps what it had; it is cleared only once there is something to fill it
// with. The walk leaves the shared record set past its last row.
void FillLoginUsernameCombo(QComboBox& combo) {
    try {
        jet::Recordset& rs = users();
        if (rs.RecordCount() == 0)
            return;
        rs.MoveFirst();
        combo.clear();
        combo.clearEditText();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QString name = rs.Field(QStringLiteral("Username")).toText();
            // The reserved name has a row but is not offered for login. This comparison, unlike
            // findUser, does regard case.
            if (name != QLatin1String(V1ReservedUsername))
                combo.addItem(name);
        }
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error filling Login Combo Box"), 9997, e, mb::Critical);
    }
}

QList<BackupFileEntry> BuildBackupFileList() {
    // Entry 0 stands for the master database and tells callers whether the list is whole.
    QList<BackupFileEntry> list(1);
    try {
        // Without an open master database the path is empty, which fails the test below and ends
        // in the report with just the blank first entry returned.
        const QFileInfo master(OpenMasterDBPath());
        if (!master.isFile())
            throw RuntimeError(rterr::FileNotFound, QStringLiteral("File not found: ") + master.filePath());
        list[0].FileLocation = OpenMasterDBFolder();
        list[0].FileName = master.fileName();
        list[0].FileSize = master.size();
        jet::Recordset& rs = users();
        const int count = rs.RecordCount();
        if (count > 0)
            rs.MoveFirst();
        // The count was taken before the walk. When the rows run out early an error is raised, so
        // a shortened list is not passed off as complete.
        for (int i = 1; i <= count; ++i, rs.MoveNext()) {
            if (rs.IsEOF())
                throw appError(jet::err::NoCurrentRecord);
            BackupFileEntry entry;
            entry.FileLocation = AddTrailingBackslash(rs.Field(QStringLiteral("Main_File_Location")).toText());
            entry.FileName = rs.Field(QStringLiteral("Main_File_Name")).toText();
            entry.Username = rs.Field(QStringLiteral("Username")).toText();
            // The entry keeps the location as recorded, possibly relative; it is resolved only to
            // look at the file.
            const QFileInfo file(toLocalPath(ResolveUserDBLocation(entry.FileLocation) + entry.FileName));
            // A user database that cannot be found does not stop the list: it is entered with size
            // 0 and marked as not accessible.
            entry.Accessible = !entry.FileName.isEmpty() && file.isFile();
            entry.FileSize = entry.Accessible ? file.size() : 0;
            list.append(entry);
        }
        // Set last, because reaching this line is what shows that every row was listed. After a
        // failure part-way, the entries gathered so far are still returned.
        list[0].Accessible = true;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Building Backup File list"), 9997, e, mb::Critical);
    }
    return list;
}

// A result of 0 stands for an empty table as well as for a failure, which has been reported.
int GetUsersRecordCount() {
    try {
        return users().RecordCount();
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Getting Users Record Count!"), 9997, e, mb::Critical);
        return 0;
    }
}

// Moves the shared record set to the found row. A failure is reported and also gives false.
bool UserExists(const QString& name) {
    try {
        jet::Recordset& rs = users();
        return rs.RecordCount() > 0 && findUser(rs, name);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Checking if Users Exisits!"), 9997, e, mb::Critical);
        return false;
    }
}

// When "Anna" is taken it tries "Anna-001", "Anna-002" and so on up to maxTries. If all of them
// are taken the name comes back unchanged, so an unchanged result does not prove that it is free.
QString MakeUniqueUsername(const QString& name, qint16 maxTries) {
    if (!UserExists(name))
        return name;
    for (int i = 1; i <= maxTries; ++i) {
        const QString candidate = name + QStringLiteral("-%1").arg(i, 3, 10, QChar(u'0'));
        if (!UserExists(candidate))
            return candidate;
    }
    return name;
}

// Writes every column, empty ones included, and does not look for an existing row of that name;
// UserExists or MakeUniqueUsername can answer that beforehand.
bool InsertUserRow(const UserAccountRecord& record) {
    try {
        jet::Recordset& rs = users();
        rs.AddNew();
        writeColumns(rs, AllUserColumns, record);
        rs.Update();
        return true;
    } catch (const RuntimeError& e) {
        // The shared record set must not be left in the middle of an AddNew, or later calls would
        // find it in that state. It is null here when no database was open.
        cancelEdit(gRsUsers.get());
        ShowApplicationError(QStringLiteral("Error Inserting User Row!"), 9997, e, mb::Critical);
        return false;
    }
}

// name selects the row, while record.USERNAME, when filled in, becomes its new name. A missing row
// gives false without a message.
bool EditUserRow(const UserAccountRecord& record, const QString& name) {
    try {
        jet::Recordset& rs = users();
        if (rs.RecordCount() == 0 || !findUser(rs, name))
            return false;
        rs.Edit();
        writeSetColumns(rs, record);
        rs.Update();
        return true;
    } catch (const RuntimeError& e) {
        cancelEdit(gRsUsers.get());
        ShowApplicationError(QStringLiteral("Error Editng User Row!"), 9997, e, mb::Critical);
        return false;
    }
}

// The other members of the record stay empty, so writeSetColumns touches just these two columns.
// An empty fileName leaves the recorded name as it is.
qint16 SetUserDBLocation(const QString& name, const QString& location, const QString& fileName) {
    UserAccountRecord record;
    record.Main_File_Location = AddTrailingBackslash(location);
    record.Main_File_Name = fileName;
    return vbBool(EditUserRow(record, name));
}

// record.USERNAME is the search key on entry. On success all members are overwritten, so it may
// come back in the stored spelling, the search having ignored case. On the other results the
// search itself has changed nothing in the record.
qint16 GetUserRow(UserAccountRecord& record) {
    try {
        jet::Recordset& rs = users();
        if (rs.RecordCount() == 0)
            return RowNoRows;
        if (!findUser(rs, record.USERNAME))
            return RowNotFound;
        readColumns(rs, AllUserColumns, record);
        return RowDone;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Checking if Users Exisits!"), 9997, e, mb::Critical);
        return RowFailed;
    }
}

// Deletes only the row; the user's database file is not touched.
qint16 RemoveUserRow(const QString& name) {
    try {
        jet::Recordset& rs = users();
        if (rs.RecordCount() == 0)
            return RowNoRows;
        if (!findUser(rs, name))
            return RowNotFound;
        rs.Delete();
        return RowDone;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Removing User Row!"), 9997, e, mb::Critical);
        return RowFailed;
    }
}

// Locations are returned resolved, ready for opening, whereas BuildBackupFileList keeps them as
// recorded. After a failure the rows read so far are returned.
QList<UsernameLocationEntry> GetUsernameLocationList() {
    QList<UsernameLocationEntry> list;
    try {
        jet::Recordset& rs = users();
        if (rs.RecordCount() == 0)
            return list;
        rs.MoveLast();
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            list.append({rs.Field(QStringLiteral("Username")).toText(),
                         ResolveUserDBLocation(rs.Field(QStringLiteral("Main_File_Location")).toText()),
                         rs.Field(QStringLiteral("Main_File_Name")).toText()});
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Retreiving Username Location List!"), 9997, e, mb::Critical);
    }
    return list;
}

qint32 SetStoredPassword(const QString& password, bool onStartup, const QString& name) {
    // Uses a record set of its own, so the shared one keeps its current row. It is declared
    // outside the try block so that the catch block can cancel an unfinished edit.
    std::unique_ptr<jet::Recordset> rs;
    try {
        rs = masterDB().OpenRecordset(QStringLiteral("Users"));
        if (rs->RecordCount() == 0) {
            ShowApplicationError(QStringLiteral("Error With Users Table DB - No users found!"), 3010, appError(3010),
                                 mb::Critical);
            return RowNoRows;
        }
        if (!findUser(*rs, name)) {
            ShowApplicationError(QStringLiteral("Error With Users Table DB - User not found!"), 9992, appError(9992),
                                 mb::Critical);
            return RowNotFound;
        }
        // Both columns are written whatever their values, so an empty password or a false flag
        // clears the stored one, which EditUserRow could not do.
        rs->Edit();
        rs->SetField(QStringLiteral("Raw_Password"), password);
        rs->SetField(QStringLiteral("Password_On_Startup"), onStartup);
        rs->Update();
        rs->Close();
        return RowDone;
    } catch (const RuntimeError& e) {
        cancelEdit(rs.get());
        ShowApplicationError(QStringLiteral("Error Setting Stored Password in Master DB"), 9997, e, mb::Critical);
        return RowFailed;
    }
}

// Returns 0 when done and 6 on failure. The members are filled one after another, so after a
// failure part-way the record can hold a mix of new and earlier values.
qint16 GetGlobalPrefs(GlobalPrefsRecord& record) {
    try {
        const auto rs = openGlobalPrefsRow();
        if (!rs)
            return 6;
        const auto text = [&rs](const char* column) { return rs->Field(QString::fromLatin1(column)).toText(); };
        const auto flag = [&rs](const char* column) { return rs->Field(QString::fromLatin1(column)).toBool(); };
        record.Complete_Backup_File_Location = text("Complete_Backup_File_Location");
        record.Complete_Backup_File_Name = text("Complete_Backup_File_Name");
        record.Last_Full_Backup_Date = rs->Field(QStringLiteral("Last_Full_Backup_Date")).toDouble();
        record.Has_Master_DB_Changed = flag("Has_Master_DB_Changed");
        record.First_Time_Logon_Notification = flag("First_Time_Logon_Notification");
        record.Default_UserDB_Location = text("Default_UserDB_Location");
        record.Default_Backup_UserDB_Location = text("Default_Backup_UserDB_Location");
        record.Systray_Icon_Enabled = flag("Systray_Icon_Enabled");
        record.Last_User_Logged_In = text("Last_User_Logged_In");
        record.Spare1 = text("Spare1");
        record.Spare2 = text("Spare2");
        record.Spare3 = text("Spare3");
        // A stored 2 turns on HelpScreenOnEmptyAccount and leaves HelpScreenAtStartup off; bits
        // other than these two are ignored.
        const qint32 combined = rs->Field(QStringLiteral("COMBI_VARIOUS_1")).toLong();
        record.HelpScreenOnEmptyAccount = (combined & kHelpOnEmptyAccountBit) != 0;
        record.HelpScreenAtStartup = (combined & kHelpAtStartupBit) != 0;
        rs->Close();
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Retreiving Global Prefs"), 9997, e, mb::Critical);
        return 6;
    }
}

// group selects which columns are written, and the others keep their stored values. A caller
// changing one setting should start from a record filled by GetGlobalPrefs, since every column of
// the chosen group is overwritten, empty values included.
qint16 SetGlobalPrefs(const GlobalPrefsRecord& record, qint16 group) {
    std::unique_ptr<jet::Recordset> rs;
    try {
        rs = openGlobalPrefsRow();
        if (!rs)
            return 6;
        rs->Edit();
        const auto set = [&rs](const char* column, const jet::Value& value) {
            rs->SetField(QString::fromLatin1(column), value);
        };
        // The help flags are packed back into one number here, both on giving 1 + 2 = 3. In the
        // backup group the date is wrapped by Value::date because the record holds it as a plain
        // number. Any other group writes no column and still returns 0.
        if (group == PrefsGroupGeneral) {
            set("Has_Master_DB_Changed", record.Has_Master_DB_Changed);
            set("First_Time_Logon_Notification", record.First_Time_Logon_Notification);
            set("Default_UserDB_Location", record.Default_UserDB_Location);
            set("Systray_Icon_Enabled", record.Systray_Icon_Enabled);
            set("Last_User_Logged_In", record.Last_User_Logged_In);
            set("Spare1", record.Spare1);
            set("Spare2", record.Spare2);
            set("Spare3", record.Spare3);
            set("COMBI_VARIOUS_1", (record.HelpScreenAtStartup ? kHelpAtStartupBit : 0) +
                                       (record.HelpScreenOnEmptyAccount ? kHelpOnEmptyAccountBit : 0));
        } else if (group == PrefsGroupBackup) {
            set("Complete_Backup_File_Location", record.Complete_Backup_File_Location);
            set("Complete_Backup_File_Name", record.Complete_Backup_File_Name);
            set("Last_Full_Backup_Date", jet::Value::date(record.Last_Full_Backup_Date));
            set("Default_Backup_UserDB_Location", record.Default_Backup_UserDB_Location);
        }
        rs->Update();
        rs->Close();
        return 0;
    } catch (const RuntimeError& e) {
        // rs is still null when opening the row was what failed; cancelEdit accepts that.
        cancelEdit(rs.get());
        ShowApplicationError(QStringLiteral("Error Setting Global Prefs"), 9997, e, mb::Critical);
        return 6;
    }
}
