#pragma once

#include "platform/jet/JetValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The files of the program's first major version, read only. Errors are jet::Error with the engine's
// numbers.
namespace jetv1 {

// One table read whole when it was opened: its rows in stored order and a current position.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, QList<QList<jet::Value>> rows);

    int RecordCount() const { return int(m_rows.size()); }
    bool IsEOF() const { return m_position >= m_rows.size(); }
    void MoveFirst() { m_position = 0; }
    // Past the last row IsEOF becomes true; moving on from there raises 3021.
    void MoveNext();
    // The current row's value of a column named in any case: 3021 with no current row, 3265 for a column
    // the table does not have.
    jet::Value Field(const QString& column) const;

    const QStringList& columns() const { return m_columns; }
    const QList<QList<jet::Value>>& rows() const { return m_rows; }

private:
    QStringList m_columns;
    QList<QList<jet::Value>> m_rows;
    qsizetype m_position = 0;
};

// A table of a version-1 file, read whole.
struct NamedTable {
    QString name;
    Recordset table;
};

// An open version-1 file.
class Database {
public:
    virtual ~Database() = default;
    // 3078 when the file has no such table.
    virtual Recordset OpenRecordset(const QString& table) = 0;
};

// A file whose tables were all read when it was opened.
class ReadDatabase : public Database {
public:
    explicit ReadDatabase(QList<NamedTable> tables) : m_tables(std::move(tables)) {}
    Recordset OpenRecordset(const QString& table) override;

private:
    QList<NamedTable> m_tables;
};

// Opens the file at a local path for reading with its database password. Errors: 3044 missing folder,
// 3024 missing file, 3051 unreadable, 3343 not a version-1 database file, 3031 wrong password, 3049 a
// damaged file.
using Opener = std::function<std::unique_ptr<Database>(const QString& path, const QString& password)>;

} // namespace jetv1
