#pragma once

#include "platform/jet/JetValue.h"
#include "platform/jet/TableDef.h"

#include <QList>
#include <QString>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

class DatabaseState;
class StoredRow;

// One column's value as the engine stores it; text points at bytes kept elsewhere.
struct StoredValue {
    int kind = 0; // the engine's type code
    qint64 whole = 0;
    double number = 0;
    const char* text = nullptr;
    int bytes = 0;

    // The value, read as the given engine type when there is one, else as stored.
    Value toValue(std::optional<FieldType> type) const;

private:
    static Value toDouble(double value, std::optional<FieldType> type);
};

// One prepared SQL statement; failures raise jet::Error with the engine's numbers.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    // One of the statements the connection keeps prepared, given back to it when this object goes.
    Statement(DatabaseState& state, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds values, in order, to every "?" of the statement (3061 when too few are given).
    void bind(const QList<Value>& values);
    // True while a row is available; false when the statement has run to its end.
    bool step();
    // Whether text other than blanks and ";" follows the statement.
    bool hasTrailingText() const { return m_trailing; }

    int columnCount() const;
    QString columnName(int column) const;
    // Table and column a result column reads, empty for an expression.
    QString originTable(int column) const;
    QString originColumn(int column) const;
    QString declaredType(int column) const;
    qint64 wholeNumber(int column) const;
    // The column's value, read as the given engine type when there is one, else as stored.
    Value value(int column, std::optional<FieldType> type = std::nullopt) const;
    // Copies every column of the current row as stored, to be read later.
    void copyRow(StoredRow& row) const;

private:
    sqlite3* m_db;
    DatabaseState* m_keeper = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    bool m_trailing = false;
};

// A row copied from a statement, its values made on demand: a row of many columns costs little when only
// some of them are read.
class StoredRow {
public:
    Value value(int column, std::optional<FieldType> type) const;

private:
    friend class Statement;
    QList<StoredValue> m_values; // texts not set: they are at m_textStarts in m_text
    QList<int> m_textStarts;
    QByteArray m_text;
};

// Whether text holds only blanks and ";" (what may follow a statement).
bool onlyBlanks(const char* text);

// Runs SQL that returns nothing the caller reads (pragmas, transaction control).
void execute(sqlite3* db, const QString& sql);

// Raises the engine error that stands for an SQLite result code; subject names the statement or file.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const QString& subject = {});

} // namespace jet
