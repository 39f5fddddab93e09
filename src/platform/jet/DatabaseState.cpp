#include "platform/jet/DatabaseState.h"

#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <sqlite3.h>

namespace jet {

DatabaseState::DatabaseState(QString path, bool exclusive, bool readOnly)
    : path(std::move(path)), exclusive(exclusive), readOnly(readOnly), m_salt(16, '\0') {
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_salt.data()), m_salt.size() / 4);
}

DatabaseState::~DatabaseState() {
    close();
}

sqlite3* DatabaseState::handle() const {
    if (!m_db)
        raise(err::ObjectClosed);
    return m_db;
}

void DatabaseState::close() {
    if (!m_db)
        return;
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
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
