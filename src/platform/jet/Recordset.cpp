#include "platform/jet/Recordset.h"

#include "platform/jet/ColumnType.h"
#include "platform/jet/DatabaseState.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Statement.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace jet {

namespace {

const QRegularExpression kSelectStart(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);

// The origin SQLite reports for the hidden row id, whichever of its names the statement uses.
const QString kRowIdOrigin = QStringLiteral("rowid");

bool hasOrderBy(const QString& sql) {
    static const QRegularExpression quoted(QStringLiteral("'[^']*'|\"[^\"]*\"|\\[[^\\]]*\\]"));
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return QString(sql).replace(quoted, QStringLiteral(" ")).contains(orderBy);
}

// The dynaset's statement with the row id in front: its rows are the set's members, in the SELECT's
// order, ties (and a SELECT without ORDER BY) in insertion order.
QString dynasetSql(const QString& select) {
    QString sql = select.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    const QString order =
        hasOrderBy(sql) ? QStringLiteral(", ") + kRowIdColumn : QStringLiteral(" ORDER BY ") + kRowIdColumn;
    return QStringLiteral("SELECT %1, %2%3").arg(kRowIdColumn, sql.mid(kSelectStart.match(sql).capturedEnd()), order);
}

// Snapshot finds compare as the engine does: text without regard to case, numbers by value.
bool matches(const Value& stored, const Value& wanted) {
    if (stored.isNull() || wanted.isNull())
        return false;
    if (stored.isText() && wanted.isText())
        return stored.toText().compare(wanted.toText(), Qt::CaseInsensitive) == 0;
    try {
        return stored.toDouble() == wanted.toDouble();
    } catch (const RuntimeError&) {
        return false;
    }
}

} // namespace

struct Recordset::Impl {
    std::shared_ptr<DatabaseState> state;
    RecordsetType type = RecordsetType::Dynaset;
    bool closed = false;
    QString rowsSql;
    QList<Value> params;

    QStringList names;
    QString table;                         // dynaset: the table it reads
    QList<FieldDef> fields;                // dynaset: the table's definition of each field
    QList<std::optional<FieldType>> types; // snapshot: each field's engine type, where it reads a column
    QList<QList<Value>> rows;              // snapshot: the copied rows
    QList<qint64> ids;                     // dynaset: row ids; snapshot: indexes into rows

    int pos = -1;
    bool bof = true;
    bool eof = true;
    bool deleted = false; // the current row was deleted; pos is the row that followed it

    EditMode mode = EditMode::None;
    QMap<int, Value> changes;
    std::optional<qint64> lastModified;
    bool noMatch = false;

    bool isDynaset() const { return type == RecordsetType::Dynaset; }

    sqlite3* db() const {
        if (closed)
            raise(err::ObjectClosed);
        return state->handle();
    }

    void checkUpdatable() const {
        if (!isDynaset())
            raise(err::ReadOnly);
    }

    int column(const QString& name) const {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        raise(err::ItemNotFound);
    }

    void checkColumn(int ordinal) const {
        if (ordinal < 0 || ordinal >= names.size())
            raise(err::ItemNotFound);
    }

    bool hasCurrent() const { return !bof && !eof && !deleted && pos >= 0 && pos < ids.size(); }

    qint64 currentId() const {
        if (!hasCurrent())
            raise(err::NoCurrentRecord);
        return ids[pos];
    }

    void setCurrent(int index) {
        pos = index;
        bof = eof = deleted = false;
    }

    void cancelEdit() {
        mode = EditMode::None;
        changes.clear();
    }

    QString whereRowId() const { return QStringLiteral(" WHERE %1 = ?").arg(kRowIdColumn); }

    bool rowExists(qint64 id) const {
        Statement statement(db(), QStringLiteral("SELECT 1 FROM %1").arg(quoteName(table)) + whereRowId());
        statement.bind({id});
        return statement.step();
    }

    Value read(qint64 id, int ordinal) const {
        if (!isDynaset())
            return rows[id][ordinal];
        Statement statement(db(),
                            QStringLiteral("SELECT %1 FROM %2").arg(quoteName(fields[ordinal].name), quoteName(table)) +
                                whereRowId());
        statement.bind({id});
        if (!statement.step())
            raise(err::RecordDeleted);
        return statement.value(0, fields[ordinal].type);
    }

    void describeDynaset(const Statement& statement) {
        table = statement.originTable(0);
        const auto def = readTableDef(db(), table);
        if (!def || statement.originColumn(0) != kRowIdOrigin)
            raise(err::ReadOnly);
        for (int i = 1; i < statement.columnCount(); ++i) {
            const QString origin = statement.originColumn(i);
            const auto field = std::find_if(def->fields.begin(), def->fields.end(),
                                            [&](const FieldDef& f) { return f.name == origin; });
            if (field == def->fields.end() || statement.originTable(i) != table)
                raise(err::ReadOnly);
            fields << *field;
            names << statement.columnName(i);
        }
    }

