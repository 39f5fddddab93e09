#pragma once

#include <QList>
#include <QString>

namespace jet {

class DatabaseState;

// The row ids of a whole table that can be read, in insertion order. Rows on damaged pages are left out,
// so the rest of the table stays usable; unreadable counts them. When the damage reaches the table's last
// page the rows there cannot be counted: unreadable then counts one for them, and uncounted is set.
struct ReadableRows {
    QList<qint64> ids;
    int unreadable = 0;
    bool uncounted = false;
};

ReadableRows ReadableRowIds(DatabaseState& state, const QString& table);

} // namespace jet
