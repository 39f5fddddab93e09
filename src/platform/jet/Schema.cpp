/*
 * Turns table definitions into SQLite tables and indexes and reads them back from SQLite's own
 * schema, so no separate catalogue has to be kept in step. Creation checks the whole definition
 * first, then builds it inside a savepoint; reading goes from the list of table names to the
 * columns and then the indexes. Both directions depend on the same conventions: the declared type
 * text carries each field's type, and the stored index name carries its table's name. The text
 * collation must be registered on a connection before text columns are created or compared there.
 */
#include "platform/jet/Schema.h"

#include "platform/jet/ColumnType.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Statement.h"

#include <QSet>
#include <sqlite3.h>

namespace jet {

namespace {

const QString kCollation = QStringLiteral("JETTEXT");
constexpr int kMaxTextSize = 255;

// SQLite passes lengths in bytes and does not promise a closing NUL, so both lengths are needed to
// decode the texts. "ABC" and "abc" give 0 and so count as equal in comparisons and indexes.
int compareText(void*, int leftBytes, const void* left, int rightBytes, const void* right) {
    const QString a = QString::fromUtf8(static_cast<const char*>(left), leftBytes);
    const QString b = QString::fromUtf8(static_cast<const char*>(right), rightBytes);
    return a.compare(b, Qt::CaseInsensitive);
}

// Index names are per table in the engine but per database in SQLite, so they carry the table's name
// and a "." (a character no engine name may hold).
QString storedIndexName(const QString& table, const QString& index) {
    // An empty index name yields just the prefix, such as "Orders.", which readTableDef uses to
    // strip stored names.
    return table + u'.' + index;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void checkDefinition(sqlite3* db, const TableDef& def) {
    // A "." in a table name would make the stored index names ambiguous, since the first "." ends
    // the table part.
    if (def.name.trimmed().isEmpty() || def.name.contains(u'.'))
        raise(err::InvalidArgument);
    if (readTableDef(db, def.name))
        raise(err::TableExists, def.name);
    if (def.fields.isEmpty())
        raise(err::NoFieldDefined);
    QSet<QString> names;
    for (const FieldDef& field : def.fields) {
        if (field.name.trimmed().isEmpty() || sameName(field.name, kRowIdColumn))
            raise(err::InvalidArgument);
        if (field.type == FieldType::Text && (field.size < 1 || field.size > kMaxTextSize))
            raise(err::InvalidArgument);
        // The set holds lower-cased names, so "Id" and "ID" count as the same field.
        if (names.contains(field.name.toLower()))
            raise(err::FieldDefinedTwice);
        names.insert(field.name.toLower());
    }
    QSet<QString> indexNames;
    for (const IndexDef& index : def.indexes) {
        if (index.name.trimmed().isEmpty())
            raise(err::InvalidArgument);
        if (indexNames.contains(index.name.toLower()))
            raise(err::IndexExists, index.name);
        indexNames.insert(index.name.toLower());
        // This lookup needs the complete set of field names, which is why the fields are checked
        // before the indexes.
        if (!names.contains(index.field.toLower()))
            raise(err::ItemNotFound);
    }
}

QString createTableSql(const TableDef& def) {
    QStringList columns;
    for (const FieldDef& field : def.fields) {
        QString column = quoteName(field.name) + u' ' + declaredType(field);
        // Declaring the collation on the column lets comparisons, sorting and the indexes made
        // later use it without naming it again.
        if (field.type == FieldType::Text || field.type == FieldType::Memo)
            column += QStringLiteral(" COLLATE ") + kCollation;
        columns << column;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(def.name), columns.join(QStringLiteral(", ")));
}

} // namespace

QString quoteName(const QString& name) {
    QString quoted = name;
    // A quote inside a quoted identifier is written twice: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void registerTextCollation(sqlite3* db) {
    const int rc =
        sqlite3_create_collation_v2(db, kCollation.toUtf8().constData(), SQLITE_UTF8, nullptr, compareText, nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc);
}

QStringList tableNames(sqlite3* db) {
    // The underscore is a wildcard in LIKE; without the escape a user table named "sqlitex1" would
    // be hidden as well.
    Statement statement(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                           "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (statement.step())
        names << statement.value(0).toText();
    return names;
}

std::optional<TableDef> readTableDef(sqlite3* db, const QString& name) {
    TableDef def;
    // Keeps the spelling stored in the schema rather than the caller's, because the index query
    // below compares tbl_name exactly.
    for (const QString& table : tableNames(db))
        if (sameName(table, name))
            def.name = table;
    if (def.name.isEmpty())
        return std::nullopt;

    Statement columns(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(def.name)));
    while (columns.step()) {
        const QString column = columns.value(1).toText();
        const auto field = fieldFromDeclaredType(column, columns.value(2).toDisplayText());
        if (!field)
            raise(err::UnrecognizedFormat, QString::fromUtf8(sqlite3_db_filename(db, "main")));
        def.fields << *field;
    }

    // Indexes that SQLite makes itself for constraints have no SQL text and are left out.
    Statement indexes(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                         "AND sql IS NOT NULL ORDER BY rowid"));
    indexes.bind({def.name});
    const QString prefix = storedIndexName(def.name, QString());
    while (indexes.step()) {
        const QString stored = indexes.value(0).toText();
        Statement info(db, QStringLiteral("PRAGMA index_info(%1)").arg(quoteName(stored)));
        // Takes the index's first column. "Orders.ByDate" is reported as "ByDate"; a name without
        // the table's prefix is kept whole.
        if (info.step())
            def.indexes << IndexDef{stored.startsWith(prefix) ? stored.mid(prefix.size()) : stored,
                                    info.value(2).toText()};
    }
    return def;
}

void createTable(sqlite3* db, const TableDef& def) {
    checkDefinition(db, def);
    // A savepoint also works inside a transaction that is already open, where BEGIN would fail.
    execute(db, QStringLiteral("SAVEPOINT jet_create_table"));
    try {
        execute(db, createTableSql(def));
        for (const IndexDef& index : def.indexes)
            execute(db, QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                            .arg(quoteName(storedIndexName(def.name, index.name)), quoteName(def.name),
                                 quoteName(index.field)));
        execute(db, QStringLiteral("RELEASE jet_create_table"));
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open; the RELEASE after it closes
        // it.
        execute(db, QStringLiteral("ROLLBACK TO jet_create_table"));
        execute(db, QStringLiteral("RELEASE jet_create_table"));
        throw;
    }
}

} // namespace jet