    void describeSnapshot(const Statement& statement) {
        for (int i = 0; i < statement.columnCount(); ++i) {
            names << statement.columnName(i);
            const auto field = fieldFromDeclaredType(names.last(), statement.declaredType(i));
            types << (field ? std::optional(field->type) : std::nullopt);
        }
    }

    // Reads the rows again and moves to the first.
    void load() {
        Statement statement(db(), rowsSql);
        if (statement.hasTrailingText())
            raise(err::CharactersAfterEnd);
        statement.bind(params);
        names.clear();
        fields.clear();
        types.clear();
        rows.clear();
        ids.clear();
        if (isDynaset()) {
            describeDynaset(statement);
            while (statement.step())
                ids << statement.wholeNumber(0);
        } else {
            describeSnapshot(statement);
            while (statement.step()) {
                QList<Value> row;
                for (int i = 0; i < types.size(); ++i)
                    row << statement.value(i, types[i]);
                ids << rows.size();
                rows << row;
            }
        }
        cancelEdit();
        deleted = false;
        pos = ids.isEmpty() ? -1 : 0;
        bof = eof = ids.isEmpty();
    }

    QSet<qint64> matching(int ordinal, const Value& value) const {
        QSet<qint64> found;
        if (!isDynaset()) {
            for (qint64 id : ids)
                if (matches(rows[id][ordinal], value))
                    found.insert(id);
            return found;
        }
        // The value is bound, never pasted into the SQL; text columns compare without regard to case.
        Statement statement(db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(kRowIdColumn, quoteName(table), quoteName(fields[ordinal].name)));
        statement.bind({criteriaValue(fields[ordinal], value)});
        while (statement.step())
            found.insert(statement.wholeNumber(0));
        return found;
    }
};

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::open(std::shared_ptr<DatabaseState> state, const QString& source,
                                           RecordsetType type, const QList<Value>& params) {
    auto impl = std::make_unique<Impl>();
    impl->state = std::move(state);
    impl->type = type;
    impl->params = params;
    const QString select =
        source.contains(kSelectStart) ? source : QStringLiteral("SELECT * FROM %1").arg(quoteName(source));
    impl->rowsSql = type == RecordsetType::Dynaset ? dynasetSql(select) : select;
    impl->load();
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

bool Recordset::IsBOF() const {
    d->db();
    return d->bof;
}

bool Recordset::IsEOF() const {
    d->db();
    return d->eof;
}

int Recordset::RecordCount() const {
    d->db();
    return int(d->ids.size());
}

void Recordset::MoveFirst() {
    d->db();
    if (d->ids.isEmpty())
        raise(err::NoCurrentRecord);
    d->cancelEdit();
    d->setCurrent(0);
}

void Recordset::MoveLast() {
    d->db();
    if (d->ids.isEmpty())
        raise(err::NoCurrentRecord);
    d->cancelEdit();
    d->setCurrent(int(d->ids.size()) - 1);
}

void Recordset::MoveNext() {
    d->db();
    int target = d->pos;
    if (!d->deleted) {
        if (d->eof)
            raise(err::NoCurrentRecord);
        target = d->bof ? 0 : d->pos + 1;
    }
    d->cancelEdit();
    const int count = int(d->ids.size());
    if (target < count) {
        d->setCurrent(target);
        return;
    }
    d->pos = count;
    d->eof = true;
    d->bof = count == 0;
    d->deleted = false;
}

void Recordset::MovePrevious() {
    d->db();
    int target = d->pos - 1;
    if (!d->deleted) {
        if (d->bof)
            raise(err::NoCurrentRecord);
        target = d->eof ? int(d->ids.size()) - 1 : d->pos - 1;
    }
    d->cancelEdit();
    if (target >= 0) {
        d->setCurrent(target);
        return;
    }
    d->pos = -1;
    d->bof = true;
    d->eof = d->ids.isEmpty();
    d->deleted = false;
}

int Recordset::AbsolutePosition() const {
    d->db();
    return d->hasCurrent() ? d->pos : -1;
}

void Recordset::SetAbsolutePosition(int position) {
    d->db();
    if (position < 0 || position >= d->ids.size())
        raise(err::InvalidArgument);
    d->cancelEdit();
    d->setCurrent(position);
}

Bookmark Recordset::GetBookmark() const {
    d->db();
    return d->currentId();
}

void Recordset::SetBookmark(Bookmark bookmark) {
    d->db();
    const qsizetype index = d->ids.indexOf(bookmark);
    if (index < 0 || (d->isDynaset() && !d->rowExists(bookmark)))
        raise(err::InvalidBookmark);
    d->cancelEdit();
    d->setCurrent(int(index));
}

Bookmark Recordset::LastModified() const {
    d->db();
    if (!d->isDynaset())
        raise(err::NotSupported);
    if (!d->lastModified)
        raise(err::NoCurrentRecord);
    return *d->lastModified;
}

void Recordset::AddNew() {
    d->db();
    d->checkUpdatable();
    d->cancelEdit();
    d->mode = EditMode::AddNew;
}

void Recordset::Edit() {
    d->db();
    d->checkUpdatable();
    const qint64 id = d->currentId();
    if (!d->rowExists(id))
        raise(err::RecordDeleted);
    d->cancelEdit();
    d->mode = EditMode::Edit;
}

void Recordset::Update() {
    sqlite3* db = d->db();
    if (d->mode == EditMode::None)
        raise(err::UpdateWithoutEdit);
    QStringList columns;
    QList<Value> values;
    for (auto it = d->changes.cbegin(); it != d->changes.cend(); ++it) {
        columns << quoteName(d->fields[it.key()].name);
        values << it.value();
    }
    const QString table = quoteName(d->table);
    if (d->mode == EditMode::AddNew) {
        const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                    .arg(table, columns.join(u','),
                                                         QStringList(columns.size(), QStringLiteral("?")).join(u','));
        Statement statement(db, sql);
        statement.bind(values);
        statement.step();
        d->lastModified = sqlite3_last_insert_rowid(db);
        d->ids << *d->lastModified;
    } else {
        const qint64 id = d->currentId();
        if (columns.isEmpty()) {
            if (!d->rowExists(id))
                raise(err::RecordDeleted);
        } else {
            Statement statement(db,
                                QStringLiteral("UPDATE %1 SET %2")
                                        .arg(table, columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?")) +
                                    d->whereRowId());
            statement.bind(values << Value(id));
            statement.step();
            if (sqlite3_changes(db) == 0)
                raise(err::RecordDeleted);
        }
        d->lastModified = id;
    }
    d->cancelEdit();
}

void Recordset::CancelUpdate() {
    d->db();
    if (d->mode == EditMode::None)
        raise(err::UpdateWithoutEdit);
    d->cancelEdit();
}

void Recordset::Delete() {
    sqlite3* db = d->db();
    d->checkUpdatable();
    const qint64 id = d->currentId();
    d->cancelEdit();
    Statement statement(db, QStringLiteral("DELETE FROM %1").arg(quoteName(d->table)) + d->whereRowId());
    statement.bind({id});
    statement.step();
    if (sqlite3_changes(db) == 0)
        raise(err::RecordDeleted);
    d->ids.removeAt(d->pos);
    d->deleted = true;
}

EditMode Recordset::GetEditMode() const {
    d->db();
    return d->mode;
}

void Recordset::Requery() {
    d->db();
    d->load();
}

int Recordset::FieldCount() const {
    d->db();
    return int(d->names.size());
}

QString Recordset::FieldName(int ordinal) const {
    d->db();
    d->checkColumn(ordinal);
    return d->names[ordinal];
}

Value Recordset::Field(const QString& name) const {
    d->db();
    return Field(d->column(name));
}

Value Recordset::Field(int ordinal) const {
    d->db();
    d->checkColumn(ordinal);
    if (d->mode == EditMode::AddNew || d->changes.contains(ordinal))
        return d->changes.value(ordinal);
    return d->read(d->currentId(), ordinal);
}

void Recordset::SetField(const QString& name, const Value& value) {
    d->db();
    SetField(d->column(name), value);
}

void Recordset::SetField(int ordinal, const Value& value) {
    d->db();
    d->checkColumn(ordinal);
    if (d->mode == EditMode::None)
        raise(err::UpdateWithoutEdit);
    d->changes[ordinal] = storedValue(d->fields[ordinal], value);
}

void Recordset::find(const QString& column, const Value& value, int start) {
    d->db();
    const QSet<qint64> found = d->matching(d->column(column), value);
    for (int i = start; i < d->ids.size(); ++i) {
        if (found.contains(d->ids[i])) {
            d->cancelEdit();
            d->setCurrent(i);
            d->noMatch = false;
            return;
        }
    }
    d->noMatch = true;
}

void Recordset::FindFirst(const QString& column, const Value& value) {
    find(column, value, 0);
}

void Recordset::FindNext(const QString& column, const Value& value) {
    d->db();
    const int start = d->deleted ? d->pos : d->bof ? 0 : d->eof ? int(d->ids.size()) : d->pos + 1;
    find(column, value, start);
}

bool Recordset::NoMatch() const {
    d->db();
    return d->noMatch;
}

void Recordset::Close() {
    d->closed = true;
    d->cancelEdit();
}

} // namespace jet
