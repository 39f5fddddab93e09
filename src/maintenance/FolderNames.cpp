/*
 * Joins a prefix to a time stamp that is accurate to the second, so two suggestions made within
 * one second can be identical.
 */
#include "maintenance/FolderNames.h"

#include "base/DayCount.h"

namespace {

constexpr qsizetype kAccountNameChars = 25;

QString stampNow() {
    return dateStamp(QDateTime::currentDateTime());
}

} // namespace

QString SuggestedBackupFolderName() {
    return QStringLiteral("TVKBackup") + stampNow();
}

QString SuggestedMasterExportFolderName() {
    return QStringLiteral("TVKV2Export") + stampNow();
}

QString SuggestedUserExportFolderName(const QString& accountName) {
    // A 30-character account name loses its last five characters here.
    const QString name = accountName.isEmpty() ? QStringLiteral("User") : accountName.left(kAccountNameChars);
    return QStringLiteral("TVKUDExport-") + name + u'-' + stampNow();
}
