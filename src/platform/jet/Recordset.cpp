#include "platform/jet/Recordset.h"

#include "platform/jet/ColumnType.h"
#include "platform/jet/DatabaseState.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/ReadableRowIds.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Statement.h"

#include <QHash>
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

// Lookups of ids by scanning before a record set indexes them.
constexpr int kLookupsBeforeIndex = 8;

// The SQL with every quoted name and text blanked out, character for character, so that keywords can be
// searched for and found at their place in the original.
QString withoutQuoted(const QString& sql) {
    static const QRegularExpression quoted(QStringLiteral("'[^']*'|\"[^\"]*\"|\\[[^\\]]*\\]"));
    QString blanked = sql;
    for (auto it = quoted.globalMatch(sql); it.hasNext();) {
        const auto match = it.next();
        blanked.replace(match.capturedStart(), match.capturedLength(), QString(match.capturedLength(), u' '));
    }
    return blanked;
}

bool hasOrderBy(const QString& sql) {
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return withoutQuoted(sql).contains(orderBy);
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

// The same members in the same order, the row id alone: a Requery then reads one column, not every one.
QString idsSql(const QString& dynaset) {
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption);
    return QStringLiteral("SELECT %1 ").arg(kRowIdColumn) + dynaset.mid(withoutQuoted(dynaset).indexOf(from));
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

// Reads a dynaset's rows by id and keeps the last row read for as long as its table has not changed. Rows
// read one field each (a walk for a list of names) are read that field alone; rows read whole (a record
// shown) are read whole at once.
class RowReader {
public:
    RowReader() = default;
    RowReader(const QString& table, const QList<FieldDef>& fields) : m_fields(fields) {
        QStringList columns;
        const QString from = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(quoteName(table), kRowIdColumn);
        for (const FieldDef& field : fields) {
            columns << quoteName(field.name);
            m_fieldSql << QStringLiteral("SELECT ") + columns.last() + from;
        }
        m_rowSql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + from;
    }

    // version: the table's version now; 3167 when there is no such row.
    Value read(DatabaseState& state, quint64 version, qint64 id, int ordinal) {
        const std::optional<FieldType> type = m_fields[ordinal].type;
        if (m_id == id && m_version == version) {
            m_otherFieldRead = m_otherFieldRead || ordinal != m_firstField;
            if (m_whole || ordinal == m_firstField)
                return m_row.value(m_whole ? ordinal : 0, type);
            readRow(state, version, id, m_rowSql);
            m_whole = m_readsWholeRows = true;
            return m_row.value(ordinal, type);
        }
        if (m_id)
            m_readsWholeRows = m_otherFieldRead;
        readRow(state, version, id, m_readsWholeRows ? m_rowSql : m_fieldSql[ordinal]);
        m_whole = m_readsWholeRows;
        m_firstField = ordinal;
        m_otherFieldRead = false;
        return m_row.value(m_whole ? ordinal : 0, type);
    }

private:
    void readRow(DatabaseState& state, quint64 version, qint64 id, const QString& sql) {
        m_id.reset();
        Statement select(state, sql);
        select.bind({id});
        if (!select.step())
            raise(err::RecordDeleted);
        select.copyRow(m_row);
        m_id = id;
        m_version = version;
    }

    QList<FieldDef> m_fields;
    QString m_rowSql;       // every field of one row
    QStringList m_fieldSql; // each field of one row
    std::optional<qint64> m_id;
    quint64 m_version = 0;
    bool m_whole = false; // else m_row holds m_firstField alone
    int m_firstField = 0;
    bool m_otherFieldRead = false;
    bool m_readsWholeRows = true; // the row before needed more than one field
    StoredRow m_row;
};

} // namespace

struct Recordset::Impl {
    std::shared_ptr<DatabaseState> state;
    RecordsetType type = RecordsetType::Dynaset;
    bool closed = false;
    QString rowsSql;
    QString idsSql;          // dynaset: its members' ids alone
    bool wholeTable = false; // dynaset: every row of its table, in insertion order
    QList<Value> params;

    QStringList names;
    QString table;                         // dynaset: the table it reads
    QByteArray tableName;                  // dynaset: the same, as the engine reports it
    QList<FieldDef> fields;                // dynaset: the table's definition of each field
    QList<std::optional<FieldType>> types; // snapshot: each field's engine type, where it reads a column
    QList<QList<Value>> rows;              // snapshot: the copied rows
    QList<qint64> ids;                     // dynaset: row ids; snapshot: indexes into rows
    int unreadable = 0;                    // dynaset of a whole table: rows left out as unreadable
    bool uncounted = false;                // dynaset of a whole table: unreadable counts a damaged end as one
    RowCheck check = RowCheck::AtOpen;
    bool rowsChecked = true;     // dynaset of a whole table: every row has been read once, unreadable counts them
    bool damageMet = false;      // a damaged page was met: reads of many rows are made row by row since
    qint64 readAheadThrough = 0; // the rows up to this id have been read by ReadRowsAhead
    mutable QHash<qint64, int> positions; // where each id stands in ids, once looked up often
    mutable bool positionsMade = false;
    mutable int lookupsWithoutPositions = 0;

