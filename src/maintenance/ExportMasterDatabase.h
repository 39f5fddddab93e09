#pragma once

#include <QString>

// ExportMasterDatabase results.
constexpr qint16 ExportDone = 0;
constexpr qint16 ExportEmptyDeclined = 1; // the user declined to export a master database without accounts
constexpr qint16 ExportFailed = 3;        // aborted by the user or failed; the user has been told
constexpr qint16 ExportNoDestination = 4; // destFolder does not exist; nothing said

// The subfolder of an export that holds the copied user databases.
inline constexpr char ExportDatabasesFolder[] = "databasesV2";

// Copies the open master database and every account's database that can be reached into the new folder
// destFolder & folderName, the accounts' files into its "databasesV2" folder, and rewrites the copy so
// that every account it keeps points at ".\databasesV2\": the folder can be chosen as a master database
// by itself. Accounts whose file cannot be reached are left out of the copy, after the user agreed. A "\"
// is appended to destFolder when it does not end in a separator. The live master database is open again
// whatever the outcome.
qint16 ExportMasterDatabase(QString& destFolder, QString& folderName);
