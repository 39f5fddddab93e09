#include "platform/jetv1/Jet3File.h"

#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <cstring>
#include <mdbtools.h>
#include <vector>

namespace jetv1 {

namespace {

constexpr qint64 PageSize = 2048;
constexpr qint64 MinimumPages = 3; // the header, the first map page and the catalog's definition
constexpr int RowOffsetMask = 0x1fff;
constexpr char Signature[] = "Standard Jet DB";
constexpr int SignatureOffset = 4;
constexpr int VersionOffset = 0x14;
constexpr qsizetype StoredPasswordLength = sizeof(MdbFile::db_passwd);

// The header page marks a Jet 3 file; anything else is not a file of the first version.
bool isJet3Header(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        jet::raise(jet::err::CannotOpenFile, path);
    const qint64 size = file.size();
    if (size < MinimumPages * PageSize || size % PageSize != 0)
        return false;
    const QByteArray header = file.read(PageSize);
    return header.size() == PageSize && header[0] == 0 &&
           header.mid(SignatureOffset, qsizetype(std::strlen(Signature))) == Signature && header[VersionOffset] == 0;
}

// The engine compared the password byte for byte with the one the file's header holds, both in code page
// 1252; a character that code page lacks can never match.
bool passwordMatches(const MdbHandle& mdb, const QString& password) {
    const char* stored = mdb.f->db_passwd;
    const QByteArray storedBytes(stored, qsizetype(strnlen(stored, size_t(StoredPasswordLength))));
    QStringEncoder codePage("windows-1252");
    const QByteArray given = codePage.encode(password);
    return !codePage.hasError() && given == storedBytes;
}

struct HandleDeleter {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using Handle = std::unique_ptr<MdbHandle, HandleDeleter>;

struct TableDefDeleter {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// A column's value in the row mdbtools fetched last, which lies on its current page.
jet::Value fieldValue(MdbHandle& mdb, const MdbColumn& column, const MdbField& field, const char* text) {
    if (column.col_type == MDB_BOOL)
        return jet::Value(!field.is_null); // a Boolean is kept in the null mask
    if (field.is_null)
        return jet::Value::null();
    switch (column.col_type) {
    case MDB_BYTE:
        return jet::Value(qint64(mdb_get_byte(mdb.pg_buf, field.start)));
    case MDB_INT:
        return jet::Value(qint64(qint16(mdb_get_int16(mdb.pg_buf, field.start))));
    case MDB_LONGINT:
        return jet::Value(qint64(qint32(mdb_get_int32(mdb.pg_buf, field.start))));
    case MDB_DATETIME:
        return jet::Value::date(mdb_get_double(mdb.pg_buf, field.start));
    default:
        return jet::Value(QString::fromUtf8(text));
    }
}

// table is one the file's catalog lists: a definition that cannot be read is a damaged page, not a missing table.
Recordset readTable(MdbHandle& mdb, const QString& path, const QString& table) {
    QByteArray name = table.toUtf8();
    std::unique_ptr<MdbTableDef, TableDefDeleter> def(mdb_read_table_by_name(&mdb, name.data(), MDB_TABLE));
    if (!def || !mdb_read_columns(def.get()))
        jet::raise(jet::err::CorruptDatabase, path);
    const unsigned columnCount = def->num_cols;
    if (columnCount > MDB_MAX_COLS)
        jet::raise(jet::err::CorruptDatabase, path);
    QStringList names;
    std::vector<std::vector<char>> bound(columnCount, std::vector<char>(mdb.bind_size + 1, '\0'));
    std::vector<int> lengths(columnCount, 0);
    for (unsigned i = 0; i < columnCount; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        names.append(QString::fromUtf8(column->name));
        mdb_bind_column(def.get(), int(i + 1), bound[i].data(), &lengths[i]);
    }

    QList<QList<jet::Value>> rows;
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get())) {
        // The bound texts cannot tell Null from an empty text; the row's null mask can.
        int start = 0;
        size_t size = 0;
        std::vector<MdbField> fields(MDB_MAX_COLS);
        if (mdb_find_row(&mdb, int(def->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(def.get(), start & RowOffsetMask, size, fields.data()) < 0)
            jet::raise(jet::err::CorruptDatabase, path);
        QList<jet::Value> row;
        for (unsigned i = 0; i < columnCount; ++i) {
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, i));
            row.append(fieldValue(mdb, *column, fields[i], bound[i].data()));
        }
        rows.append(row);
    }
    // A damaged page or usage map makes mdbtools stop early without a word: the definition's count tells.
    if (rows.size() != qsizetype(def->num_rows))
        throw jet::Error(jet::err::CorruptDatabase,
                         QStringLiteral("The table '%1' is damaged: it holds %2 rows, but %3 could be read.")
                             .arg(table)
                             .arg(def->num_rows)
                             .arg(rows.size()));
    return Recordset(names, rows);
}

QStringList userTables(MdbHandle& mdb, const QString& path) {
    QStringList names;
    GPtrArray* catalog = mdb_read_catalog(&mdb, MDB_TABLE); // kept and freed by the handle
    if (!catalog)
        jet::raise(jet::err::CorruptDatabase, path);
    for (guint i = 0; i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (mdb_is_user_table(entry))
            names.append(QString::fromUtf8(entry->object_name));
    }
    return names;
}

} // namespace

QList<NamedTable> ReadJet3File(const QString& path, const QString& password) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        jet::raise(jet::err::PathNotFound, info.absolutePath());
    if (!info.isFile())
        jet::raise(jet::err::FileNotFound, path);
    if (!isJet3Header(path))
        jet::raise(jet::err::UnrecognizedFormat, path);
    const Handle mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb)
        jet::raise(jet::err::UnrecognizedFormat, path);
    if (!passwordMatches(*mdb, password))
        jet::raise(jet::err::NotValidPassword);
    QList<NamedTable> tables;
    for (const QString& name : userTables(*mdb, path))
        tables.append({name, readTable(*mdb, path, name)});
    return tables;
}

} // namespace jetv1
