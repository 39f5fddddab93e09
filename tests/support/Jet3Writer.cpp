#include "support/Jet3Writer.h"

#include <QFile>
#include <QStringEncoder>
#include <array>
#include <stdexcept>

namespace jet3 {

namespace {

constexpr int PageSize = 2048;
constexpr int DataPageHeader = 10; // type, 1, free space, owning definition page, row count
constexpr int MapPage = 1;
constexpr int CatalogPage = 2;
constexpr int MaxPasswordLength = 14;
// The database header's bytes 0x18 to 0x95 are enciphered with this fixed RC4 key.
constexpr int HeaderCipherStart = 0x18;
constexpr int HeaderCipherLength = 126;
constexpr std::array<quint8, 4> HeaderKey = {0xc7, 0xda, 0x39, 0x6b};
constexpr quint32 SystemObjectFlags = 0x80000002;

void put16(QByteArray& buf, int at, quint32 value) {
    buf[at] = char(value & 0xff);
    buf[at + 1] = char((value >> 8) & 0xff);
}

void put32(QByteArray& buf, int at, quint32 value) {
    put16(buf, at, value & 0xffff);
    put16(buf, at + 2, value >> 16);
}

void append16(QByteArray& buf, quint32 value) {
    buf.append(2, '\0');
    put16(buf, int(buf.size()) - 2, value);
}

void append32(QByteArray& buf, quint32 value) {
    buf.append(4, '\0');
    put32(buf, int(buf.size()) - 4, value);
}

void rc4(const QByteArray& key, char* data, int length) {
    std::array<quint8, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    quint8 j = 0;
    for (int i = 0; i < 256; ++i) {
        j = quint8(j + s[i] + quint8(key[i % key.size()]));
        std::swap(s[i], s[j]);
    }
    quint8 x = 0;
    quint8 y = 0;
    for (int n = 0; n < length; ++n) {
        x = quint8(x + 1);
        y = quint8(y + s[x]);
        std::swap(s[x], s[y]);
        data[n] = char(quint8(data[n]) ^ s[quint8(s[x] + s[y])]);
    }
}

QByteArray textBytes(const QString& text) {
    QStringEncoder codePage("windows-1252");
    const QByteArray bytes = codePage.encode(text);
    if (codePage.hasError())
        throw std::invalid_argument("a character outside code page 1252");
    return bytes;
}

quint32 get16(const QByteArray& buf, int at) {
    return quint8(buf[at]) | quint32(quint8(buf[at + 1])) << 8;
}

// Where row n of the usage-map page starts; a row ends where the row before it starts.
int mapRowOffset(const QByteArray& bytes, int row) {
    return PageSize * MapPage + int(get16(bytes, PageSize * MapPage + DataPageHeader + 2 * row));
}

// The usage map of the table at this position of File::tables (the catalog's map rows come first).
int usageMapRow(int table) {
    return 2 * (table + 1);
}

bool isFixed(ColumnType type) {
    return type != ColumnType::Text && type != ColumnType::Memo && type != ColumnType::Ole;
}

int fixedSize(ColumnType type) {
    switch (type) {
    case ColumnType::Byte:
        return 1;
    case ColumnType::Integer:
        return 2;
    case ColumnType::Long:
        return 4;
    default:
        return 0; // a Boolean lives in the null mask
    }
}

// Where each column's value goes in a row.
struct Placed {
    Column column;
    int number = 0;      // the column number, also its bit in the null mask
    int fixedOffset = 0; // fixed columns: offset after the column-count byte
    int varIndex = 0;    // variable columns: position in the offset table
};

struct Layout {
    QList<Placed> columns;
    int fixedBytes = 0;
    int varCount = 0;
};

Layout layOut(const QList<Column>& columns) {
    Layout layout;
    for (const Column& column : columns) {
        Placed placed{column, int(layout.columns.size())};
        if (isFixed(column.type)) {
            placed.fixedOffset = layout.fixedBytes;
            layout.fixedBytes += fixedSize(column.type);
        } else {
            placed.varIndex = layout.varCount++;
        }
        layout.columns.append(placed);
    }
    return layout;
}

QByteArray varBytes(const Placed& placed, const QVariant& value) {
    const QByteArray text = textBytes(value.toString());
    if (placed.column.type == ColumnType::Text) {
        if (text.size() > placed.column.size)
            throw std::invalid_argument("a text longer than its column");
        return text;
    }
    // A memo kept in the row itself: its length with the in-row flag, then eight unused bytes.
    QByteArray memo;
    append32(memo, quint32(text.size()) | 0x80000000u);
    memo.append(8, '\0');
    return memo + text;
}

// One row: column count, fixed columns, variable columns, then from the end backwards the null mask,
// the count of variable columns, the jump table and the one-byte offsets of the variable columns.
QByteArray rowBytes(const Layout& layout, const Row& values) {
    const int columnCount = int(layout.columns.size());
    if (values.size() != columnCount)
        throw std::invalid_argument("a row with the wrong number of values");
    QByteArray nullMask((columnCount + 7) / 8, '\0');
    QByteArray row(1 + layout.fixedBytes, '\0');
    row[0] = char(columnCount);
    for (const Placed& placed : layout.columns) {
        const QVariant& value = values[placed.number];
        const bool present = placed.column.type == ColumnType::Boolean ? value.toBool() : value.isValid();
        if (present)
            nullMask[placed.number / 8] = char(nullMask[placed.number / 8] | (1 << (placed.number % 8)));
        if (!present || !isFixed(placed.column.type))
            continue;
        const int at = 1 + placed.fixedOffset;
        const qint64 number = value.toLongLong();
        if (placed.column.type == ColumnType::Byte)
            row[at] = char(number);
        else if (placed.column.type == ColumnType::Integer)
            put16(row, at, quint32(number));
        else if (placed.column.type == ColumnType::Long)
            put32(row, at, quint32(number));
    }
    if (layout.varCount == 0)
        return row + nullMask;

    QList<int> offsets(layout.varCount + 1);
    for (const Placed& placed : layout.columns) {
        if (isFixed(placed.column.type))
            continue;
        offsets[placed.varIndex] = int(row.size());
        if (values[placed.number].isValid())
            row += varBytes(placed, values[placed.number]);
    }
    const int endOfData = int(row.size());
    offsets[layout.varCount] = endOfData;

    // Offsets keep their low byte; the jump table names, for each 256-byte boundary, the first offset
    // past it. Readers count the jumps from the row's length, so a spare entry is added where that
    // count comes out one higher than the boundaries the data crosses.
    const int realJumps = endOfData / 256;
    const int fixedTrailer = 1 + layout.varCount + 1 + int(nullMask.size());
    int jumps = realJumps;
    if ((endOfData + fixedTrailer + jumps - 1) / 256 > jumps)
        ++jumps;
    if ((endOfData + fixedTrailer + jumps - 1) / 256 != jumps)
        throw std::invalid_argument("a row whose jump table cannot be laid out");

    QByteArray trailer;
    for (int i = layout.varCount; i >= 0; --i)
        trailer.append(char(offsets[i] & 0xff));
    if (jumps > realJumps)
        trailer.append(char(0xff));
    for (int k = realJumps - 1; k >= 0; --k) {
        int first = 0;
        while (offsets[first] < (k + 1) * 256)
            ++first;
        trailer.append(char(first));
    }
    trailer.append(char(layout.varCount));
    return row + trailer + nullMask;
}

// Rows packed into data pages in order, each page as full as it can be.
QList<QList<QByteArray>> packRows(const QList<QByteArray>& rows) {
    QList<QList<QByteArray>> pages;
    int used = PageSize;
    for (const QByteArray& row : rows) {
        if (DataPageHeader + 2 + row.size() > PageSize)
            throw std::invalid_argument("a row larger than a page");
        if (used + 2 + row.size() > PageSize) {
            pages.append(QList<QByteArray>());
            used = DataPageHeader;
        }
        pages.last().append(row);
        used += 2 + int(row.size());
    }
    return pages;
}

QByteArray dataPage(quint32 owner, const QList<QByteArray>& rows) {
    QByteArray page(PageSize, '\0');
    page[0] = 0x01;
    page[1] = 0x01;
    put32(page, 4, owner);
    put16(page, 8, quint32(rows.size()));
    int end = PageSize;
    int used = DataPageHeader;
    for (int i = 0; i < rows.size(); ++i) {
        end -= int(rows[i].size());
        page.replace(end, rows[i].size(), rows[i]);
        put16(page, DataPageHeader + 2 * i, quint32(end));
        used += 2 + int(rows[i].size());
    }
    put16(page, 2, quint32(PageSize - used));
    return page;
}

QByteArray definitionPage(const Table& table, const Layout& layout, bool system, int mapRow) {
    QByteArray page(PageSize, '\0');
    page[0] = 0x02;
    page[1] = 0x01;
    page[2] = 'V';
    page[3] = 'C';
    QByteArray def;
    append32(def, quint32(table.rows.size()));
    append32(def, 0); // next autonumber
    def.append(char(system ? 0x53 : 0x4e));
    append16(def, quint32(layout.columns.size())); // columns a row may hold
    append16(def, quint32(layout.varCount));
    append16(def, quint32(layout.columns.size()));
    append32(def, 0); // indexes
    append32(def, 0); // index entries
    append32(def, quint32(MapPage << 8 | mapRow));
    append32(def, quint32(MapPage << 8 | (mapRow + 1)));
    for (const Placed& placed : layout.columns) {
        const bool text = !isFixed(placed.column.type);
        def.append(char(placed.column.type));
        append16(def, quint32(placed.number));
        append16(def, quint32(text ? placed.varIndex : 0));
        append16(def, quint32(placed.number));
        append16(def, text ? 0x0409 : 0); // general sort order
        append16(def, text ? 1252 : 0);
        append16(def, 0);
        def.append(char((text ? 0x00 : 0x01) | 0x02)); // fixed length, may be Null
        append16(def, quint32(text ? 0 : placed.fixedOffset));
        append16(def,
                 quint32(placed.column.type == ColumnType::Text ? placed.column.size : fixedSize(placed.column.type)));
    }
    for (const Placed& placed : layout.columns) {
        const QByteArray name = textBytes(placed.column.name);
        def.append(char(name.size()));
        def += name;
    }
    append16(def, 0xffff); // no variable-column maps
    if (12 + def.size() > PageSize)
        throw std::invalid_argument("a table definition larger than a page");
    put32(page, 8, quint32(def.size()));
    page.replace(12, def.size(), def);
    return page;
}

QByteArray usageMap(const QList<int>& pages, int totalPages) {
    QByteArray map(5 + (totalPages + 7) / 8, '\0'); // type 0: the bitmap follows its first page number
    for (int page : pages)
        map[5 + page / 8] = char(map[5 + page / 8] | (1 << (page % 8)));
    return map;
}

QByteArray headerPage(const File& file) {
    const QByteArray password = textBytes(file.password);
    if (password.size() > MaxPasswordLength)
        throw std::invalid_argument("a password of more than 14 characters");
    QByteArray page(PageSize, '\0');
    page[1] = 0x01;
    page.replace(4, 15, "Standard Jet DB");
    page[0x14] = 0x00; // Jet 3
    put16(page, 0x3a, 0x0409);
    put16(page, 0x3c, 1252);
    put32(page, 0x3e, file.encrypted ? file.encryptionKey : 0);
    page.replace(0x42, password.size(), password);
    const QByteArray key(reinterpret_cast<const char*>(HeaderKey.data()), int(HeaderKey.size()));
    rc4(key, page.data() + HeaderCipherStart, HeaderCipherLength);
    return page;
}

Table catalogTable(const File& file, const QList<int>& definitionPages) {
    Table catalog{QStringLiteral("MSysObjects"),
                  {{QStringLiteral("Id"), ColumnType::Long},
                   {QStringLiteral("ParentId"), ColumnType::Long},
                   {QStringLiteral("Name"), ColumnType::Text, 255},
                   {QStringLiteral("Type"), ColumnType::Integer},
                   {QStringLiteral("Flags"), ColumnType::Long},
                   {QStringLiteral("LvProp"), ColumnType::Ole, 0}},
                  {}};
    catalog.rows.append({CatalogPage, 0, catalog.name, 1, qint64(SystemObjectFlags), QVariant()});
    for (int i = 0; i < file.tables.size(); ++i)
        catalog.rows.append({definitionPages.value(i), 0, file.tables[i].name, 1, 0, QVariant()});
    return catalog;
}

} // namespace

QByteArray build(const File& file) {
    // Every row's size is known before the pages are numbered: the catalog's page numbers are fixed-size.
    QList<Table> tables{catalogTable(file, {})};
    tables += file.tables;
    QList<Layout> layouts;
    QList<QList<QList<QByteArray>>> packed;
    for (const Table& table : tables) {
        layouts.append(layOut(table.columns));
        QList<QByteArray> rows;
        for (const Row& row : table.rows)
            rows.append(rowBytes(layouts.last(), row));
        packed.append(packRows(rows));
    }

    QList<int> definitionPages;
    QList<QList<int>> dataPages;
    int next = CatalogPage;
    for (const auto& pages : packed) {
        definitionPages.append(next++);
        QList<int> numbers;
        for (qsizetype i = 0; i < pages.size(); ++i)
            numbers.append(next++);
        dataPages.append(numbers);
    }
    const int totalPages = next;
    tables[0] = catalogTable(file, definitionPages.mid(1));
    QList<QByteArray> catalogRows;
    for (const Row& row : tables[0].rows)
        catalogRows.append(rowBytes(layouts[0], row));
    packed[0] = packRows(catalogRows);

    QList<QByteArray> pages(totalPages);
    pages[0] = headerPage(file);
    QList<QByteArray> maps;
    for (int t = 0; t < tables.size(); ++t) {
        maps.append(usageMap(dataPages[t], totalPages));
        maps.append(usageMap({}, totalPages));
        pages[definitionPages[t]] = definitionPage(tables[t], layouts[t], t == 0, 2 * t);
        for (int p = 0; p < dataPages[t].size(); ++p)
            pages[dataPages[t][p]] = dataPage(quint32(definitionPages[t]), packed[t][p]);
    }
    if (packRows(maps).size() != 1)
        throw std::invalid_argument("more tables than one usage-map page holds");
    pages[MapPage] = dataPage(0, maps);

    if (file.encrypted) {
        // Each page but the header is enciphered with RC4 under the seed combined with its page number.
        for (int p = 1; p < totalPages; ++p) {
            QByteArray key;
            append32(key, file.encryptionKey ^ quint32(p));
            rc4(key, pages[p].data(), PageSize);
        }
    }
    return pages.join();
}

QByteArray withEmptyUsageMap(QByteArray bytes, int table) {
    const int row = usageMapRow(table);
    const int entry = PageSize * MapPage + DataPageHeader + 2 * row;
    if (bytes[entry + 1] != bytes[entry - 1])
        throw std::invalid_argument("map rows too far apart to join by one byte");
    bytes[entry] = bytes[entry - 2]; // it starts where the row before it starts
    return bytes;
}

QByteArray withLastDataPageUnmapped(QByteArray bytes, int table) {
    const int row = usageMapRow(table);
    const int bitmap = mapRowOffset(bytes, row) + 5;
    for (int at = mapRowOffset(bytes, row - 1) - 1; at >= bitmap; --at) {
        for (int bit = 7; bit >= 0; --bit) {
            if (bytes[at] & (1 << bit)) {
                bytes[at] = char(bytes[at] & ~(1 << bit));
                return bytes;
            }
        }
    }
    throw std::invalid_argument("a table without data pages");
}

QByteArray withDefinitionPageDamaged(QByteArray bytes, int table) {
    // The definition pages follow the catalog's in the order of the tables, each marked by its type.
    int definitions = 0;
    for (qsizetype page = CatalogPage; page * PageSize < bytes.size(); ++page) {
        if (bytes[page * PageSize] == 0x02 && definitions++ == table + 1) {
            bytes[page * PageSize] = 0x01;
            return bytes;
        }
    }
    throw std::invalid_argument("no such table");
}

bool write(const QString& path, const File& file) {
    return writeBytes(path, build(file));
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return out.write(bytes) == bytes.size();
}

} // namespace jet3
