/*
 * Builds real database files in a temporary folder and checks what opening, creating, closing and
 * re-keying them reports and leaves on disk. Plain helpers write and read raw bytes and use SQLite
 * without a key, so the outcome is judged from outside the Database class. Errors are compared by
 * number or text through lambdas run by errorOf and errorTextOf. A database has to be closed or
 * destroyed before its file is examined or reopened, because an exclusive open keeps other opens
 * out, even in the same process. One test forks a child to hold the file from a second process.
 */
#include "JetTestSupport.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace jet;

namespace {

// The assertion returns from this helper alone, so the calling test runs on after a failed open.
// The bytes are flushed when the QFile is destroyed at the end of the function.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty bytes, just like an empty file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The result code of reading the file's schema as a plain SQLite file, without a key.
int plainSqliteRead(const QString& path) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is not created. SQLite reads the header lazily, so
    // a wrong format shows up in the query and not in this call.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

void writePlainSqlite(const QString& path) {
    sqlite3* db = nullptr;
    // sqlite3_open creates the file if needed. No key is set, so the file gets SQLite's plain
    // readable header.
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE t(a); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The password goes in unescaped as the last part of the connect string. An empty one gives
// ";PWD=", which asks for the empty password.
QString connectFor(const QString& password) {
    return QStringLiteral(";PWD=") + password;
}

} // namespace

TEST_F(JetTest, OpenTellsTheOutcomesApart) {
    createPeople(QStringLiteral("good.db"), QStringLiteral("s3cret"))->Close();
    writePlainSqlite(path(QStringLiteral("plain.db")));
    writeFile(path(QStringLiteral("junk.db")), "this is not a database at all\r\n");
    // The buffer is two whole 1024-byte pages. The fill runs 3, 10, 17 and so on and wraps past
    // 255, so neither SQLite's header nor an all-zero page appears.
    QByteArray pages(2048, '\0');
    for (int i = 0; i < pages.size(); ++i)
        pages[i] = char(i * 7 + 3);
    writeFile(path(QStringLiteral("pages.db")), pages);
    writeFile(path(QStringLiteral("empty.db")), QByteArray());

    // An error of 0 means the open succeeds. The rows for good.db show that the PWD keyword
    // ignores letter case, that other parts may stand before it, and that the password itself is
    // case-sensitive.
    const struct {
        const char* file;
        const char* connect;
        qint32 error;
    } cases[] = {
        {"good.db", ";PWD=s3cret", 0},
        {"good.db", ";pwd=s3cret", 0},
        {"good.db", ";LANGID=0x0409;PWD=s3cret", 0},
        {"good.db", ";PWD=S3CRET", err::NotValidPassword},
        {"good.db", ";PWD=", err::NotValidPassword},
        {"plain.db", ";PWD=s3cret", err::UnrecognizedFormat},
        {"plain.db", ";PWD=", err::UnrecognizedFormat},
        {"junk.db", ";PWD=s3cret", err::UnrecognizedFormat},
        {"empty.db", ";PWD=s3cret", err::UnrecognizedFormat},
        // Whole pages of other bytes cannot be told from a file under another key.
        {"pages.db", ";PWD=s3cret", err::NotValidPassword},
        {"missing.db", ";PWD=s3cret", err::FileNotFound},
        {"no-such-folder/good.db", ";PWD=s3cret", err::PathNotFound},
    };
    // The twelve cases run in both modes, 24 opens in all. A Database returned by a successful
    // open is a temporary that dies within the lambda, so it does not block the next open.
    for (const auto& c : cases) {
        for (const bool exclusive : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 exclusive=%3").arg(c.file, c.connect).arg(exclusive).toStdString());
            EXPECT_EQ(errorOf([&] { Database::Open(path(c.file), exclusive, false, c.connect); }), c.error);
        }
    }
    // The empty file went through a failed open in both modes. SQLite treats an empty file as a
    // new database, so a write by mistake would show here as added bytes.
    EXPECT_EQ(readFile(path(QStringLiteral("empty.db"))), QByteArray()) << "a failed open writes nothing";
}

TEST_F(JetTest, OpenErrorsNameTheFile) {
    createPeople(QStringLiteral("good.db"), QStringLiteral("s3cret"))->Close();
    writeFile(path(QStringLiteral("junk.db")), "junk");
    const QString junk = path(QStringLiteral("junk.db"));
    const QString missing = path(QStringLiteral("missing.db"));

    // The password message carries no path, while the other two put the full path, as it was
    // passed in, between the quotes.
    EXPECT_EQ(errorTextOf([&] { Database::Open(path(QStringLiteral("good.db")), true, false, ";PWD=x"); }),
              QStringLiteral("Not a valid password."));
    EXPECT_EQ(errorTextOf([&] { Database::Open(junk, true, false, ";PWD=x"); }),
              QStringLiteral("Unrecognized database format '%1'.").arg(junk));
    EXPECT_EQ(errorTextOf([&] { Database::Open(missing, true, false, ";PWD=x"); }),
              QStringLiteral("Could not find file '%1'.").arg(missing));
}

TEST_F(JetTest, ExclusiveOpenKeepsOtherProcessesOutUntilClosed) {
    const QString file = path(QStringLiteral("held.db"));
    // The database is closed before the fork because an SQLite connection must not be carried into
    // a child process.
    createPeople(QStringLiteral("held.db"), QStringLiteral("s3cret"))->Close();

    // Two pipes order the processes: the child reports on ready how its open went, and the parent
    // later writes to release to let it end.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other process: hold the file exclusively until told to end.
        char signal = 'x';
        // The pointer is declared outside the try block so that the database stays open, and the
        // file held, while the child waits on the pipe.
        std::unique_ptr<Database> db;
        try {
            // If the open throws, signal keeps its 'x' and is still sent, so the parent fails its
            // assertion instead of waiting for a report.
            db = Database::Open(file, true, false, connectFor(QStringLiteral("s3cret")));
            signal = 'r';
        } catch (...) {
        }
        (void)!write(ready[1], &signal, 1);
        (void)!read(release[0], &signal, 1);
        // _exit ends the child without running destructors or the rest of the test run. Otherwise
        // the fixture would remove the temporary folder that the parent still uses.
        _exit(0);
    }
    char signal = 0;
    // The read blocks until the child has opened the file, so the attempts below cannot run ahead
    // of the hold.
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    ASSERT_EQ(signal, 'r');

