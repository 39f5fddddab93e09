/*
 * Small builders for column and table definitions. A list of seeded columns is split in two:
 * SeededTableDef takes the column halves and SeededRow the values, both in list order.
 */
#include "storage/TableSchema.h"

jet::FieldDef TextColumn(const QString& name, int size) {
    return {name, jet::FieldType::Text, size};
}

jet::FieldDef TypedColumn(const QString& name, jet::FieldType type) {
    return {name, type};
}

jet::TableDef SeededTableDef(const QString& name, const QList<SeededColumn>& columns) {
    // A table defined this way has no index.
    jet::TableDef def{name, {}, {}};
    for (const SeededColumn& column : columns)
        def.fields.append(column.field);
    return def;
}

RowValues SeededRow(const QList<SeededColumn>& columns) {
    RowValues row;
    for (const SeededColumn& column : columns)
        row.append({column.field.name, column.value});
    return row;
}
