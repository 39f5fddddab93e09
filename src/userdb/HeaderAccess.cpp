/*
 * Moves the first Header row between its table and a UserDBHeader. Loading and saving go through
 * the same column list, so a member named there travels both ways, and each call opens the row
 * afresh. A RuntimeError raised on the way is caught and reported here; callers see only a result
 * code or an empty text.
 */
#include "userdb/HeaderAccess.h"

#include "platform/desktop/MsgBox.h"
#include "storage/MappedColumns.h"
#include "storage/basErrorReporting.h"
#include "userdb/SingleRowTable.h"

namespace {

using Column = MappedColumn<UserDBHeader>;

// A member missing from this list would keep its default after a load and never reach the table on
// a save.
const Column Columns[] = {
    MAPPED_COLUMN(UserDBHeader, Username),
    MAPPED_COLUMN(UserDBHeader, Which_OWH_Used),
    MAPPED_COLUMN(UserDBHeader, Main_Encryption_Method_used),
    MAPPED_COLUMN(UserDBHeader, Date_Created),
    MAPPED_COLUMN(UserDBHeader, Actual_Name),
    MAPPED_COLUMN(UserDBHeader, Short_Description),
    MAPPED_COLUMN(UserDBHeader, Last_Date_Changed),
    MAPPED_COLUMN(UserDBHeader, Last_Known_Backup_Date),
    MAPPED_COLUMN(UserDBHeader, Checksum),
    MAPPED_COLUMN(UserDBHeader, Last_Recorded_backup_Location),
    MAPPED_COLUMN(UserDBHeader, Actual_Pwd),
    MAPPED_COLUMN(UserDBHeader, Version),
    MAPPED_COLUMN(UserDBHeader, Spare1),
    MAPPED_COLUMN(UserDBHeader, Spare2),
    MAPPED_COLUMN(UserDBHeader, Spare3),
    MAPPED_COLUMN(UserDBHeader, Spare4),
};

std::unique_ptr<jet::Recordset> openHeaderRow() {
    return openSingleRow(QStringLiteral("Header"), QStringLiteral("Error - 24463. No Header Records"));
}

} // namespace

qint32 LoadUserDBHeader(UserDBHeader& hdr) {
    try {
        auto rs = openHeaderRow();
        if (!rs) {
            hdr = UserDBHeader();
            return 4;
        }
        // Filled apart from hdr, so a read that fails half-way never leaves a mix of old and new
        // columns there.
        UserDBHeader loaded;
        readColumns(*rs, std::span<const Column>(Columns), loaded);
        hdr = loaded;
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Loading up Header Table!"), 9997, e, mb::Critical);
        hdr = UserDBHeader();
        return 6;
    }
}

qint32 SaveUserDBHeader(const UserDBHeader& hdr) {
    try {
        auto rs = openHeaderRow();
        if (!rs)
            return 4;
        // The column writes need the row in edit mode, and only Update stores them: if one raises,
        // Update is skipped and the stored row stays as it was.
        rs->Edit();
        writeColumns(*rs, std::span<const Column>(Columns), hdr);
        rs->Update();
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Loading up Header Table!"), 9997, e, mb::Critical);
        return 6;
    }
}

// Reads the one column without loading the rest. A missing row and a reported error both give an
// empty text, so the caller cannot tell them apart.
QString GetHeaderActualPwd() {
    try {
        auto rs = openHeaderRow();
        return rs ? rs->Field(QStringLiteral("Actual_Pwd")).toText() : QString();
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Internaly examining header Table 345546!"), 9997, e, mb::Critical);
        return QString();
    }
}
