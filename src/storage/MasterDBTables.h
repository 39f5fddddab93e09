#pragma once

#include "storage/TableSchema.h"

// The two tables of the master database, columns in their stored order.
jet::TableDef UsersTableDef();
jet::TableDef GlobalPrefsTableDef();

// The one row a new GlobalPrefsAndSettings table gets.
RowValues GlobalPrefsCreationRow();
