/*
 * Implements the helpers that prepare and inspect files and databases for the storage tests. The
 * process holder forks a child and talks to it over two pipes: one reports whether the open
 * succeeded, the other tells the child to end.
 */
#include "StorageFixtures.h"

#include "base/ProgramFolder.h"
#include "platform/jet/Recordset.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/wait.h>
#include <unistd.h>

void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(contents);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString stored(const QString& localPath) {
    return QString(localPath).replace(u'/', u'\\');
}

std::unique_ptr<jet::Database> openForTest(const QString& localPath, const QString& password) {
    return jet::Database::Open(localPath, true, false, QStringLiteral(";PWD=") + password);
}

jet::Value firstRowValue(jet::Database& db, const QString& table, const QString& column) {
    auto rs = db.OpenRecordset(table);
    rs->MoveFirst();
    return rs->Field(column);
}

QStringList columnNames(jet::Database& db, const QString& table) {
    auto rs = db.OpenRecordset(table);
    QStringList names;
    for (int i = 0; i < rs->FieldCount(); ++i)
        names.append(rs->FieldName(i));
    return names;
}

void MasterDBTest::SetUp() {
    resetMasterDBState();
    openNewDefaultMasterDB();
}

void MasterDBTest::TearDown() {
    resetMasterDBState();
}

HeldByOtherProcess::HeldByOtherProcess(const QString& localPath, const QString& password) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0)
        return;
    m_child = fork();
    if (m_child == 0) {
        char signal = 'x';
        std::unique_ptr<jet::Database> db;
        // No exception may escape in the child, or it would carry on as a second test run.
        try {
            db = openForTest(localPath, password);
            signal = 'r';
        } catch (...) {
        }
        (void)!write(ready[1], &signal, 1);
        (void)!read(release[0], &signal, 1);
        // Ends the child without running exit handlers or flushing buffers copied from the parent.
        _exit(0);
    }
    // With this end closed, a child that dies early makes the read below return 0 instead of
    // blocking.
    close(ready[1]);
    close(release[0]);
    m_release = release[1];
    char signal = 0;
    m_holding = m_child > 0 && read(ready[0], &signal, 1) == 1 && signal == 'r';
    close(ready[0]);
}

HeldByOtherProcess::~HeldByOtherProcess() {
    if (m_child <= 0)
        return;
    (void)!write(m_release, "q", 1);
    // The child inherited a copy of this end, so closing it alone would not wake it; the byte
    // written before does.
    close(m_release);
    int status = 0;
    waitpid(m_child, &status, 0);
}
