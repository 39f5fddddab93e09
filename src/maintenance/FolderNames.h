#pragma once

#include <QString>

// The names suggested for the folders that backups and exports create, stamped with the current local
// date and time as "ddmmyy-hhnnss".

// "TVKBackup" and the stamp: a complete backup.
QString SuggestedBackupFolderName();
// "TVKV2Export" and the stamp: a master database export.
QString SuggestedMasterExportFolderName();
// "TVKUDExport-", the account name's first 25 characters ("User" for none), "-" and the stamp.
QString SuggestedUserExportFolderName(const QString& accountName);
