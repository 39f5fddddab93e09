/*
 * Creates the two kinds of database file: the master database, and a user database together with
 * its account row in the master. CreateNewUserAccount is the main path: it checks the name,
 * derives the keys, has CreateUserDatabase build the file, and inserts the row last, so that an
 * account is listed only once its database exists. Each file is built table by table from the
 * shared table definitions, and an incomplete one is removed. Table builders either raise
 * RuntimeError or report their failure and return false, and their callers handle both. The
 * registered recorder is the only state kept between calls.
 */
#include "storage/modCreateDBs.h"

#include "base/DayCount.h"
#include "base/ProgramFolder.h"
#include "base/RuntimeError.h"
#include "base/SecretText.h"
#include "base/VbText.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "storage/AccountName.h"
#include "storage/MasterDBTables.h"
#include "storage/PasswordGenerator.h"
#include "storage/UserAccountRecord.h"
#include "storage/UserDBTables.h"
#include "storage/basErrorReporting.h"
#include "storage/basFileHandling.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDateTime>
#include <functional>

namespace {

// Carried by the errors CreateNewUserAccount raises when a called step answered false instead of
// raising, so that such a failure takes the same clean-up path.
constexpr qint32 kCalleeFailed = 10000;

// The one build procedure of every table: Text columns take the empty text, then the table is appended.
void buildTable(jet::Database& db, jet::TableDef def) {
    // The definition was passed by value, so this changes a private copy. It has to come before
    // the append, which creates the table from the definition as it then stands.
    for (jet::FieldDef& field : def.fields)
        if (field.type == jet::FieldType::Text)
            field.allowZeroLength = true;
    db.AppendTableDef(def);
}

// A table built as every table is, holding the one row it starts with.
void buildTableWithRow(jet::Database& db, const jet::TableDef& def, const RowValues& row) {
    buildTable(db, def);
    auto rs = db.OpenRecordset(def.name);
    rs->AddNew();
    // Values are matched to columns by name, so the order of the row's entries does not matter.
    // Nothing is stored before Update.
    for (const auto& [column, value] : row)
        rs->SetField(column, value);
    rs->Update();
    rs->Close();
}

// Runs a builder that reports its own failure; false when it failed.
bool reportedBuild(const QString& failureMessage, qint16 appErrorNumber, const std::function<void()>& build) {
    try {
        build();
        return true;
    } catch (const RuntimeError& e) {
        ShowApplicationError(failureMessage, appErrorNumber, e, mb::Critical);
        return false;
    }
}

// The three day counts are wrapped as date values instead of being passed as bare numbers. The two
// spare integers have no counterpart in the record and start at 0.
RowValues headerRow(const UserDBHeader& h) {
    return {
        {"USERNAME", h.Username},
        {"Which_OWH_Used", h.Which_OWH_Used},
        {"Main_Encryption_Method_used", h.Main_Encryption_Method_used},
        {"Date_Created", jet::Value::date(h.Date_Created)},
        {"Actual_Name", h.Actual_Name},
        {"Short_Description", h.Short_Description},
        {"Last_Date_Changed", jet::Value::date(h.Last_Date_Changed)},
        {"Last_Known_Backup_Date", jet::Value::date(h.Last_Known_Backup_Date)},
        {"Checksum", h.Checksum},
        {"Last_Recorded_backup_Location", h.Last_Recorded_backup_Location},
        {"Actual_Pwd", h.Actual_Pwd},
        {"Version", h.Version},
        {"Spare1", h.Spare1},
        {"Spare2", h.Spare2},
        {"Spare3", h.Spare3},
        {"Spare4", h.Spare4},
        {"SpareInt1", 0},
        {"SpareInt2", 0},
    };
}

// An empty path means that nothing was created yet, so clean-up code can call this without
// checking how far it got.
void removeFile(const QString& path) {
    if (!path.isEmpty())
        jet::Database::Remove(toLocalPath(path));
}

AccountCreationRecorder& creationRecorder() {
    // A local static is constructed at its first use, so a recorder can be registered even while
    // other static objects are still being set up. It is empty until then, and callers test it.
    static AccountCreationRecorder recorder;
    return recorder;
}

} // namespace

bool CreateMasterDatabase(const QString& folder, const QString& fileName, const QString& password) {
    // The folder must end in a backslash, as DefaultDatabaseFolder's does; the parts are joined as
    // they are.
    const QString path = folder + fileName;
    std::unique_ptr<jet::Database> db;
    try {
        // Keyed from its creation, so the file never exists without its password.
        db = jet::Database::Create(toLocalPath(path), password);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Creating Main DB"), 9999, e, mb::Critical);
        return false;
    }
    const bool built = CreateUsersTable(*db) && CreateGlobalPrefsTable(*db);
    // Closed before the possible removal below, so the file is not deleted while the engine still
    // has it open.
    db->Close();
    // A file without both tables and the preferences row is no master database.
    if (!built)
        removeFile(path);
    return built;
}

