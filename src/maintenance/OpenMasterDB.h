#pragma once

#include "storage/modMasterDBDataAccess.h"

#include <QList>
#include <QString>

// What the maintenance windows need of the master database this run has open, beyond storage's routines.

// The stored location of folder relative to masterFolder: ".\" alone for the same folder, else ".\" followed
// by the relative path ("sub\", "..\sibling\") with a trailing "\"; "" when there is no relative path.
QString RelativeLocation(const QString& masterFolder, const QString& folder);
// The same, relative to the open master database's folder.
QString RelativeToOpenMaster(const QString& folder);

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
