#include "platform/jet/Database.h"

#include "base/PrivateFiles.h"
#include "base/SecretText.h"
#include "platform/jet/DatabaseState.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/PageKeyCheck.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace jet {

namespace {

// SQLCipher's page size; a keyed file is always a whole number of pages.
constexpr qint64 kPageSize = 1024;
// Marks the files this engine made ("TvkJ"); any other database is an unrecognised format.
constexpr int kApplicationId = 0x54766B4A;
// A database without a password is still encrypted, under this fixed raw key, so every file of the
// engine is a keyed file and setting a password later is an ordinary re-key.
const QByteArray kNoPasswordKey = "x'2f20dd40bc27ba18ac41ce7a595e4c6977167eb8ad514cf79839f33f86f85dbf'";
const QByteArray kPlainHeader("SQLite format 3\0", 16);
// The files the engine keeps beside a database: its write-ahead log, its rollback journal, and the log's index.
constexpr QLatin1StringView kLogSuffix("-wal");
constexpr QLatin1StringView kJournalSuffix("-journal");
constexpr QLatin1StringView kLogIndexSuffix("-shm");

QByteArray keyFor(const QString& password) {
    return password.isEmpty() ? kNoPasswordKey : password.toUtf8();
}

void applyKey(sqlite3* db, const QString& password, int (*keyFunction)(sqlite3*, const void*, int)) {
    QByteArray key = keyFor(password);
    const int rc = keyFunction(db, key.constData(), int(key.size()));
    WipeBytes(key);
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc);
}

// The value of PWD= in a connect text such as ";PWD=secret"; the empty text when there is none. The parts
// are read in place, so the one copy of the password is the result, which the caller wipes.
QString passwordFromConnect(const QString& connect) {
    for (const QStringView part : QStringView(connect).split(u';'))
        if (part.startsWith(QLatin1String("PWD="), Qt::CaseInsensitive))
            return part.mid(4).toString();
    return {};
}

void checkFolder(const QString& path) {
    if (!QFileInfo(path).dir().exists())
        raise(err::PathNotFound, path);
}

// A file the engine cannot have written: empty, not whole pages, or a plain SQLite header.
bool isOtherFormat(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.size() == 0 || file.size() % kPageSize != 0 || file.read(kPlainHeader.size()) == kPlainHeader;
}

// Why a keyed file refused the password: not one of ours, damaged (the key still fits its undamaged pages), or
// the wrong password.
qint32 refusalOf(const QString& path, const QString& password) {
    if (isOtherFormat(path))
        return err::UnrecognizedFormat;
    QByteArray key = keyFor(password);
    const bool damaged = KeyAuthenticatesAnyPage(path, key, kPageSize);
    WipeBytes(key);
    return damaged ? err::CorruptDatabase : err::NotValidPassword;
}

// Takes the locks of the open mode; this is the first read of the file, so the lock is tested before
// the key: a file held by another process gives 3356 whatever the password.
void lockAndRead(sqlite3* db, const DatabaseState& state, const QString& password) {
    const char* sql =
        state.exclusive && !state.readOnly ? "BEGIN EXCLUSIVE; COMMIT" : "SELECT count(*) FROM sqlite_master";
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    switch (rc & 0xFF) {
    case SQLITE_OK:
        return;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(err::InUseExclusively, state.path);
    case SQLITE_NOTADB:
        raise(refusalOf(state.path, password), state.path);
    default:
        raiseSqlite(db, rc);
    }
}

qint64 applicationId(sqlite3* db) {
    Statement mark(db, QStringLiteral("PRAGMA application_id"));
    return mark.step() ? mark.wholeNumber(0) : 0;
}

