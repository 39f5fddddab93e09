/*
 * Opens a one-row table of the logged-in user's database and tells a damaged row from a missing
 * one before a caller works on it.
 */
#include "userdb/SingleRowTable.h"

#include "platform/desktop/MsgBox.h"
#include "userdb/UserDatabaseSession.h"

std::unique_ptr<jet::Recordset> openSingleRow(const QString& table, const QString& emptyText) {
    auto rs = requireUserDB().OpenRecordset(table);
    // Tested before the plain empty case, which would otherwise report a damaged row as missing.
    if (rs->RecordCount() == 0 && rs->UnreadableRecordCount() > 0) {
        ReportDamagedUserDatabase(QStringLiteral("The User Database for this account is damaged: its %1 row cannot "
                                                 "be read.")
                                      .arg(table),
                                  mb::Critical);
        return nullptr;
    }
    if (rs->RecordCount() == 0) {
        MsgBox(emptyText, mb::OKOnly);
        return nullptr;
    }
    rs->MoveFirst();
    return rs;
}