    EXPECT_EQ(errorOf([&] { Database::Open(file, true, false, connectFor(QStringLiteral("s3cret"))); }),
              err::InUseExclusively);
    EXPECT_EQ(errorOf([&] { Database::Open(file, true, false, connectFor(QStringLiteral("wrong"))); }),
              err::InUseExclusively)
        << "the lock is tested before the key";
    // Asking for a shared open does not help: one exclusive holder keeps both kinds out.
    EXPECT_EQ(errorOf([&] { Database::Open(file, false, false, connectFor(QStringLiteral("s3cret"))); }),
              err::InUseExclusively);
    EXPECT_EQ(errorTextOf([&] { Database::Open(file, true, false, connectFor(QStringLiteral("s3cret"))); }),
              QStringLiteral("Could not use '%1'; file already in use.").arg(file));

    (void)!write(release[1], "q", 1);
    int status = 0;
    // The child has to be gone before the file is opened again, since its hold lasts until the
    // process ends.
    waitpid(child, &status, 0);
    auto db = Database::Open(file, true, false, connectFor(QStringLiteral("s3cret")));
    EXPECT_THAT(db->TableNames(), testing::ElementsAre("People"));
}

// POSIX record locks do not conflict within one process, so a second open from the same process is
// a case of its own. A database fresh from Create holds its file exclusively too.
TEST_F(JetTest, ExclusiveOpenKeepsASecondOpenInTheSameProcessOut) {
    auto first = createPeople(QStringLiteral("held.db"));
    EXPECT_EQ(errorOf([&] { Database::Open(path(QStringLiteral("held.db")), true, false, connectFor("pw")); }),
              err::InUseExclusively);
    // Destroying the object without a Close must also release the file, as the successful open
    // after it shows.
    first.reset();
    EXPECT_EQ(errorOf([&] { Database::Open(path(QStringLiteral("held.db")), true, false, connectFor("pw")); }), 0);
}

