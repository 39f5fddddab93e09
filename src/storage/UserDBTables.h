#pragma once

#include "storage/TableSchema.h"

// The eight tables of a user database, columns in their stored order: the access code reaches
// several of them by ordinal.
jet::TableDef ISPDetailsTableDef();
jet::TableDef ISPDetails2TableDef();
jet::TableDef PersonalDetailsTableDef();
jet::TableDef CreditCardTableDef();
jet::TableDef MiscDetailsTableDef();
jet::TableDef PreferencesTableDef();
jet::TableDef HeaderTableDef();
jet::TableDef AutoFillFieldsTableDef();

// The one row a new Preferences table gets: every setting at its default.
RowValues PreferencesCreationRow();
