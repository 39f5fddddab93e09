#pragma once

#include "platform/jet/Recordset.h"
#include "userdb/RecordsetPosition.h"

#include <initializer_list>
#include <vector>

namespace jet {
class Database;
}

// Writes that must happen together: begun on gUserDB, committed by commit(). Leaving the scope without the
// commit cancels the pending edits of the session record sets it was given, rolls back, and reads those
// record sets again, back on the rows they stood on, so they never show rows the rollback removed.
class UserDbTransaction {
public:
    explicit UserDbTransaction(std::initializer_list<jet::Recordset*> cursors = {});
    ~UserDbTransaction();
    UserDbTransaction(const UserDbTransaction&) = delete;
    UserDbTransaction& operator=(const UserDbTransaction&) = delete;

    void commit();

private:
    jet::Database& m_db;
    std::vector<RecordsetPosition> m_positions;
    bool m_committed = false;
};

// Drops a half-made AddNew or Edit so the record set can be used again.
void abandonEdit(jet::Recordset& rs);
