/*
 * Ties a database transaction to a scope, so that an exception between the constructor and
 * commit() undoes the writes and sets the given record sets back.
 */
#include "userdb/UserDbTransaction.h"

#include "base/RuntimeError.h"
#include "platform/jet/Database.h"
#include "userdb/UserDatabaseSession.h"

UserDbTransaction::UserDbTransaction(std::initializer_list<jet::Recordset*> cursors) : m_db(requireUserDB()) {
    for (auto* rs : cursors)
        m_positions.emplace_back(*rs);
    m_db.BeginTrans();
}

UserDbTransaction::~UserDbTransaction() {
    if (m_committed)
        return;
    // Edits are dropped first, so none is still pending when the sets are read again below.
    for (auto& position : m_positions)
        abandonEdit(position.recordset());
    // An exception leaving a destructor would end the program.
    try {
        m_db.Rollback();
        for (auto& position : m_positions) {
            position.recordset().Requery();
            position.restore();
        }
    } catch (const RuntimeError&) {
        // The caller's handler reports the failure that ended the transaction.
    }
}

void UserDbTransaction::commit() {
    m_db.CommitTrans();
    // Reached only if CommitTrans did not throw; a failed commit still rolls back.
    m_committed = true;
}

void abandonEdit(jet::Recordset& rs) {
    try {
        if (rs.GetEditMode() != jet::EditMode::None)
            rs.CancelUpdate();
    } catch (const RuntimeError&) {
        // Nothing was pending after all.
    }
}
