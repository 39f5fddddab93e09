#pragma once

#include "platform/jet/JetValue.h"
#include "platform/jet/TableDef.h"

#include <QList>
#include <QString>
#include <utility>

// The values of one row, column by column, in the order they are set.
using RowValues = QList<std::pair<QString, jet::Value>>;

// Column definitions: Text with its size in characters, any other type by its type alone.
jet::FieldDef TextColumn(const QString& name, int size);
jet::FieldDef TypedColumn(const QString& name, jet::FieldType type);

// A column of a table that gets one row at creation, with that row's value.
struct SeededColumn {
    jet::FieldDef field;
    jet::Value value;
};

// The definition and the creation row of a table given as seeded columns.
jet::TableDef SeededTableDef(const QString& name, const QList<SeededColumn>& columns);
RowValues SeededRow(const QList<SeededColumn>& columns);
