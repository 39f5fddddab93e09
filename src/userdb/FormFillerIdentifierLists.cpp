/*
 * Fills the two pick lists from which an identity or a card is chosen, reading the session's open
 * record sets through one shared helper. A runtime error ends in a message box instead of reaching
 * the caller.
 */
#include "userdb/FormFillerIdentifierLists.h"

#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "userdb/RecordsetPosition.h"
#include "userdb/UserDatabaseSession.h"

namespace {

void fillIdentifiers(ListControl& combo, const std::unique_ptr<jet::Recordset>& set, const QString& column,
                     const char* failureText) {
    try {
        // This comes before the clear, so if it throws, the list keeps its old entries.
        jet::Recordset& rs = requireOpen(set);
        combo.clear();
        forEachRow(rs, [&](const jet::Recordset& row) {
            const jet::Value identifier = row.Field(column);
            // Rows without an identifier get no entry.
            if (!identifier.isNull())
                combo.addItem(identifier.toText());
        });
    } catch (const RuntimeError& e) {
        ShowApplicationError(QString::fromLatin1(failureText), 9997, e, mb::Critical);
    }
}

} // namespace

void FillPersonalRecordIdentifierCombo(ListControl& combo) {
    fillIdentifiers(combo, gRsPersonalDetails, QStringLiteral("Personal_Record_Identifier"),
                    "Error Creating Personal Details Combo");
}

void FillCardIdentifierCombo(ListControl& combo) {
    fillIdentifiers(combo, gRsCreditCardDetails, QStringLiteral("Card_Identifier"), "Error Getting Credit Card List");
}