std::shared_ptr<DatabaseState> connectFile(const QString& path, const QString& password, bool exclusive, bool readOnly,
                                           bool creating) {
    auto state = std::make_shared<DatabaseState>(path, exclusive, readOnly);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    state->attach(db);
    if (rc != SQLITE_OK)
        raise(err::CannotOpenFile, path);
    applyKey(db, password, sqlite3_key);
    registerTextCollation(db);
    execute(db, QStringLiteral("PRAGMA cipher_page_size = %1").arg(kPageSize));
    if (exclusive)
        execute(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    if (creating)
        execute(db, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
    lockAndRead(db, *state, password);
    state->keyed();

    if (applicationId(db) != kApplicationId)
        raise(err::UnrecognizedFormat, path);
    // A log a killed process left is written into the file now, and the file is one file again.
    execute(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
    // A commit is on the disk before it is reported done, also across a power cut.
    execute(db, QStringLiteral("PRAGMA synchronous = FULL"));
    state->rememberPassword(password);
    return state;
}

// Writes back a log, or rolls back a journal, that a process left beside path when it ended without closing.
// The engine copies logged pages as they are, still encrypted, so no key is needed: the open without one fails
// to read the file, but only after it has rolled a journal back, and the checkpoint copies the log's pages.
void settleLeftLog(const QString& path) {
    const QString logPath = path + kLogSuffix;
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto closing = qScopeGuard([db] { sqlite3_close_v2(db); });
    if (opened != SQLITE_OK)
        raise(err::CannotOpenFile, path);
    // Kept exclusive from the first read on, so no other connection comes in and the log needs no shared memory.
    execute(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    // The log's pages are the size of the file's, which the open without a key cannot read from it.
    execute(db, QStringLiteral("PRAGMA page_size = %1").arg(kPageSize));
    const int read = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xFF;
    if (read == SQLITE_BUSY || read == SQLITE_LOCKED)
        raise(err::InUseExclusively, path);
    if (QFileInfo::exists(logPath)) {
        const int checkpoint =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) & 0xFF;
        if (checkpoint == SQLITE_BUSY || checkpoint == SQLITE_LOCKED)
            raise(err::InUseExclusively, path);
        if (checkpoint != SQLITE_OK)
            raiseSqlite(db, checkpoint);
    }
}

// A log beside path that holds what the file lacks, or a journal the engine would roll back (one whose header
// was zeroed at its commit holds nothing).
bool hasLog(const QString& path) {
    if (QFileInfo(path + kLogSuffix).size() > 0)
        return true;
    QFile journal(path + kJournalSuffix);
    char first = 0;
    return journal.open(QIODevice::ReadOnly) && journal.getChar(&first) && first != 0;
}

} // namespace

Database::Database(std::shared_ptr<DatabaseState> state) : d(std::move(state)) {}

Database::~Database() {
    d->close();
}

std::unique_ptr<Database> Database::Create(const QString& path, const QString& password) {
    checkFolder(path);
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        raise(err::DatabaseExists);
    // Made here, private to its owner, so the engine opens an empty file that nobody else could read; the
    // exclusive creation refuses a file that appeared meanwhile, so an existing file is never touched.
    if (!createPrivateFile(path))
        raise(errno == EEXIST ? err::DatabaseExists : err::CannotOpenFile, path);
    try {
        return std::unique_ptr<Database>(new Database(connectFile(path, password, true, false, true)));
    } catch (...) {
        Remove(path);
        throw;
    }
}

std::unique_ptr<Database> Database::Open(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    checkFolder(path);
    const QFileInfo info(path);
    if (!info.isFile())
        raise(err::FileNotFound, path);
    if (!readOnly && !info.isWritable())
        raise(err::CannotOpenFile, path);
    if (info.size() == 0)
        raise(err::UnrecognizedFormat, path);
    QString password = passwordFromConnect(connect);
    try {
        auto state = connectFile(path, password, exclusive, readOnly, false);
        WipeText(password);
        return std::unique_ptr<Database>(new Database(std::move(state)));
    } catch (...) {
        WipeText(password);
        throw;
    }
}

QString Database::Name() const {
    return d->path;
}

void Database::AppendTableDef(const TableDef& def) {
    d->prepareWrite();
    createTable(d->handle(), def);
}

QStringList Database::TableNames() const {
    return tableNames(d->handle());
}

TableDef Database::GetTableDef(const QString& name) const {
    const auto def = readTableDef(d->handle(), name);
    if (!def)
        raise(err::ItemNotFound);
    return *def;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, RecordsetType type,
                                                   const QList<Value>& params, RowCheck check) {
    return Recordset::open(d, source, type, params, check);
}

int Database::Execute(const QString& sql, const QList<Value>& params) {
    d->prepareWrite();
    sqlite3* db = d->handle();
    Statement statement(db, sql);
    if (statement.hasTrailingText())
        raise(err::CharactersAfterEnd);
    if (statement.columnCount() > 0)
        raise(err::SelectNotExecutable);
    statement.bind(params);
    statement.step();
    return sqlite3_changes(db);
}

void Database::BeginTrans() {
    d->prepareWrite();
    execute(d->handle(), QStringLiteral("SAVEPOINT jet_transaction"));
    ++d->transactionDepth;
}

void Database::CommitTrans() {
    sqlite3* db = d->handle();
    if (d->transactionDepth == 0)
        raise(err::NoTransaction);
    try {
        execute(db, QStringLiteral("RELEASE jet_transaction"));
    } catch (const Error&) {
        undoWholeTransaction();
        throw;
    }
    --d->transactionDepth;
}

void Database::Rollback() {
    sqlite3* db = d->handle();
    if (d->transactionDepth == 0)
        raise(err::NoTransaction);
    --d->transactionDepth;
    // Some failures (a full disk, for one) already rolled the whole transaction back.
    if (sqlite3_get_autocommit(db)) {
        d->transactionDepth = 0;
        return;
    }
    try {
        execute(db, QStringLiteral("ROLLBACK TO jet_transaction"));
        execute(db, QStringLiteral("RELEASE jet_transaction"));
    } catch (const Error&) {
        // A write that met a damaged page leaves a transaction the engine can only undo whole; until then
        // every statement fails.
        undoWholeTransaction();
    }
}

void Database::undoWholeTransaction() {
    sqlite3_exec(d->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    d->transactionDepth = 0;
}

bool Database::InTransaction() const {
    return d->isOpen() && d->transactionDepth > 0;
}

void Database::UseWriteAheadLog() {
    d->handle();
    d->writeAheadLogWanted = d->exclusive && !d->readOnly;
}

void Database::WriteLogIntoFile(const QString& path) {
    if (DatabaseState* open = DatabaseState::openOn(path)) {
        if (open->transactionDepth > 0 || !open->leaveWriteAheadLog())
            raise(err::CurrentlyLocked, path);
        return;
    }
    if (!hasLog(path))
        return;
    settleLeftLog(path);
    if (hasLog(path))
        raise(err::CurrentlyLocked, path);
}

bool Database::Remove(const QString& path) {
    const bool removed = ::unlink(QFile::encodeName(path).constData()) == 0;
    const int reason = errno;
    RemoveLogs(path);
    errno = reason; // why the main file stayed, for the caller's message
    return removed;
}

void Database::RemoveLogs(const QString& path) {
    for (const QLatin1StringView suffix : {kJournalSuffix, kLogSuffix, kLogIndexSuffix})
        ::unlink(QFile::encodeName(path + suffix).constData());
}

bool Database::HasLog(const QString& path) {
    return hasLog(path);
}

bool Database::IsOpenHere(const QString& path) {
    return DatabaseState::openOn(path) != nullptr;
}

void Database::NewPassword(const QString& oldPassword, const QString& newPassword) {
    sqlite3* db = d->handle();
    if (d->readOnly)
        raise(err::ReadOnly);
    if (!d->exclusive)
        raise(err::SharedPasswordChange);
    if (d->transactionDepth > 0)
        raise(err::InvalidArgument);
    if (!d->isPassword(oldPassword))
        raise(err::NotValidPassword);
    // Every page is rewritten under the new key in the rollback journal, so no log holds pages of both keys.
    if (!d->leaveWriteAheadLog())
        raise(err::CurrentlyLocked);
    applyKey(db, newPassword, sqlite3_rekey);
    d->rememberPassword(newPassword);
}

void Database::Close() {
    d->close();
}

bool Database::IsOpen() const {
    return d->isOpen();
}

} // namespace jet
