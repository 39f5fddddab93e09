#pragma once

#include "storage/TableSchema.h"

// The characters a stored password (Users.Raw_Password) can hold.
constexpr int StoredPasswordLength = 30;

// The two tables of the master database, columns in their stored order.
jet::TableDef UsersTableDef();
jet::TableDef GlobalPrefsTableDef();

// The one row a new GlobalPrefsAndSettings table gets.
RowValues GlobalPrefsCreationRow();