    // The version of the table (see DatabaseState::tableVersion) at which every id in ids was a row of it
    // and, for a whole table, ids were all its rows in order; nothing when that is not known.
    std::optional<quint64> knownVersion;

    mutable RowReader reader; // dynaset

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

    // One of the connection's kept statements.
    Statement statement(const QString& sql) const {
        db();
        return Statement(*state, sql);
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

    // Where the id stands in the set; -1 when it is not a member. A few lookups after a change scan the ids
    // (a write and the find that shows its row again); more make the index, which appends keep.
    int positionOf(qint64 id) const {
        if (!positionsMade && ++lookupsWithoutPositions > kLookupsBeforeIndex) {
            positions.clear();
            positions.reserve(ids.size());
            for (int i = 0; i < ids.size(); ++i)
                positions.insert(ids[i], i);
            positionsMade = true;
        }
        return positionsMade ? positions.value(id, -1) : int(ids.indexOf(id));
    }

    void forgetPositions() {
        positionsMade = false;
        lookupsWithoutPositions = 0;
    }

    QString whereRowId() const { return QStringLiteral(" WHERE %1 = ?").arg(kRowIdColumn); }

    bool knowsTable() const { return knownVersion && *knownVersion == state->tableVersion(tableName); }

    // A write through this set: when the set knew its table before, it still does after.
    template <class Write> void writeKnown(Write write) {
        state->prepareWrite();
        const bool knew = knowsTable();
        write();
        if (knew)
            knownVersion = state->tableVersion(tableName);
    }

    bool rowExists(qint64 id) const {
        if (knowsTable())
            return positionOf(id) >= 0;
        Statement exists = statement(QStringLiteral("SELECT 1 FROM %1").arg(quoteName(table)) + whereRowId());
        exists.bind({id});
        return exists.step();
    }

    Value read(qint64 id, int ordinal) {
        if (!isDynaset())
            return rows[id][ordinal];
        db();
        try {
            return reader.read(*state, state->tableVersion(tableName), id, ordinal);
        } catch (const Error& e) {
            if (!meetsDamageFirst(e))
                throw;
        }
        checkRows();
        if (positionOf(id) < 0)
            raise(err::RecordDeleted);
        return reader.read(*state, state->tableVersion(tableName), id, ordinal);
    }

    // Whether e is a damaged page met by a set that has not read its rows yet: it reads them now.
    bool meetsDamageFirst(const Error& e) const { return !rowsChecked && e.number() == err::CorruptDatabase; }

    // Runs a read over several rows; a set that meets a damaged page leaves out the rows it cannot read, if it
    // has not yet, and runs it again row by row: the damage may lie in an index the read went through, which
    // reads of single rows by their ids never touch.
    template <class Read> auto pastDamage(Read readRows) {
        try {
            return readRows();
        } catch (const Error& e) {
            if (!isDynaset() || damageMet || e.number() != err::CorruptDatabase)
                throw;
        }
        damageMet = true;
        if (!rowsChecked)
            checkRows();
        return readRows();
    }

    // Reads every row of the table once and leaves out of the set those the file no longer gives; the
    // current row stays current, or, when it is left out, is as if deleted.
    void checkRows() {
        const ReadableRows readable = ReadableRowIds(*state, table);
        const QSet<qint64> kept(readable.ids.cbegin(), readable.ids.cend());
        const bool current = hasCurrent();
        QList<qint64> left;
        int removedBefore = 0;
        for (int i = 0; i < ids.size(); ++i) {
            if (kept.contains(ids[i]))
                left << ids[i];
            else if (i < pos)
                ++removedBefore;
            else if (i == pos && current)
                deleted = true;
        }
        pos -= removedBefore;
        ids = std::move(left);
        unreadable = readable.unreadable;
        uncounted = readable.uncounted;
        rowsChecked = true;
        damageMet = damageMet || unreadable > 0;
        forgetPositions();
    }

    void describeDynaset(const Statement& statement) {
        table = statement.originTable(0);
        tableName = table.toUtf8();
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
        reader = RowReader(table, fields);
    }

    void describeSnapshot(const Statement& statement) {
        for (int i = 0; i < statement.columnCount(); ++i) {
            names << statement.columnName(i);
            const auto field = fieldFromDeclaredType(names.last(), statement.declaredType(i));
            types << (field ? std::optional(field->type) : std::nullopt);
        }
    }

    // Prepares the SELECT, checks it and learns its columns; a snapshot copies its rows, a dynaset reads
    // its members' ids.
    void open() {
        Statement select = statement(rowsSql);
        if (select.hasTrailingText())
            raise(err::CharactersAfterEnd);
        select.bind(params);
        if (!isDynaset()) {
            copySnapshot(select);
            return;
        }
        describeDynaset(select);
        // A whole table checked at open has its rows read whole, so that a row whose content is damaged is
        // found here, where the set can leave it out, rather than when it is shown; sorted, the ids are in
        // insertion order.
        const QString columns = check == RowCheck::AtOpen ? QStringLiteral(", *") : QString();
        idsSql = wholeTable ? QStringLiteral("SELECT %1%2 FROM %3").arg(kRowIdColumn, columns, quoteName(table))
                            : jet::idsSql(rowsSql);
        try {
            statement(idsSql);
        } catch (const RuntimeError&) {
            // A SELECT the narrow form does not suit (its ORDER BY names a column alias): read its ids as it is.
            idsSql = rowsSql;
        }
        loadIds();
    }

    void copySnapshot(Statement& select) {
        names.clear();
        types.clear();
        rows.clear();
        ids.clear();
        forgetPositions();
        describeSnapshot(select);
        while (select.step()) {
            QList<Value> values;
            for (int i = 0; i < types.size(); ++i)
                values << select.value(i, types[i]);
            ids << rows.size();
            rows << values;
        }
    }

    void loadIds() {
        ids.clear();
        unreadable = 0;
        uncounted = false;
        rowsChecked = !wholeTable || check == RowCheck::AtOpen;
        readAheadThrough = 0;
        // A whole table known to be damaged is read past its damage at once, never with its unreadable rows.
        if (wholeTable && damageMet) {
            loadReadableIds();
        } else {
            try {
                Statement select = statement(idsSql);
                select.bind(params);
                while (select.step())
                    ids << select.wholeNumber(0);
            } catch (const Error& e) {
                // A whole table with damaged pages still offers the rows that can be read.
                if (!wholeTable || e.number() != err::CorruptDatabase)
                    throw;
                loadReadableIds();
            }
        }
        if (wholeTable)
            std::sort(ids.begin(), ids.end());
        forgetPositions();
        knownVersion = state->tableVersion(tableName);
    }

    void loadReadableIds() {
        ReadableRows readable = ReadableRowIds(*state, table);
        ids = std::move(readable.ids);
        unreadable = readable.unreadable;
        uncounted = readable.uncounted;
        rowsChecked = true;
        damageMet = true;
    }

    void moveToFirst() {
        cancelEdit();
        deleted = false;
        pos = ids.isEmpty() ? -1 : 0;
        bof = eof = ids.isEmpty();
    }

    // Reads the rows again and moves to the first. A whole table this set alone has changed since it
    // last read it holds exactly the rows the set lists, in the same order: nothing needs reading.
    void requery() {
        if (!isDynaset())
            open();
        else if (!(wholeTable && knowsTable()))
            loadIds();
        moveToFirst();
    }

    bool readRowsAhead(int count) {
        if (rowsChecked)
            return true;
        try {
            Statement select = statement(QStringLiteral("SELECT %1, * FROM %2 WHERE %1 > ? ORDER BY %1 LIMIT ?")
                                             .arg(kRowIdColumn, quoteName(table)));
            select.bind({readAheadThrough, count});
            int read = 0;
            for (; select.step(); ++read)
                readAheadThrough = select.wholeNumber(0);
            rowsChecked = read < count;
        } catch (const Error& e) {
            if (!meetsDamageFirst(e))
                throw;
            checkRows();
        }
        return rowsChecked;
    }

    // A set that met a damaged page reads among the rows that can be read, one by one.
    bool readsRowByRow() const { return !isDynaset() || damageMet; }

    QSet<qint64> matching(int ordinal, const Value& value) {
        return pastDamage([&] {
            QSet<qint64> found;
            if (readsRowByRow()) {
                for (qint64 id : ids)
                    if (matches(read(id, ordinal), value))
                        found.insert(id);
                return found;
            }
            // The value is bound, never pasted into the SQL; text columns compare without regard to case.
            Statement select = statement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(kRowIdColumn, quoteName(table), quoteName(fields[ordinal].name)));
            select.bind({criteriaValue(fields[ordinal], value)});
            while (select.step())
                found.insert(select.wholeNumber(0));
            return found;
        });
    }

