#pragma once

#include <QList>
#include <QString>

namespace jet {

// Column types, numbered as the engine numbers them.
enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Double = 7,
    Date = 8,
    Text = 10,
    Memo = 12,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters, for Text; ignored otherwise
    bool allowZeroLength = false;
};

// A single-column, ascending, non-unique index.
struct IndexDef {
    QString name;
    QString field;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields; // in column order
    QList<IndexDef> indexes;
};

} // namespace jet
