#include "platform/jet/DatabaseState.h"

#include "base/FileIdentity.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Statement.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sqlite3.h>

namespace jet {

namespace {

constexpr int kPageCacheKiB = 64 * 1024;
constexpr qsizetype kKeptStatements = 256;

// Statements after which rows read before may no longer be what the tables hold, though no row change
// was reported for them.
bool changesUnreported(const char* sql) {
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    for (const char* word : {"ROLLBACK", "DROP", "ALTER"}) {
        if (sqlite3_strnicmp(sql, word, int(std::strlen(word))) == 0)
            return true;
    }
    return false;
}

// Sets the journal mode; whether the connection now uses it.
bool switchJournal(sqlite3* db, const char* mode) {
    try {
        Statement set(db, QStringLiteral("PRAGMA journal_mode = ") + QLatin1String(mode));
        return set.step() && set.value(0).toText().compare(QLatin1String(mode), Qt::CaseInsensitive) == 0;
    } catch (const RuntimeError&) {
        return false;
    }
}

// The connections open now. At the process's end they are closed before the crypto library the engine
// encrypts with is torn down: closing writes a write-ahead log into its file, which needs it.
std::set<DatabaseState*>& openStates() {
    static std::set<DatabaseState*> states;
    return states;
}

void closeAtExit() {
    static const bool registered = [] {
        // Registered once the crypto library is in use, so this runs before its own teardown.
        std::atexit([] {
            while (!openStates().empty())
                (*openStates().begin())->close();
        });
        return true;
    }();
    (void)registered;
}

} // namespace

DatabaseState::DatabaseState(QString path, bool exclusive, bool readOnly)
    : path(std::move(path)), exclusive(exclusive), readOnly(readOnly), m_salt(16, '\0') {
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_salt.data()), m_salt.size() / 4);
}

DatabaseState* DatabaseState::openOn(const QString& path) {
    for (DatabaseState* state : openStates())
        if (isSameFile(state->path, path))
            return state;
    return nullptr;
}

DatabaseState::~DatabaseState() {
    close();
}

sqlite3* DatabaseState::handle() const {
    if (!m_db)
        raise(err::ObjectClosed);
    return m_db;
}

void DatabaseState::attach(sqlite3* db) {
    m_db = db;
    if (!db)
        return;
    openStates().insert(this);
    sqlite3_update_hook(db, &DatabaseState::rowChanged, this);
    sqlite3_rollback_hook(db, &DatabaseState::rolledBack, this);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &DatabaseState::statementStarted, this);
}

void DatabaseState::rowChanged(void* self, int, const char*, const char* table, qint64) {
    auto* state = static_cast<DatabaseState*>(self);
    ++state->m_reportedChanges;
    state->m_tableChangedAt.insert(QByteArray(table), ++state->m_clock);
}

int DatabaseState::statementStarted(unsigned, void* self, void*, void* sql) {
    if (changesUnreported(static_cast<const char*>(sql)))
        static_cast<DatabaseState*>(self)->everyTableChanged();
    return 0;
}

void DatabaseState::rolledBack(void* self) {
    static_cast<DatabaseState*>(self)->everyTableChanged();
}

quint64 DatabaseState::tableVersion(const QByteArray& table) {
    // Some changes (a DELETE of every row, for one) are counted but not reported row by row.
    const int counted = sqlite3_total_changes(handle());
    if (counted != m_reportedChanges) {
        m_reportedChanges = counted;
        everyTableChanged();
    }
    return std::max(m_everyTableChangedAt, m_tableChangedAt.value(table));
}

DatabaseState::Prepared DatabaseState::takeStatement(const QString& sql) {
    const auto kept = m_statements.constFind(sql);
    if (kept != m_statements.constEnd()) {
        const Prepared prepared = *kept;
        m_statements.erase(kept);
        return prepared;
    }
    sqlite3* db = handle();
    if (!m_pageCacheSized) {
        // Record sets read the same pages again and again (every Requery, every walk over the rows): kept
        // in memory they are not read and decrypted again. The cache grows only as far as the file does.
        execute(db, QStringLiteral("PRAGMA cache_size = -%1").arg(kPageCacheKiB));
        m_pageCacheSized = true;
    }
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    Prepared prepared;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &prepared.stmt, &tail);
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc, sql);
    if (!prepared.stmt)
        raise(err::SyntaxError, sql);
    prepared.trailing = tail && !onlyBlanks(tail);
    return prepared;
}

void DatabaseState::giveBack(const QString& sql, Prepared prepared) {
    sqlite3_reset(prepared.stmt);
    sqlite3_clear_bindings(prepared.stmt);
    // A statement in use twice at once comes back twice: one copy is enough. SQL made with values in it
    // would never be used again: past a bound, nothing more is kept.
    if (!m_db || m_statements.contains(sql) || m_statements.size() >= kKeptStatements) {
        sqlite3_finalize(prepared.stmt);
        return;
    }
    m_statements.insert(sql, prepared);
}

void DatabaseState::finalizeStatements() {
    for (const Prepared& prepared : std::as_const(m_statements))
        sqlite3_finalize(prepared.stmt);
    m_statements.clear();
}

void DatabaseState::prepareWrite() {
    sqlite3* db = handle();
    if (!writeAheadLogWanted || m_writeAheadLog || !sqlite3_get_autocommit(db))
        return;
    m_writeAheadLog = switchJournal(db, "WAL");
}

void DatabaseState::keyed() {
    closeAtExit();
}

bool DatabaseState::leaveWriteAheadLog() {
    if (m_writeAheadLog)
        m_writeAheadLog = !switchJournal(handle(), "DELETE");
    return !m_writeAheadLog;
}

void DatabaseState::close() {
    if (!m_db)
        return;
    finalizeStatements();
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Closed, the file is one file again, whatever its copies are made with.
    leaveWriteAheadLog();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    openStates().erase(this);
    transactionDepth = 0;
    m_passwordDigest.fill('\0');
    m_passwordDigest.clear();
}

QByteArray DatabaseState::digest(const QString& password) const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_salt);
    QByteArray bytes = password.toUtf8();
    hash.addData(bytes);
    bytes.fill('\0');
    return hash.result();
}

void DatabaseState::rememberPassword(const QString& password) {
    m_passwordDigest = digest(password);
}

bool DatabaseState::isPassword(const QString& password) const {
    return digest(password) == m_passwordDigest;
}

} // namespace jet