// Create goes by the file's existence and not by its content: a database and a text file are
// refused with the same error, and both keep their bytes.
TEST_F(JetTest, CreateOverAnExistingFileFailsAndLeavesItUntouched) {
    createPeople(QStringLiteral("existing.db"))->Close();
    writeFile(path(QStringLiteral("other.txt")), "keep me");
    for (const char* name : {"existing.db", "other.txt"}) {
        const QByteArray before = readFile(path(name));
        EXPECT_EQ(errorOf([&] { Database::Create(path(name), QStringLiteral("pw")); }), err::DatabaseExists) << name;
        EXPECT_EQ(readFile(path(name)), before) << name;
    }
    // A missing folder is reported as a path error, and Create does not make the folder.
    EXPECT_EQ(errorOf([&] { Database::Create(path(QStringLiteral("nowhere/new.db")), QStringLiteral("pw")); }),
              err::PathNotFound);
}

TEST_F(JetTest, ClosedFileIsASingleEncryptedFile) {
    auto db = createPeople(QStringLiteral("one.db"));
    // Write-ahead logging puts extra files beside the database while it is open. Close has to fold
    // the log back in and remove them for the folder listing to show one file.
    db->UseWriteAheadLog();
    addPeople(*db, {{QStringLiteral("Ann"), 30}});
    db->Close();
    // Without the key the first page does not look like an SQLite header, hence SQLITE_NOTADB.
    EXPECT_EQ(plainSqliteRead(path(QStringLiteral("one.db"))), SQLITE_NOTADB);
    EXPECT_THAT(QDir(m_dir.path()).entryList(QDir::Files), testing::ElementsAre("one.db"));
    // The main file consists of whole 1024-byte pages, so its size leaves no remainder.
    EXPECT_EQ(QFile(path(QStringLiteral("one.db"))).size() % 1024, 0);
}

TEST_F(JetTest, NewPasswordRekeysTheFile) {
    const QString file = path(QStringLiteral("user.db"));
    auto db = createPeople(QStringLiteral("user.db"), QStringLiteral("old"));
    // The log is switched on first, so that the change of key is also tried on a database with a
    // write-ahead log.
    db->UseWriteAheadLog();
    addPeople(*db, {{QStringLiteral("Ann"), 30}});
    // A wrong old password is refused, and the call after it shows that the right one still works
    // on the same connection.
    EXPECT_EQ(errorOf([&] { db->NewPassword(QStringLiteral("wrong"), QStringLiteral("new")); }), err::NotValidPassword);
    db->NewPassword(QStringLiteral("old"), QStringLiteral("new"));
    // Ann is written before the change and Bob after it on the same connection. Both must be
    // readable with the new password, which gives the count of 2.
    addPeople(*db, {{QStringLiteral("Bob"), 40}});
    db->Close();

    EXPECT_EQ(errorOf([&] { Database::Open(file, true, false, connectFor(QStringLiteral("old"))); }),
              err::NotValidPassword);
    db = Database::Open(file, true, false, connectFor(QStringLiteral("new")));
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("People"))->RecordCount(), 2);
}

