#pragma once

#include "storage/modMasterDBDataAccess.h"

#include <QList>
#include <QString>

// The master database this run has open. A change of master database recorded in the data file takes
// effect at the next start, so until then the open file, not the recorded one, is the one whose accounts
// the maintenance windows work on and whose folder their ".\" locations are relative to.

// The open master database's local path and folder (ending in "/"); "" when none is open.
QString OpenMasterDBPath();
QString OpenMasterDBFolder();

// True for a stored location relative to the master database's folder: one beginning with ".\".
bool IsRelativeLocation(const QString& location);

// A stored user-database location (a folder) made usable: one beginning with ".\" is relative to the master
// database's folder (masterFolder, ending in a separator); any other is returned as stored.
QString ResolveLocation(const QString& location, const QString& masterFolder);
// The same against the open master database's folder.
QString ResolveAgainstOpenMaster(const QString& location);

// The stored location of folder relative to masterFolder: ".\" alone for the same folder, else ".\" followed
// by the relative path ("sub\", "..\sibling\") with a trailing "\"; "" when there is no relative path.
QString RelativeLocation(const QString& masterFolder, const QString& folder);
// The same, relative to the open master database's folder.
QString RelativeToOpenMaster(const QString& folder);

// Entry 0 is the open master database, then one entry per account in the order of its Users table;
// Accessible tells whether the account's file exists. When the list could not be built whole the failure
// has been reported and entry 0 is not Accessible.
QList<BackupFileEntry> BuildOpenMasterFileList();

// One entry per account in the order of its Users table, the ".\" locations resolved against the open
// master database's folder. Empty (the failure reported) when the rows cannot be read.
QList<UsernameLocationEntry> OpenMasterAccountList();

// The first entry whose USERNAME is name exactly (same letters, same case); null when there is none.
const UsernameLocationEntry* FindAccountEntry(const QList<UsernameLocationEntry>& list, const QString& name);

// The accounts whose database is the file at path (local or stored form); the open master database is
// named by "" when it is that file. Empty when no account uses it.
QStringList AccountsUsingFile(const QString& path);

// Records path in the data file as the master database of the next start, leaving this run on the master
// database it has open (where every location is still worked out from). 0 done, 1 failed (reported).
qint16 RecordMasterDBForNextStart(const QString& path);

// Opens the master database at localPath again as the one of this run.
void ReopenMasterDB(const QString& localPath);
