#include "userdb/ServiceNameLists.h"

#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ErrorDetailsBox.h"
#include "userdb/RecordsetPosition.h"
#include "userdb/UserDatabaseSession.h"

#include <QSet>

void FillServiceNameList(ListControl& combo) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        combo.clear();
        QStringList names;
        forEachRow(details, [&](const jet::Recordset& row) {
            names.append(row.Field(QStringLiteral("isp_name")).toDisplayText());
        });
        combo.addItems(names);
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
        // The entries so far, beside the list, so that each name is looked up at once.
        QSet<QString> listed;
        QStringList others;
        for (const QString& entry : {QStringLiteral("------------Other Username's in use:------------"), QString()}) {
            combo.addItem(entry);
            listed.insert(entry);
        }
        forEachRow(details, [&](const jet::Recordset& row) {
            const jet::Value stored = row.Field(QStringLiteral("username"));
            if (stored.isNull())
                return;
            const QString name = DecryptString(stored.toText(), ENC_BLOWFISH);
            if (!listed.contains(name)) {
                others.append(name);
                listed.insert(name);
            }
        });
        combo.addItems(others);
        return 0;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Filling username combo box!"), 9997, e, mb::Critical);
        return 1;
    }
}