bool CreateUsersTable(jet::Database& db) {
    return reportedBuild(QStringLiteral("Error Creating Users table!"), 9999,
                         [&db] { buildTable(db, UsersTableDef()); });
}

bool CreateGlobalPrefsTable(jet::Database& db) {
    return reportedBuild(QStringLiteral("Error Creating table!"), 9999,
                         [&db] { buildTableWithRow(db, GlobalPrefsTableDef(), GlobalPrefsCreationRow()); });
}

void RegisterAccountCreationRecorder(AccountCreationRecorder recorder) {
    creationRecorder() = std::move(recorder);
}

// For the user "bob" this gives "TVKV200bob.eud", or "TVKV200bob-001.eud" when the folder already
// holds the first name.
QString NewAccountFileName(const QString& folder, const QString& username) {
    return MakeUniqueFileName(folder, QStringLiteral("TVKV200") + username + QStringLiteral(".eud"), 999);
}

qint16 CreateNewUserAccount(const QString& username, const QString& password, QString& location, QString& fileName,
                            bool silent, const QString& subFolder) {
    // The name becomes part of a file name: refused before anything is made.
    const QString problem = AccountNameProblem(username);
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::Exclamation);
        return AccountFailed;
    }
    // Declared outside the try block so that the handler can wipe whatever had been filled in when
    // a step failed.
    UserDBHeader header;
    QString passwordKey;
    QString dbPassword;
    QString dataKey;
    QString createdPath;
    // Kept until the row, the last step, is in, and past the removal of what a failure left: a run killed before
    // then leaves nothing behind.
    std::shared_ptr<void> unfinished;
    try {
        const QString absoluteFolder = programFolder() + subFolder;
        const QString masterFolder = GetMasterDBLocation(LocMasterDB, PartFolder, false);
        if (desktop().programEnded())
            return AccountFailed;
        if (masterFolder.isEmpty())
            throw RuntimeError(rterr::PathNotFound, QStringLiteral("The master database's folder is not known"));
        // The location is stored relative to the master database's folder, so both can move
        // together. For a sibling folder C the relative path is "..\C", and the stored text
        // becomes ".\..\C\".
        QString newLocation = QStringLiteral(".\\") + GetRelativePath(masterFolder, absoluteFolder);
        AddTrailingBackslash(newLocation, true);
        // The full folder behind the stored text, used with file names appended directly.
        // CreateUserDatabase resolves the same text again and so reaches the same folder.
        const QString folder = ResolveUserDBLocation(newLocation);
        const QString newFileName = NewAccountFileName(folder, username);
        // Tested before the recorder runs or a file is made. This return shows no message, so
        // telling the user about the taken name is left to the caller.
        if (UserExists(username))
            return AccountNameTaken;
        if (creationRecorder())
            unfinished = creationRecorder()(username, toLocalPath(folder), newFileName);

        // The password is hashed once for the key that wraps the data key, and that key is hashed
        // again for the database password. The data key comes from random text, not from the
        // password, and is stored only in its wrapped form. Changing a step of this chain changes
        // the keys an existing account needs.
        passwordKey = OneWayHash(password, OWH_MD5_PRINTABLE);
        dbPassword = Sanitize(OneWayHash(passwordKey, OWH_MD5_PRINTABLE));
        QString randomText = GeneratePassword(14, vbTrue, vbTrue, vbTrue);
        dataKey = OneWayHash(randomText, OWH_MD5_PRINTABLE);
        WipeText(randomText);
        // The cipher takes its key from a setting outside this function, so set, encrypt and clear
        // belong together in this order.
        SetEncryptionKey(ENC_BLOWFISH, passwordKey);
        const QString wrappedKey = EncryptString(dataKey, ENC_BLOWFISH);
        ClearEncryptionKey(ENC_BLOWFISH);
        WipeText(dataKey);
        WipeText(passwordKey);

        const double now = toDayCount(QDateTime::currentDateTime());
        header.Username = username;
        header.Which_OWH_Used = 0;
        header.Main_Encryption_Method_used = 0;
        header.Date_Created = now;
        header.Actual_Pwd = wrappedKey;
        header.Version = QStringLiteral("200A");
        // On success the header record comes back emptied, because CreateHeaderTable clears it
        // once its row is stored.
        if (!CreateUserDatabase(newLocation, newFileName, dbPassword, header))
            throw RuntimeError(kCalleeFailed, QStringLiteral("The user database could not be created"));
        WipeText(dbPassword);
        // Set only after the database stands under its final name. The handler therefore cannot
        // delete a file that this call did not create.
        createdPath = folder + newFileName;

        UserAccountRecord account;
        account.USERNAME = username;
        account.Main_File_Location = newLocation;
        account.Main_File_Name = newFileName;
        account.Date_Created_or_Imported = now;
        if (!InsertUserRow(account))
            throw RuntimeError(kCalleeFailed, QStringLiteral("The account's row could not be stored"));

        if (!silent)
            MsgBox(QStringLiteral("New User account Created! Now log in with this new empty account."),
                   mb::Information);
        // The caller's variables change only on success; after any other result they hold what
        // they held before.
        location = newLocation;
        fileName = newFileName;
        return AccountCreated;
    } catch (const RuntimeError& e) {
        WipeText(passwordKey);
        WipeText(dbPassword);
        WipeText(dataKey);
        ClearHeaderRecord(header);
        // An account without its row is no account: its new database goes too.
        removeFile(createdPath);
        ShowApplicationError(QStringLiteral("Error Creating New User account!"), 9997, e, mb::Critical);
        return AccountFailed;
    }
}