TEST_F(JetTest, PasswordSetOnAFileCreatedWithoutOne) {
    const QString file = path(QStringLiteral("master.emd"));
    auto db = Database::Create(file, QString());
    db->AppendTableDef(peopleTable());
    addPeople(*db, {{QStringLiteral("Ann"), 30}});
    // A null QString stands for the empty password the file was created with, so it is the right
    // old password here.
    db->NewPassword(QString(), QStringLiteral("Rk25zAnh2JvIi6Sv"));
    db->Close();

    EXPECT_EQ(errorOf([&] { Database::Open(file, true, false, connectFor(QString())); }), err::NotValidPassword);
    EXPECT_EQ(plainSqliteRead(file), SQLITE_NOTADB);
    db = Database::Open(file, true, false, connectFor(QStringLiteral("Rk25zAnh2JvIi6Sv")));
    auto rs = db->OpenRecordset(QStringLiteral("People"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field(QStringLiteral("Name")), Value("Ann"));
}

// A file without a password is encrypted as well, under the empty password. Plain SQLite cannot
// read it, and a connect string that names no password opens it.
TEST_F(JetTest, FileWithoutPasswordOpensWithTheEmptyPasswordOnly) {
    const QString file = path(QStringLiteral("open.db"));
    Database::Create(file, QString())->Close();
    EXPECT_EQ(plainSqliteRead(file), SQLITE_NOTADB) << "still encrypted";
    EXPECT_EQ(errorOf([&] { Database::Open(file, true, false, connectFor(QStringLiteral("pw"))); }),
              err::NotValidPassword);
    EXPECT_EQ(errorOf([&] { Database::Open(file, true, false, QString()); }), 0);
}

// The second argument of Open asks for exclusive use and the third for read-only. Each attempt
// breaks one condition and gets its own error. The temporary databases end with their lambdas, so
// the last open finds the file free and the old password in force.
TEST_F(JetTest, NewPasswordNeedsAnExclusiveWritableOpen) {
    const QString file = path(QStringLiteral("shared.db"));
    createPeople(QStringLiteral("shared.db"))->Close();
    EXPECT_EQ(errorOf([&] { Database::Open(file, false, false, connectFor("pw"))->NewPassword("pw", "new"); }),
              err::SharedPasswordChange);
    EXPECT_EQ(errorOf([&] { Database::Open(file, true, true, connectFor("pw"))->NewPassword("pw", "new"); }),
              err::ReadOnly);
    EXPECT_EQ(errorOf([&] { Database::Open(file, true, false, connectFor("pw")); }), 0) << "password unchanged";
}

TEST_F(JetTest, ReadOnlyOpenRefusesWrites) {
    const QString file = path(QStringLiteral("ro.db"));
    auto db = createPeople(QStringLiteral("ro.db"));
    addPeople(*db, {{QStringLiteral("Ann"), 30}});
    db->Close();
    // The file is opened shared and read-only. Reading works, while writes through a record set
    // and through a statement give the same error.
    db = Database::Open(file, false, true, connectFor("pw"));
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("People"))->RecordCount(), 1);
    EXPECT_EQ(errorOf([&] { addPeople(*db, {{QStringLiteral("Bob"), 40}}); }), err::ReadOnly);
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("DELETE FROM People")); }), err::ReadOnly);
}

TEST_F(JetTest, ClosedDatabaseInvalidatesItsRecordsets) {
    auto db = createPeople(QStringLiteral("closed.db"));
    addPeople(*db, {{QStringLiteral("Ann"), 30}});
    auto rs = db->OpenRecordset(QStringLiteral("People"));
    db->Close();
    // A second Close does nothing and raises nothing.
    db->Close();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { rs->Field(0); }), err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { db->TableNames(); }), err::ObjectClosed);
    EXPECT_EQ(errorTextOf([&] { db->OpenRecordset(QStringLiteral("People")); }),
              QStringLiteral("Object invalid or no longer set."));
    // The record set now outlives the Database object itself. It still has to answer with
    // ObjectClosed, so it must not rely on that object being alive.
    db.reset();
    EXPECT_EQ(errorOf([&] { rs->RecordCount(); }), err::ObjectClosed);
}
