#pragma once

#include "platform/jetv1/V1Database.h"
#include "support/Jet3Writer.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedDesktop.h"
#include "support/TempProgramFolder.h"
#include "userdb/FormFillerRecord.h"
#include "userdb/ServiceRecord.h"

#include <QMap>
#include <QString>
#include <gtest/gtest.h>

// Version-1 tables with the columns the first version wrote. A row gives values in column order; missing
// trailing values are Null.
namespace v1 {
jet3::Table usersTable(const QList<jet3::Row>& rows);
// One Users row: name, password, database file, its password; every setting Null.
jet3::Row userRow(const QString& name, const QString& password, const QString& fileName, const QString& filePassword);
jet3::Table servicesTable(const QList<jet3::Row>& rows);
jet3::Table identitiesTable(const QList<jet3::Row>& rows);
jet3::Table cardsTable(const QList<jet3::Row>& rows);
jet3::Table miscTable(const QList<jet3::Row>& rows);
// A user database's four tables.
QList<jet3::Table> userDatabase(const QList<jet3::Row>& services, const QList<jet3::Row>& identities = {},
                                const QList<jet3::Row>& cards = {}, const QList<jet3::Row>& misc = {});
// A table as the reader gives it.
jetv1::Recordset recordset(const jet3::Table& table);
} // namespace v1

// Version-1 files kept in memory and opened by name, standing for the mdbtools reader.
class FakeV1Files {
public:
    void add(const QString& fileName, const QString& password, const QList<jet3::Table>& tables);
    // Installs this as the opener of version-1 files for the life of the object.
    FakeV1Files();
    ~FakeV1Files();
    QStringList opened;

private:
    struct File {
        QString password;
        QList<jet3::Table> tables;
    };
    QMap<QString, File> m_files;
};

// A program folder with a new master database opened as the start-up opens it, and a scripted user who
// fails the test on any box nobody expected.
class ConversionTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder a version-1 set lies in, in stored form ending in "\".
    QString setFolder() const;
    // Creates the empty file the conversion looks for before it opens the master database.
    void placeMasterFile() const;
    // Creates an account as the account window does, without its boxes.
    void createAccount(const QString& name, const QString& password);
    // Answers the opening question with Yes.
    void expectStart();
    void expectCompletion();

    TempProgramFolder folder;
    ScriptedDesktop user;
};

// A new account's database open as the conversion leaves it for the copying: record sets open, its data
// key the process-wide key.
class MappingTest : public ConversionTest {
protected:
    void SetUp() override;

    static void useV1Tables(const QList<jet3::Table>& tables);
    // Service n (1-based) as stored.
    static ServiceRecord service(int n);
    static FormFillerRecord identity(int n);
    static FormFillerRecord card(int n);
};
