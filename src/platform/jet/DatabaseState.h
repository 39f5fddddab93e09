#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

// The connection behind a Database and its record sets. Record sets hold it too, so they outlive a
// closed database safely and raise 3420 instead.
class DatabaseState {
public:
    DatabaseState(QString path, bool exclusive, bool readOnly);
    ~DatabaseState();
    DatabaseState(const DatabaseState&) = delete;
    DatabaseState& operator=(const DatabaseState&) = delete;

    // The open connection of this process to the file at path; null when there is none.
    static DatabaseState* openOn(const QString& path);

    // The open connection; raises 3420 once the database is closed.
    sqlite3* handle() const;
    bool isOpen() const { return m_db != nullptr; }
    // Takes over a connection (also one whose opening failed, so that it is released) and starts
    // watching the changes made through it.
    void attach(sqlite3* db);
    // Called once the connection has read the file with its key: the crypto library is in use.
    void keyed();
    // Rolls back what is pending and releases the connection; safe to call again. A file that kept a
    // write-ahead log while open is made a single file again first.
    void close();

    // Called before anything is written. A connection that wants it keeps its commits in a write-ahead log
    // from the first write on: each commit then syncs the disk once instead of four times, and as durably.
    // Only an exclusive writable connection takes it: the log needs no shared memory, as no other
    // connection can open the file.
    void prepareWrite();
    // Back to the rollback journal, the log written into the file and removed; false when that failed.
    bool leaveWriteAheadLog();

    // Prepared statements are kept for the life of the connection, by their SQL: take one (prepared
    // now when none is kept; raises on a failure) and give it back when done, to be reset and kept.
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        bool trailing = false; // text other than blanks and ";" follows the statement
    };
    Prepared takeStatement(const QString& sql);
    void giveBack(const QString& sql, Prepared prepared);

    // A number that grows whenever a row of the table may have changed through this connection: a row
    // written, a rollback, a change to the schema, or a change the connection did not report row by row.
    // Equal numbers mean the table's rows are as they were. table is the name in UTF-8.
    quint64 tableVersion(const QByteArray& table);

    // Only a salted digest of the password is kept, to check the old password of a password change.
    void rememberPassword(const QString& password);
    bool isPassword(const QString& password) const;

    const QString path;
    const bool exclusive;
    const bool readOnly;
    int transactionDepth = 0;
    bool writeAheadLogWanted = false; // only ever set on an exclusive writable connection

private:
    static void rowChanged(void* self, int operation, const char* database, const char* table, qint64 rowId);
    static int statementStarted(unsigned event, void* self, void* statement, void* sql);
    static void rolledBack(void* self);
    void everyTableChanged() { m_everyTableChangedAt = ++m_clock; }
    void finalizeStatements();
    QByteArray digest(const QString& password) const;

    sqlite3* m_db = nullptr;
    QHash<QString, Prepared> m_statements;
    bool m_pageCacheSized = false;
    bool m_writeAheadLog = false;
    quint64 m_clock = 0;
    quint64 m_everyTableChangedAt = 0;
    int m_reportedChanges = 0; // rows written, as the connection counts them
    QHash<QByteArray, quint64> m_tableChangedAt;
    QByteArray m_salt;
    QByteArray m_passwordDigest;
};

} // namespace jet
