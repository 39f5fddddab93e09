#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// Writes small database files in the Jet 3 format (2 KB pages) for test fixtures: tables of the column
// types below with rows of values or Nulls, no indexes, a database password and, optionally, the engine's
// page encryption. Built from the published descriptions of the format; the mdbtools command-line tools
// check its output.
namespace jet3 {

enum class ColumnType : quint8 {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Text = 0x0A,
    Ole = 0x0B, // long binary; written Null only
    Memo = 0x0C,
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 255; // Text only: the most characters a value may hold
};

// A value per column: a QString for Text and Memo, a whole number for Byte, Integer and Long, a bool for
// Boolean, and an invalid QVariant for Null (a Boolean is never Null in this format: Null writes False).
using Row = QList<QVariant>;

struct Table {
    QString name;
    QList<Column> columns;
    QList<Row> rows;
};

struct File {
    QList<Table> tables;
    QString password; // at most 14 characters of code page 1252
    bool encrypted = false;
    quint32 encryptionKey = 0x5a17c3e9; // the page key's seed when encrypted
};

// The file's bytes. Throws std::invalid_argument for what the format cannot hold (a row larger than a
// page, a text longer than its column, a password of more than 14 characters).
QByteArray build(const File& file);
// Writes build(file) to path; false when the file cannot be written.
bool write(const QString& path, const File& file);
bool writeBytes(const QString& path, const QByteArray& bytes);

// Damaged copies of an unencrypted file's bytes, one byte changed in the usage map of the table at this
// position of File::tables.
// The map's row is made empty: mdbtools then reads the map through a null pointer and crashes.
QByteArray withEmptyUsageMap(QByteArray bytes, int table);
// The table's last data page is left out of its map: mdbtools reads fewer rows, with no error. The table
// must fill more than one data page.
QByteArray withLastDataPageUnmapped(QByteArray bytes, int table);
// The table's definition page no longer reads as one (its page type changed): mdbtools cannot read the table.
QByteArray withDefinitionPageDamaged(QByteArray bytes, int table);

} // namespace jet3
