#pragma once

#include "platform/jet/Database.h"
#include "support/MasterDBFixture.h"
#include "support/ScriptedDesktop.h"
#include "support/TempProgramFolder.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <sys/types.h>

// Small fixtures for the storage tests. File paths are local ("/"-separated) unless said otherwise.
void writeFile(const QString& path, const QByteArray& contents);
QByteArray readFile(const QString& path);
// A local path written in the stored form, with "\" separators.
QString stored(const QString& localPath);

// Opens a database file as the tests inspect it.
std::unique_ptr<jet::Database> openForTest(const QString& localPath, const QString& password);

// The value of one column of the first row of a table.
jet::Value firstRowValue(jet::Database& db, const QString& table, const QString& column);

// The column names of a table in ordinal order, as a record set reports them.
QStringList columnNames(jet::Database& db, const QString& table);

// A fresh program folder with a data file and a new master database at the default place, opened as the
// start-up opens it.
class MasterDBTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempProgramFolder folder;
    ScriptedDesktop user;
};

// Another process holding a database file open exclusively for the life of the object.
class HeldByOtherProcess {
public:
    HeldByOtherProcess(const QString& localPath, const QString& password);
    ~HeldByOtherProcess();
    bool holding() const { return m_holding; }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_holding = false;
};
