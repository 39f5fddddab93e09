/*
 * Wraps SQLite's prepared statements: SQL is prepared or borrowed from the connection, given its
 * values, stepped row by row and read column by column. A column is first taken as a StoredValue
 * in SQLite's own storage class and then converted to the field type the caller asks for. That
 * split lets a row be copied cheaply and converted later, by the same rules as a direct read.
 * Failing SQLite calls that are checked here end in raiseSqlite, which translates the result code
 * into an engine error.
 */
#include "platform/jet/Statement.h"

#include "platform/jet/DatabaseState.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"

#include <sqlite3.h>

namespace jet {

namespace {

QString fromUtf8(const void* text, int bytes) {
    return QString::fromUtf8(static_cast<const char*>(text), bytes);
}

} // namespace

// Reads up to the closing NUL. The cast to uchar keeps bytes above 127 from turning into negative
// numbers. An SQL comment counts as other text.
bool onlyBlanks(const char* text) {
    for (; *text; ++text)
        if (*text != ';' && !QChar::isSpace(uchar(*text)))
            return false;
    return true;
}

void raiseSqlite(sqlite3* db, int rc, const QString& subject) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    const QString file = QString::fromUtf8(sqlite3_db_filename(db, "main"));
    // The low byte is the primary code, so extended codes share its case: SQLITE_IOERR_READ, 266,
    // becomes 10, SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(err::CurrentlyLocked);
    case SQLITE_READONLY:
        raise(err::ReadOnly);
    case SQLITE_FULL:
        raise(err::DiskFull);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        raise(err::CorruptDatabase, file);
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
        raise(err::CannotOpenFile, file);
    case SQLITE_ERROR: {
        // SQLITE_ERROR covers many causes, so the message text decides. "no such table: Orders"
        // raises InputTableNotFound with "Orders" as its subject.
        if (message.startsWith(QLatin1String("malformed database schema")))
            raise(err::CorruptDatabase, file);
        const QLatin1String noTable("no such table: ");
        if (message.startsWith(noTable))
            raise(err::InputTableNotFound, message.mid(noTable.size()));
        raise(err::SyntaxError, subject.isEmpty() ? message : QStringLiteral("%1 (%2)").arg(subject, message));
    }
    default:
        raise(err::Generic, message);
    }
}

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db), m_sql(sql) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail);
    // When preparing fails SQLite leaves m_stmt null, so nothing leaks even though the destructor
    // does not run for a constructor that throws.
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc, sql);
    // SQL that is empty or only a comment prepares without error but gives no statement.
    if (!m_stmt)
        raise(err::SyntaxError, sql);
    // tail points into text's buffer, so it has to be examined before the constructor returns.
    m_trailing = tail && !onlyBlanks(tail);
}

Statement::Statement(DatabaseState& state, const QString& sql) : m_db(state.handle()), m_keeper(&state), m_sql(sql) {
    // The state is kept as a plain pointer and used again in the destructor, so it must outlive
    // this object.
    const DatabaseState::Prepared prepared = state.takeStatement(sql);
    m_stmt = prepared.stmt;
    m_trailing = prepared.trailing;
}

Statement::~Statement() {
    // A borrowed statement goes back under the SQL it was taken with, together with its trailing
    // flag; one prepared here is finalized.
    if (m_keeper)
        m_keeper->giveBack(m_sql, {m_stmt, m_trailing});
    else
        sqlite3_finalize(m_stmt);
}

