#include "userdb/SingleRowTable.h"

#include "platform/desktop/MsgBox.h"
#include "userdb/UserDatabaseSession.h"

std::unique_ptr<jet::Recordset> openSingleRow(const QString& table, const QString& emptyText) {
    auto rs = requireUserDB().OpenRecordset(table);
    if (rs->RecordCount() == 0) {
        MsgBox(emptyText, mb::OKOnly);
        return nullptr;
    }
    rs->MoveFirst();
    return rs;
}
