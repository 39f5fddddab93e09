#pragma once

#include "platform/jet/JetValue.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace jet {

class DatabaseState;

// A database file protected by a password. Every failure raises jet::Error with the engine's number.
class Database {
public:
    // Creates a new file keyed with password and opens it exclusively; an existing file is left untouched
    // and error 3204 raised (3044 for a missing folder). A file created without a password is encrypted
    // all the same, under a fixed key, and opens with the empty password only until NewPassword sets one.
    static std::unique_ptr<Database> Create(const QString& path, const QString& password);

    // Opens a file; connect holds "PWD=" followed by the password (any case; ";"-separated parts such as
    // ";LANGID=...;PWD=x" are accepted; no PWD part means the empty password). An exclusive open keeps
    // every other open out, in this process or another, until the object is closed or destroyed.
    // Errors, in this order: 3044 missing folder, 3024 missing file, 3356 held exclusively elsewhere
    // (whatever the password), 3343 not a database of this engine (empty, plain SQLite, not whole pages),
    // 3031 wrong password. 3051 for a file that cannot be written when readOnly is false.
    static std::unique_ptr<Database> Open(const QString& path, bool exclusive, bool readOnly, const QString& connect);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const;

    // TableDefs: append a definition (all or nothing; 3010 table exists, 3264 no fields, 3191 a field
    // twice, 3001 a Text size outside 1..255, 3375 an index twice, 3265 an index on an unknown field),
    // list the tables in creation order, read one back (3265 when there is none; name in any case;
    // non-Text sizes read back as 0).
    void AppendTableDef(const TableDef& def);
    QStringList TableNames() const;
    TableDef GetTableDef(const QString& name) const;

    // source is a table name or a SELECT. Values in params bind, in order, to the "?" of the SELECT
    // (3061 when too few are given). A dynaset SELECT must read columns of one table:
    // SELECT columns FROM table [WHERE ...] [ORDER BY ...] (3027 otherwise). A snapshot may be any SELECT.
    // 3078 for an unknown table. In SQL, text columns compare without regard to case.
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, RecordsetType type = RecordsetType::Dynaset,
                                             const QList<Value>& params = {}, RowCheck check = RowCheck::AtOpen);

    // Runs one statement that returns no rows (DELETE, UPDATE), binding params to its "?"; returns the
    // rows affected. 3065 for a SELECT, 3142 for a second statement. It bypasses the column checks of
    // SetField, so values written here must already suit their columns.
    int Execute(const QString& sql, const QList<Value>& params = {});

    // Transactions nest; Rollback undoes every write since the matching BeginTrans, those through record
    // sets and AppendTableDef included (record sets still listing rows added in it then raise 3167 for
    // them; Requery them). CommitTrans/Rollback without BeginTrans raise 3034. Close rolls back. A
    // transaction the engine can only undo whole (a write met a damaged page) is undone whole, every level
    // of it, by a Rollback or a failed CommitTrans.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;

    // From the next write on, commits go to a write-ahead log beside the file, each synced to the disk once
    // (a rollback journal takes four syncs), until Close writes the log into the file and removes it. A
    // process killed meanwhile leaves the log, which the next open writes into the file. Only for an
    // exclusive writable open, which the log needs; ignored otherwise.
    void UseWriteAheadLog();

    // Makes the file at path hold every commit made to it, so that the main file alone can be copied: the
    // write-ahead log of a connection of this process that has it open is written into it (the connection goes
    // on logging from its next write), and a log or journal a process left when it ended without closing is
    // written into the file or rolled back, which needs no password. 3218 when a transaction of this process
    // is under way on it or its log stays, 3356 when another process holds it.
    static void WriteLogIntoFile(const QString& path);
    // Whether a connection of this process has the file at path open.
    static bool IsOpenHere(const QString& path);
    // Whether a log or journal beside path holds what the main file lacks.
    static bool HasLog(const QString& path);
    // Removes a file no connection has open together with the log and journal beside it, so that neither is
    // rolled into another file of that name later. False, with errno set, when the main file could not be removed.
    static bool Remove(const QString& path);
    // Removes the log and journal beside path: those of a file that is gone, or whose log holds nothing.
    static void RemoveLogs(const QString& path);

    // Re-keys the open file; oldPassword must be the current one (error 3031 otherwise). Needs an
    // exclusive (3621) writable (3027) open outside a transaction (3001).
    void NewPassword(const QString& oldPassword, const QString& newPassword);

    // Safe to call twice; afterwards every call (also on its record sets) raises 3420.
    void Close();
    bool IsOpen() const;

private:
    explicit Database(std::shared_ptr<DatabaseState> state);
    void undoWholeTransaction();
    std::shared_ptr<DatabaseState> d;
};

} // namespace jet
