#pragma once

#include "shell/ShellFixture.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedDesktop.h"
#include "support/TempProgramFolder.h"

#include <QComboBox>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// An account of a test: its name, its password and the services stored in it.
struct TestAccount {
    QString name;
    QString password;
    QStringList services;
};

// A program folder with its data file and a master database, opened as the start-up opens it, and a
// scripted user who fails the test on any box nobody expected.
class MaintenanceTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the account with its database in subFolder of the program folder (stored relative to the
    // master database's folder), holding one service record per name of account.services.
    void createAccount(const TestAccount& account, const QString& subFolder = QStringLiteral("\\databasesV2\\"));
    // Logs in to the account and adds one service record per name; the account stays logged in.
    static void logInAndAddServices(const TestAccount& account, const QStringList& services);
    static void logOut();
    // A Users row pointing at a database file that does not exist.
    void addUnreachableAccount(const QString& name);

    // Logs in to the account and reads its services as "name/user/password", decrypted; empty when the login
    // failed.
    static QStringList readServices(const QString& name, const QString& password);
    // The services of account, as readServices gives them.
    static QStringList servicesOf(const TestAccount& account);
    // Logs in to every account and checks that it reads the services it was made with.
    static void expectAccountsRead(const QList<TestAccount>& accounts);

    // The account's database file as its row resolves, a local path.
    static QString databaseFileOf(const QString& name);
    // The stored location of the account's row.
    static QString storedLocationOf(const QString& name);
    static bool hasAccount(const QString& name);

    // Closes the master database and opens the one the data file names, as the next start would.
    static void restart();

    // A local path in the program folder.
    QString local(const QString& relative) const { return folder.file(relative); }

    TempProgramFolder folder;
    ScriptedDesktop user;
};

// Shows the dialog active, then chooses name in its editable account box as the user does: a click into the box
// and the Down key to the first entry, which must be name.
void chooseAccount(QWidget& dialog, QComboBox& accounts, const QString& name);

// Creates a folder with its parents (local path).
void makeFolder(const QString& localPath);
void writeFile(const QString& localPath, const QByteArray& contents);
QByteArray readFile(const QString& localPath);
// The permission bits of a file or folder.
int permissionsOf(const QString& localPath);
// The names in a folder, sorted.
QStringList entriesOf(const QString& localFolder);
