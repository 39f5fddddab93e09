/*
 * Remembers where a record set stands and returns it there: by bookmark when on a row, otherwise
 * by stepping off the end it was past.
 */
#include "userdb/RecordsetPosition.h"

#include "base/RuntimeError.h"

RecordsetPosition::RecordsetPosition(jet::Recordset& rs) : m_rs(rs) {
    // An empty set is at both ends and counts as before the first row.
    if (rs.IsBOF() || rs.IsEOF())
        m_beforeFirst = rs.IsBOF();
    else
        m_bookmark = rs.GetBookmark();
}

void RecordsetPosition::restore() {
    if (m_bookmark) {
        m_rs.SetBookmark(*m_bookmark);
        return;
    }
    if (m_rs.RecordCount() == 0)
        return;
    if (m_beforeFirst) {
        m_rs.MoveFirst();
        m_rs.MovePrevious();
    } else {
        m_rs.MoveLast();
        m_rs.MoveNext();
    }
}

RestorePositionOnExit::~RestorePositionOnExit() {
    try {
        m_position.restore();
    } catch (const RuntimeError&) {
        // The scope's own handler has already reported what went wrong with this record set.
    }
}
