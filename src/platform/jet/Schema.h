#pragma once

#include "platform/jet/TableDef.h"

#include <QStringList>
#include <optional>

struct sqlite3;

namespace jet {

// Tables hold exactly their declared columns; record sets reach rows through SQLite's hidden rowid,
// which keeps insertion order. This is the name they use for it, so no column may take it.
inline const QString kRowIdColumn = QStringLiteral("_rowid_");

// The name as an SQL identifier.
QString quoteName(const QString& name);

// Text columns compare without regard to case (in WHERE, ORDER BY and indexes), as the engine's
// text comparison does. Registered on every connection before its first statement.
void registerTextCollation(sqlite3* db);

QStringList tableNames(sqlite3* db);
// The table's definition; nothing when there is no such table.
std::optional<TableDef> readTableDef(sqlite3* db, const QString& name);
// Creates the table with its columns in order and its indexes, all or nothing.
void createTable(sqlite3* db, const TableDef& def);

} // namespace jet
