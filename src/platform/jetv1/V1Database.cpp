/*
 * Serves tables already held in memory: ReadDatabase finds one by name, and Recordset steps
 * through its rows.
 */
#include "platform/jetv1/V1Database.h"

#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"

#include <algorithm>

namespace jetv1 {

Recordset::Recordset(QStringList columns, QList<QList<jet::Value>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

void Recordset::MoveNext() {
    if (IsEOF())
        jet::raise(jet::err::NoCurrentRecord);
    ++m_position;
}

jet::Value Recordset::Field(const QString& column) const {
    const auto match = std::find_if(m_columns.cbegin(), m_columns.cend(), [&](const QString& name) {
        return name.compare(column, Qt::CaseInsensitive) == 0;
    });
    // Tested before the position, so an unknown column raises ItemNotFound even past the last row.
    if (match == m_columns.cend())
        jet::raise(jet::err::ItemNotFound);
    if (IsEOF())
        jet::raise(jet::err::NoCurrentRecord);
    return m_rows[m_position].value(match - m_columns.cbegin());
}

Recordset ReadDatabase::OpenRecordset(const QString& table) {
    // Returns a copy, so moving through it leaves the stored table at its first row.
    for (const NamedTable& named : m_tables)
        if (named.name.compare(table, Qt::CaseInsensitive) == 0)
            return named.table;
    jet::raise(jet::err::InputTableNotFound, table);
}

} // namespace jetv1
