#include "userdb/ServiceNameLists.h"

#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ErrorDetailsBox.h"
#include "userdb/RecordsetPosition.h"
#include "userdb/UserDatabaseSession.h"

namespace {

bool listHolds(const EditableListControl& combo, const QString& text) {
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i) == text)
            return true;
    }
    return false;
}

} // namespace

void FillServiceNameList(ListControl& combo) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        combo.clear();
        forEachRow(details, [&](const jet::Recordset& row) {
            combo.addItem(row.Field(QStringLiteral("isp_name")).toDisplayText());
        });
    } catch (const RuntimeError& e) {
        ShowErrorDetailsBox(QStringLiteral("Error finding first record!"), e);
    }
}

qint32 FillOtherUsernamesCombo(EditableListControl& combo) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        if (details.RecordCount() == 0)
            return 2;
        combo.setText(QString());
        combo.clear();
        combo.addItem(QStringLiteral("------------Other Username's in use:------------"));
        combo.addItem(QString());
        forEachRow(details, [&](const jet::Recordset& row) {
            const jet::Value stored = row.Field(QStringLiteral("username"));
            if (stored.isNull())
                return;
            const QString name = DecryptString(stored.toText(), ENC_BLOWFISH);
            if (!listHolds(combo, name))
                combo.addItem(name);
        });
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Filling username combo box!"), 9997, e, mb::Critical);
        return 1;
    }
}
