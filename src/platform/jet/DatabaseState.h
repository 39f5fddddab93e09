#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace jet {

// The connection behind a Database and its record sets. Record sets hold it too, so they outlive a
// closed database safely and raise 3420 instead.
class DatabaseState {
public:
    DatabaseState(QString path, bool exclusive, bool readOnly);
    ~DatabaseState();
    DatabaseState(const DatabaseState&) = delete;
    DatabaseState& operator=(const DatabaseState&) = delete;

    // The open connection; raises 3420 once the database is closed.
    sqlite3* handle() const;
    bool isOpen() const { return m_db != nullptr; }
    // Takes over a connection (also one whose opening failed, so that it is released).
    void attach(sqlite3* db) { m_db = db; }
    // Rolls back what is pending and releases the connection; safe to call again.
    void close();

    // Only a salted digest of the password is kept, to check the old password of a password change.
    void rememberPassword(const QString& password);
    bool isPassword(const QString& password) const;

    const QString path;
    const bool exclusive;
    const bool readOnly;
    int transactionDepth = 0;

private:
    QByteArray digest(const QString& password) const;
    sqlite3* m_db = nullptr;
    QByteArray m_salt;
    QByteArray m_passwordDigest;
};

} // namespace jet