void Statement::bind(const QList<Value>& values) {
    const int wanted = sqlite3_bind_parameter_count(m_stmt);
    // The error names how many values are missing: three parameters and one value give "2".
    if (values.size() < wanted)
        raise(err::TooFewParameters, QString::number(wanted - values.size()));
    if (values.size() > wanted)
        raise(err::InvalidArgument);
    for (int i = 0; i < wanted; ++i) {
        const Value::Data& data = values[i].data();
        int rc = SQLITE_OK;
        if (const auto* whole = std::get_if<qint64>(&data)) {
            // SQLite numbers parameters from 1, the list from 0.
            rc = sqlite3_bind_int64(m_stmt, i + 1, *whole);
        } else if (const auto* number = std::get_if<double>(&data)) {
            rc = sqlite3_bind_double(m_stmt, i + 1, *number);
        } else if (const auto* text = std::get_if<QString>(&data)) {
            // An explicit length keeps embedded NUL characters.
            const QByteArray bytes = text->toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, since bytes is gone at the end of this
            // block, before the statement is stepped.
            rc = sqlite3_bind_text(m_stmt, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else {
            // Whatever is not a whole number, a double or a text is bound as NULL.
            rc = sqlite3_bind_null(m_stmt, i + 1);
        }
        if (rc != SQLITE_OK)
            raiseSqlite(m_db, rc, m_sql);
    }
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    raiseSqlite(m_db, rc, m_sql);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::originTable(int column) const {
    // An expression has no origin, so SQLite returns a null pointer, which becomes an empty
    // string. These origin calls need an SQLite built with column metadata.
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, column));
}

QString Statement::originColumn(int column) const {
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, column));
}

QString Statement::declaredType(int column) const {
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, column));
}

qint64 Statement::wholeNumber(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

// The text pointer belongs to SQLite and holds only until the statement is stepped, reset or
// finalized; copyRow exists for values needed longer.
StoredValue Statement::stored(int column) const {
    StoredValue stored{sqlite3_column_type(m_stmt, column)};
    if (stored.kind == SQLITE_INTEGER) {
        stored.whole = sqlite3_column_int64(m_stmt, column);
    } else if (stored.kind == SQLITE_FLOAT) {
        stored.number = sqlite3_column_double(m_stmt, column);
    } else if (stored.kind != SQLITE_NULL) {
        // The text is fetched before its length, because fetching may convert the value and the
        // length must be that of the converted bytes.
        stored.text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        stored.bytes = sqlite3_column_bytes(m_stmt, column);
    }
    return stored;
}

Value Statement::value(int column, std::optional<FieldType> type) const {
    return stored(column).toValue(type);
}

void Statement::copyRow(StoredRow& row) const {
    const int columns = columnCount();
    row.m_values.resize(columns);
    // -1 marks a column without text. Offsets are kept instead of pointers because appending can
    // move the buffer: texts "ab" and "cde" start at 0 and 2.
    row.m_textStarts.fill(-1, columns);
    row.m_text.clear();
    for (int column = 0; column < columns; ++column) {
        StoredValue value = stored(column);
        if (value.text) {
            row.m_textStarts[column] = int(row.m_text.size());
            row.m_text.append(value.text, value.bytes);
            value.text = nullptr;
        }
        row.m_values[column] = value;
    }
}

Value StoredRow::value(int column, std::optional<FieldType> type) const {
    StoredValue stored = m_values[column];
    // Points the copied value back into this row's buffer, for just as long as the conversion
    // takes.
    if (m_textStarts[column] >= 0)
        stored.text = m_text.constData() + m_textStarts[column];
    return stored.toValue(type);
}

Value StoredValue::toValue(std::optional<FieldType> type) const {
    switch (kind) {
    case SQLITE_NULL:
        return Value();
    case SQLITE_INTEGER:
        // A Date or Double may be stored as a whole number, so 2 is read as 2.0. Without a
        // requested type neither this test nor the next matches, and the number stays whole.
        if (type == FieldType::Date || type == FieldType::Double)
            return toDouble(double(whole), type);
        if (type == FieldType::Text || type == FieldType::Memo)
            return QString::number(whole);
        return whole;
    case SQLITE_FLOAT:
        return toDouble(number, type);
    default:
        // Stored text stays text whatever type was asked for; no number is parsed from it.
        return fromUtf8(text, bytes);
    }
}

Value StoredValue::toDouble(double value, std::optional<FieldType> type) {
    if (type == FieldType::Date)
        return Value::date(value);
    // Goes through Value so that a number read as text has the form Value gives it.
    if (type == FieldType::Text || type == FieldType::Memo)
        return Value(value).toText();
    return value;
}

void execute(sqlite3* db, const QString& sql) {
    Statement statement(db, sql);
    while (statement.step()) {
    }
}

} // namespace jet