// Builds the database under a ".tmp" name and renames it when complete, so a file with the final
// name has all its tables. On failure nothing is left for the caller to remove.
bool CreateUserDatabase(const QString& location, const QString& fileName, const QString& dbPassword,
                        UserDBHeader& header) {
    std::unique_ptr<jet::Database> db;
    QString tempPath;
    try {
        MakeFolder(DefaultDatabaseFolder());
        const QString resolved = ResolveUserDBLocation(location);
        if (desktop().programEnded())
            return false;
        const QString finalPath = resolved + fileName;
        const QString tempFile = finalPath + QStringLiteral(".tmp");
        // A temporary file already there is the leftover of an attempt that stopped half-way.
        if (FileExists(tempFile) && !jet::Database::Remove(toLocalPath(tempFile)))
            throw RuntimeError(rterr::PermissionDenied, QStringLiteral("Cannot delete ") + tempFile);
        db = jet::Database::Create(toLocalPath(tempFile), dbPassword);
        tempPath = tempFile; // ours to remove from here on

        // These four raise on failure and end in the handler below, while the three after them
        // report for themselves and return false. Both ways remove the temporary file.
        CreateISPDetailsTable(*db);
        CreatePersonalDetailsTable(*db);
        CreateCreditCardTable(*db);
        CreateMiscDetailsTable(*db);
        const bool built = CreateISPDetails2Table(*db) && CreatePreferencesTable(*db) && CreateHeaderTable(*db, header);
        if (built)
            CreateAutoFillFieldsTable(*db);
        // The database is closed and released before its file is renamed or removed.
        db->Close();
        db.reset();
        // A file without all its tables is no user database: it never gets its final name.
        if (!built) {
            removeFile(tempPath);
            return false;
        }
        // Fails if the final name was taken since it was chosen; the handler then removes the
        // temporary file and leaves the other one alone.
        RenameFileNoReplace(tempPath, finalPath);
        return true;
    } catch (const RuntimeError& e) {
        // Released first, so the engine has let go of the file before it is deleted.
        db.reset();
        removeFile(tempPath);
        ShowApplicationError(QStringLiteral("Error Creating User DB"), 9999, e, mb::Critical);
        return false;
    }
}

void CreateISPDetailsTable(jet::Database& db) {
    buildTable(db, ISPDetailsTableDef());
}

void CreatePersonalDetailsTable(jet::Database& db) {
    buildTable(db, PersonalDetailsTableDef());
}

void CreateCreditCardTable(jet::Database& db) {
    buildTable(db, CreditCardTableDef());
}

void CreateMiscDetailsTable(jet::Database& db) {
    buildTable(db, MiscDetailsTableDef());
}

bool CreateISPDetails2Table(jet::Database& db) {
    return reportedBuild(QStringLiteral("Error Creating ISP2 table!"), 3005,
                         [&db] { buildTable(db, ISPDetails2TableDef()); });
}

bool CreatePreferencesTable(jet::Database& db) {
    return reportedBuild(QStringLiteral("Error Creating Preferences table!"), 9999,
                         [&db] { buildTableWithRow(db, PreferencesTableDef(), PreferencesCreationRow()); });
}

bool CreateHeaderTable(jet::Database& db, UserDBHeader& header) {
    return reportedBuild(QStringLiteral("Error Creating Header table!"), 9999, [&db, &header] {
        buildTableWithRow(db, HeaderTableDef(), headerRow(header));
        // Runs only after the row is stored. If the build raises, the record keeps its values, and
        // CreateNewUserAccount clears it in its own handler.
        ClearHeaderRecord(header);
    });
}

void CreateAutoFillFieldsTable(jet::Database& db) {
    buildTable(db, AutoFillFieldsTableDef());
}

void ClearHeaderRecord(UserDBHeader& header) {
    header = UserDBHeader();
}
