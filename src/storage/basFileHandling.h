#pragma once

#include <QString>

// The program's data file (where the master database lies) and the file helpers every subsystem uses.
// Paths are stored texts: "\" separators, converted only where the file system is touched.

constexpr char NotDefinedLocation[] = "!NOTDEFINED!";
constexpr char MasterDBFileName[] = "TVKV2MasterDB.emd";

QString DataFolder();            // program folder & "\TVKdata\"
QString DataFilePath();          // the data folder & "TVKV2.ini"
QString FirstUseMarkerPath();    // program folder & "\firstuse.txt"
QString DefaultDatabaseFolder(); // program folder & "\databasesV2\"
QString DefaultMasterDBPath();   // the default database folder & "TVKV2MasterDB.emd"
QString DefaultBackupFolder();   // program folder & "\DBV2Backup\"

// Reads the three locations of the data file (each "!NOTDEFINED!" when not given). A missing file is set
// up through the user unless noCreate is True, in which case 0 is returned at once. 0 done, 1 failed.
qint32 ReadDataFile(QString& master, QString& localBackup, QString& networkBackup, bool noCreate);
// Writes the data file's three lines. 0 done, 1 failed (reported).
qint32 WriteDataFile(const QString& master, const QString& localBackup, const QString& networkBackup);
// The dialogue that sets up a missing data file; quiet on first use. True when a data file was written.
bool CreateMissingDataFile(bool firstUse);

bool FileExists(const QString& path); // any entry, a folder included; False for a blank path
bool FolderExists(const QString& path);
bool DriveExists(const QString& drive); // the only drive is the root "/"
QString StripTrailingBackslash(const QString& path);
QString AddTrailingBackslash(const QString& path);
// As above; with inPlace the caller's variable gets the result too.
QString AddTrailingBackslash(QString& path, bool inPlace);

// False only when the engine does not recognise the file as a database; any other outcome is True.
bool IsJetDatabaseFile(const QString& path, const QString& password);

// file name when folder holds no such entry, else the first free name with "-001" ... before its
// extension; the "-001" name when none of maxTries is free.
QString MakeUniqueFileName(const QString& folder, const QString& fileName, int maxTries);

// Renames the default master database to a "-OldOn" name stamped with the current time and tells the user.
bool RenameOldMasterDB();
// Creates the data folder when it is missing; False (reported) when it cannot be created.
bool EnsureDataFolder();

// Copies a file into a new 0600 file, replacing an existing destination; a destination that is the source
// itself under any spelling (same device and inode) is refused before anything is written.
// 0 done, 3 failed (reported).
qint32 CopyFileChecked(const QString& source, const QString& destination);
// Copies, then deletes the source. 0 done, 3 failed (reported; the source is kept when the copy failed).
qint32 MoveFile(const QString& source, const QString& destination);

// The relative path from one folder to another: "." for the same folder, ".\B" to a subfolder, "..\C" to
// a sibling; "" when there is none.
QString GetRelativePath(const QString& fromFolder, const QString& toFolder);

QString TrimAtNul(const QString& text);

// Creates a folder with its missing parents (each 0700, private to the user) unless it exists; raises a
// RuntimeError when it cannot.
void MakeFolder(const QString& path);
// Renames a file, never replacing an existing one; raises a RuntimeError when it cannot.
void RenameFileNoReplace(const QString& from, const QString& to);
