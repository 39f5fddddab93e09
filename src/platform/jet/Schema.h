#pragma once

#include "platform/jet/TableDef.h"

#include <QStringList>
#include <optional>

struct sqlite3;

namespace jet {

// Every table carries a hidden row id that is never reused, so a bookmark of a deleted row stays
// invalid. Its name is one that no engine column can have.
inline const QString kRowIdColumn = QStringLiteral("!RowId");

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
