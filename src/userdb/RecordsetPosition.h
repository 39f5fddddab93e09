#pragma once

#include "platform/jet/Recordset.h"

#include <optional>

// Where a record set stands: on a row, before the first or past the last. Searches and walks over the rows
// put the cursor back here so the row shown does not change.
class RecordsetPosition {
public:
    explicit RecordsetPosition(jet::Recordset& rs);

    // Back to the remembered row (or end); after a Requery the row is found again by its bookmark.
    void restore();
    jet::Recordset& recordset() const { return m_rs; }

private:
    jet::Recordset& m_rs;
    std::optional<jet::Bookmark> m_bookmark;
    bool m_beforeFirst = false;
};

// Restores the position when the scope ends, whatever happened inside it.
class RestorePositionOnExit {
public:
    explicit RestorePositionOnExit(jet::Recordset& rs) : m_position(rs) {}
    ~RestorePositionOnExit();
    RestorePositionOnExit(const RestorePositionOnExit&) = delete;
    RestorePositionOnExit& operator=(const RestorePositionOnExit&) = delete;

private:
    RecordsetPosition m_position;
};

// Visits every row from the first, then puts the cursor back where it stood.
template <class Visit> void forEachRow(jet::Recordset& rs, Visit visit) {
    if (rs.RecordCount() == 0)
        return;
    RestorePositionOnExit keep(rs);
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        visit(rs);
}