    QList<Value> columnValues(int ordinal) {
        return pastDamage([&] {
            QList<Value> values(ids.size());
            if (readsRowByRow()) {
                for (int i = 0; i < ids.size(); ++i)
                    values[i] = read(ids[i], ordinal);
                return values;
            }
            // No order asked for: the engine may read the column from an index that holds it, a fraction of
            // the table's pages. Each row finds its place in the set by its id.
            Statement select = statement(QStringLiteral("SELECT %1, %2 FROM %3")
                                             .arg(kRowIdColumn, quoteName(fields[ordinal].name), quoteName(table)));
            const std::optional<FieldType> type = fields[ordinal].type;
            qsizetype found = 0;
            while (select.step()) {
                const int position = positionOf(select.wholeNumber(0));
                if (position >= 0) {
                    values[position] = select.value(1, type);
                    ++found;
                }
            }
            if (found != ids.size())
                raise(err::RecordDeleted);
            return values;
        });
    }

    void append(qint64 id) {
        if (wholeTable && !ids.isEmpty() && id < ids.last())
            knownVersion.reset(); // a reused id: its place in insertion order is not known here
        ids << id;
        if (positionsMade)
            positions.insert(id, int(ids.size()) - 1);
    }

    void removeCurrent() {
        ids.removeAt(pos);
        forgetPositions();
    }
};

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::open(std::shared_ptr<DatabaseState> state, const QString& source,
                                           RecordsetType type, const QList<Value>& params, RowCheck check) {
    auto impl = std::make_unique<Impl>();
    impl->state = std::move(state);
    impl->type = type;
    impl->params = params;
    impl->check = check;
    const QString select =
        source.contains(kSelectStart) ? source : QStringLiteral("SELECT * FROM %1").arg(quoteName(source));
    impl->rowsSql = type == RecordsetType::Dynaset ? dynasetSql(select) : select;
    impl->wholeTable = type == RecordsetType::Dynaset && !source.contains(kSelectStart);
    impl->open();
    impl->moveToFirst();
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

void Recordset::KeepOnly(const std::function<bool(const Recordset&)>& keep) {
    d->db();
    d->cancelEdit();
    QList<qint64> kept;
    for (int position = 0; position < d->ids.size(); ++position) {
        d->setCurrent(position);
        if (keep(*this))
            kept << d->ids[position];
    }
    d->ids = std::move(kept);
    d->forgetPositions();
    d->moveToFirst();
}

int Recordset::UnreadableRecordCount() const {
    d->db();
    if (!d->rowsChecked)
        d->checkRows();
    return d->unreadable;
}

bool Recordset::UnreadableRecordsUncounted() const {
    return UnreadableRecordCount() > 0 && d->uncounted;
}

bool Recordset::ReadRowsAhead(int rows) {
    d->db();
    return d->readRowsAhead(rows);
}

bool Recordset::MetDamage() const {
    d->db();
    return d->damageMet;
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
    const int index = d->positionOf(bookmark);
    if (index < 0 || (d->isDynaset() && !d->rowExists(bookmark)))
        raise(err::InvalidBookmark);
    d->cancelEdit();
    d->setCurrent(index);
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
        d->writeKnown([&] {
            Statement insert = d->statement(sql);
            insert.bind(values);
            insert.step();
        });
        d->lastModified = sqlite3_last_insert_rowid(db);
        d->append(*d->lastModified);
    } else {
        const qint64 id = d->currentId();
        if (columns.isEmpty()) {
            if (!d->rowExists(id))
                raise(err::RecordDeleted);
        } else {
            d->writeKnown([&] {
                Statement update =
                    d->statement(QStringLiteral("UPDATE %1 SET %2")
                                     .arg(table, columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?")) +
                                 d->whereRowId());
                update.bind(values << Value(id));
                update.step();
            });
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
    d->writeKnown([&] {
        Statement remove = d->statement(QStringLiteral("DELETE FROM %1").arg(quoteName(d->table)) + d->whereRowId());
        remove.bind({id});
        remove.step();
    });
    if (sqlite3_changes(db) == 0)
        raise(err::RecordDeleted);
    d->removeCurrent();
    d->deleted = true;
}

EditMode Recordset::GetEditMode() const {
    d->db();
    return d->mode;
}

void Recordset::Requery() {
    d->db();
    d->requery();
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

QList<Value> Recordset::ColumnValues(const QString& name) const {
    d->db();
    return d->columnValues(d->column(name));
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
    int first = -1;
    for (qint64 id : d->matching(d->column(column), value)) {
        const int position = d->positionOf(id);
        if (position >= start && (first < 0 || position < first))
            first = position;
    }
    d->noMatch = first < 0;
    if (d->noMatch)
        return;
    d->cancelEdit();
    d->setCurrent(first);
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
