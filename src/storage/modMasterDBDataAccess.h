#pragma once

#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "storage/GlobalPrefsRecord.h"
#include "storage/UserAccountRecord.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QComboBox;

// The master database: found, created or chosen at start-up and held open exclusively for the whole run,
// with its Users record set; its recorded location; the accounts' rows; the installation-wide preferences.

// The open master database and its Users record set (both null while it is closed).
extern std::unique_ptr<jet::Database> gMasterDB;
extern std::unique_ptr<jet::Recordset> gRsUsers;
// The data file's three entries: master database path, local and network backup locations.
extern std::array<QString, 3> gLocationCache;
// The installation-wide preferences, loaded at start-up.
extern GlobalPrefsRecord gGlobalPrefs;

// The start-up window unloads its auxiliary windows before the program ends when the user gives up
// choosing a master database; it registers how here.
void SetUnloadAuxiliaryForms(std::function<void()> unload);

// Start-up: opens (finding, creating or choosing) the master database and loads gGlobalPrefs.
// It may end the program.
void OpenMasterDBAndLoadGlobalPrefs();
// Opens folder & fileName exclusively with its Users record set, talking the user through creating or
// choosing one when it is missing or unusable. It may end the program.
void OpenMasterDatabase(const QString& folder, const QString& fileName, const QString& password);
void CloseMasterDatabase();

// Location selectors.
constexpr qint16 LocMasterDB = 0;
constexpr qint16 LocLocalBackup = 1;
constexpr qint16 LocNetworkBackup = 2;
constexpr qint16 PartWhole = 0;
constexpr qint16 PartFileName = 1; // after the last "\"
constexpr qint16 PartFolder = 2;   // through the last "\"

// A part of the recorded master database path ("" for which other than 0).
QString GetMasterDBLocation(qint16 which, qint16 part, bool forceReload);
// Records folder & fileName as entry `which` of the data file; folder gets a trailing "\" (in the caller's
// variable too) unless folderIsFinal. 0 done, 1 failed.
qint16 SetMasterDBLocation(qint16 which, QString& folder, const QString& fileName, bool folderIsFinal);
// 0 the file opens with the password and has a Users table; 1 no such file; 6 otherwise.
qint16 TestMasterDatabase(const QString& path, const QString& password);

// A change of master database recorded in the data file takes effect at the next start, so until then the
// open file, not the recorded one, is the one whose accounts are listed and whose folder their ".\"
// locations are relative to.

// The open master database's local path and folder (ending in "/"); "" when none is open.
QString OpenMasterDBPath();
QString OpenMasterDBFolder();

// True for a stored location relative to the master database's folder: one beginning with ".\".
bool IsRelativeLocation(const QString& location);
// A stored user-database location made usable: one beginning with ".\" is relative to masterFolder (which
// ends in a separator); any other is returned as stored.
QString ResolveLocation(const QString& location, const QString& masterFolder);
// The same against the open master database's folder (the recorded one's while none is open).
QString ResolveUserDBLocation(const QString& location);

struct BackupFileEntry {
    QString Username;
    QString FileLocation; // as stored, with a trailing "\"
    QString FileName;
    qint64 FileSize = 0; // bytes
    bool Accessible = false;
};

struct UsernameLocationEntry {
    QString USERNAME;
    QString Main_File_Location; // resolved
    QString Main_File_Name;
};

// Row operations on gRsUsers. Names are matched without regard to case.
void FillLoginUsernameCombo(QComboBox& combo);
// Entry 0 is the open master database, then one entry per account in the order of its Users table;
// Accessible tells whether the account's file exists. When the list could not be built whole the failure
// has been reported and entry 0 is not Accessible.
QList<BackupFileEntry> BuildBackupFileList();
int GetUsersRecordCount();
bool UserExists(const QString& name);
QString MakeUniqueUsername(const QString& name, qint16 maxTries);
bool InsertUserRow(const UserAccountRecord& record);
// Writes only the members that hold a value (never Imported, Raw_Password or Password_On_Startup).
bool EditUserRow(const UserAccountRecord& record, const QString& name);
// -1 done, 0 not found or failed.
qint16 SetUserDBLocation(const QString& name, const QString& location, const QString& fileName);
// Row-operation results.
constexpr qint16 RowDone = 0;
constexpr qint16 RowNoRows = 2;
constexpr qint16 RowNotFound = 4;
constexpr qint16 RowFailed = 6;
// Fills record from the row named by record.USERNAME.
qint16 GetUserRow(UserAccountRecord& record);
qint16 RemoveUserRow(const QString& name);
// One entry per account in the order of its Users table. Empty (the failure reported) when the rows cannot
// be read.
QList<UsernameLocationEntry> GetUsernameLocationList();
qint32 SetStoredPassword(const QString& password, bool onStartup, const QString& name);

// Column groups of SetGlobalPrefs.
constexpr qint16 PrefsGroupGeneral = 0;
constexpr qint16 PrefsGroupBackup = 1;
// 0 done, 6 failed (reported).
qint16 GetGlobalPrefs(GlobalPrefsRecord& record);
qint16 SetGlobalPrefs(const GlobalPrefsRecord& record, qint16 group);
