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
    // Creates a new file keyed with password; an existing file is left untouched and error 3204 raised.
    static std::unique_ptr<Database> Create(const QString& path, const QString& password);

    // Opens a file; connect is ";PWD=" followed by the password (the empty text for none).
    // Errors: 3024 missing file, 3044 missing folder, 3356 held exclusively by another process,
    // 3343 not a database, 3031 wrong password.
    static std::unique_ptr<Database> Open(const QString& path, bool exclusive, bool readOnly, const QString& connect);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const;

    // TableDefs: append a definition, list the tables, read one back.
    void AppendTableDef(const TableDef& def);
    QStringList TableNames() const;
    TableDef GetTableDef(const QString& name) const;

    // source is a table name or a SELECT. Values in params bind, in order, to the "?" of the SELECT.
    // A dynaset SELECT must read one table: SELECT columns FROM table [WHERE ...] [ORDER BY ...].
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, RecordsetType type = RecordsetType::Dynaset,
                                             const QList<Value>& params = {});

    // Runs a statement that returns no rows, binding params to its "?"; returns the rows affected.
    int Execute(const QString& sql, const QList<Value>& params = {});

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;

    // Re-keys the open file; oldPassword must be the current one (error 3031 otherwise).
    void NewPassword(const QString& oldPassword, const QString& newPassword);

    void Close();
    bool IsOpen() const;

private:
    explicit Database(std::shared_ptr<DatabaseState> state);
    std::shared_ptr<DatabaseState> d;
};

} // namespace jet
