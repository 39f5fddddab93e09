/*
 * Fills two list controls from the open service table: one with the service names as stored, the
 * other with the decrypted user names in use. Both take a whole column through ColumnValues, and
 * both call themselves again when MendDamagedServices reports that it has mended the tables.
 * Otherwise the error is shown to the user.
 */
#include "userdb/ServiceNameLists.h"

#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ErrorDetailsBox.h"
#include "userdb/UserDatabaseSession.h"

#include <QSet>

void FillServiceNameList(ListControl& combo) {
    try {
        // Read before the list is cleared, so a failed read leaves the old entries in place.
        const QList<jet::Value> stored = requireOpen(gRsISPDetails).ColumnValues(QStringLiteral("isp_name"));
        combo.clear();
        QStringList names;
        names.reserve(stored.size());
        for (const jet::Value& name : stored)
            names.append(name.toDisplayText());
        combo.addItems(names);
    } catch (const RuntimeError& e) {
        // Filled again with the services that remain.
        if (MendDamagedServices())
            FillServiceNameList(combo);
        else
            ShowErrorDetailsBox(QStringLiteral("Error finding first record!"), e);
    }
}

qint32 FillOtherUsernamesCombo(EditableListControl& combo) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        if (details.RecordCount() == 0)
            return 2;
        const QList<jet::Value> stored = details.ColumnValues(QStringLiteral("username"));
        combo.setText(QString());
        combo.clear();
        // The entries so far, beside the list, so that each name is looked up at once.
        QSet<QString> listed;
        QStringList others;
        // Both fixed entries also go into listed, so a user name that decrypts to an empty text
        // adds no second empty entry.
        for (const QString& entry : {QStringLiteral("------------Other Username's in use:------------"), QString()}) {
            combo.addItem(entry);
            listed.insert(entry);
        }
        // One key decrypts equal stored texts to equal names: each is decrypted once.
        QSet<QString> decrypted;
        for (const jet::Value& value : stored) {
            if (value.isNull())
                continue;
            const QString encrypted = value.toText();
            if (decrypted.contains(encrypted))
                continue;
            decrypted.insert(encrypted);
            const QString name = DecryptString(encrypted, ENC_BLOWFISH);
            // The check above compares stored texts, this one the names: two different stored
            // texts that decrypt alike give one entry.
            if (!listed.contains(name)) {
                others.append(name);
                listed.insert(name);
            }
        }
        // Added in one call after the loop, so an error raised while decrypting leaves just the
        // two fixed entries.
        combo.addItems(others);
        return 0;
    } catch (const RuntimeError& e) {
        if (MendDamagedServices())
            return FillOtherUsernamesCombo(combo);
        ShowApplicationError(QStringLiteral("Error Filling username combo box!"), 9997, e, mb::Critical);
        return 1;
    }
}
