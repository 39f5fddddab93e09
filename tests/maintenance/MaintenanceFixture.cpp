/*
 * Gives the maintenance tests a fresh master database, accounts with known services and ways to
 * read them back. The open user database, the encryption key and the session state belong to the
 * whole process, so a login is closed with logOut before the next one, and SetUp and TearDown both
 * clear them. logInAndAddServices writes the records encrypted, readServices decrypts them after a
 * real login, and servicesOf builds the same lines from the TestAccount for comparison.
 */
#include "MaintenanceFixture.h"

#include "NextStart.h"

#include "base/ProgramFolder.h"
#include "maintenance/OpenMasterDB.h"
#include "maintenance/PathText.h"
#include "shell/SessionState.h"
#include "shell/VerifyLogin.h"
#include "shell/frmLogin.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/MasterDBFixture.h"
#include "support/UserInput.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {

// Run before and after each test, since a test that stops at a failed ASSERT may leave a session
// open. With no login window loaded the delete gets a null pointer and does nothing.
void resetState() {
    delete LoginWindowIfLoaded();
    CloseUserDatabase();
    ClearEncryptionKey(ENC_BLOWFISH);
    ResetSessionState(false);
    resetMasterDBState();
}

// Must match what logInAndAddServices stores in fields 0, 2 and 3: bank of alice gives
// bank/alice-user/bank-pw.
QString serviceLine(const QString& account, const QString& service) {
    return service + u'/' + account + QStringLiteral("-user/") + service + QStringLiteral("-pw");
}

// Logs in; false (nothing open) when the login failed.
bool logIn(const QString& name, const QString& password) {
    QString user = name;
    QString typed = password;
    // The recordsets are opened only once the login is done; 0 means they opened.
    return VerifyLoginAndOpenUserDB(user, typed) == LoginDone && OpenServiceRecordsets() == 0;
}

} // namespace

void MaintenanceTest::logOut() {
    CloseServiceRecordsets();
    CloseUserDatabase();
    ClearEncryptionKey(ENC_BLOWFISH);
    ResetSessionState(false);
}

void MaintenanceTest::SetUp() {
    resetState();
    openNewDefaultMasterDB();
}

void MaintenanceTest::TearDown() {
    resetState();
    ShellTest::settle();
}

void MaintenanceTest::createAccount(const TestAccount& account, const QString& subFolder) {
    makeFolder(toLocalPath(programFolder() + subFolder));
    QString location;
    QString fileName;
    ASSERT_EQ(CreateNewUserAccount(account.name, account.password, location, fileName, true, subFolder),
              AccountCreated);
    logInAndAddServices(account, account.services);
    logOut();
}

void MaintenanceTest::logInAndAddServices(const TestAccount& account, const QStringList& services) {
    ASSERT_TRUE(logIn(account.name, account.password));
    for (const QString& service : services) {
        ServiceRecord rec;
        // Each field first gets an encrypted empty text, so the ones not set below can be
        // decrypted like the rest.
        for (qint16 index = 0; index < ServiceRecord::FieldCount; ++index)
            SetServiceFieldEncrypted(rec, index, QString(), ENC_BLOWFISH);
        SetServiceFieldEncrypted(rec, 0, service, ENC_BLOWFISH);
        SetServiceFieldEncrypted(rec, 2, account.name + QStringLiteral("-user"), ENC_BLOWFISH);
        SetServiceFieldEncrypted(rec, 3, service + QStringLiteral("-pw"), ENC_BLOWFISH);
        InsertServiceRecord(rec);
    }
}

void MaintenanceTest::addUnreachableAccount(const QString& name) {
    UserAccountRecord row;
    row.USERNAME = name;
    row.Main_File_Location = QStringLiteral(".\\gone\\");
    row.Main_File_Name = QStringLiteral("TVKV200") + name + QStringLiteral(".eud");
    ASSERT_TRUE(InsertUserRow(row));
}

QStringList MaintenanceTest::readServices(const QString& name, const QString& password) {
    if (!logIn(name, password))
        return {};
    QStringList services;
    ServiceRecord rec;
    MoveFirstServiceRecord(rec);
    // The first record is already loaded when the loop starts and each step loads the next, so the
    // count, not the move, ends the loop; with no records the body never runs.
    for (qint32 i = 0; i < GetServiceRecordCount(); ++i, MoveNextServiceRecord(rec))
        services.append(GetServiceFieldDecrypted(rec, 0, ENC_BLOWFISH) + u'/' +
                        GetServiceFieldDecrypted(rec, 2, ENC_BLOWFISH) + u'/' +
                        GetServiceFieldDecrypted(rec, 3, ENC_BLOWFISH));
    logOut();
    return services;
}

QStringList MaintenanceTest::servicesOf(const TestAccount& account) {
    QStringList lines;
    for (const QString& service : account.services)
        lines.append(serviceLine(account.name, service));
    return lines;
}

void MaintenanceTest::expectAccountsRead(const QList<TestAccount>& accounts) {
    for (const TestAccount& account : accounts)
        EXPECT_EQ(readServices(account.name, account.password), servicesOf(account)) << account.name.toStdString();
}

QString MaintenanceTest::databaseFileOf(const QString& name) {
    UserAccountRecord row;
    row.USERNAME = name;
    if (GetUserRow(row) != RowDone)
        return QString();
    return QDir::cleanPath(
        toLocalPath(ResolveUserDBLocation(EnsureTrailingSeparator(row.Main_File_Location)) + row.Main_File_Name));
}

QString MaintenanceTest::storedLocationOf(const QString& name) {
    UserAccountRecord row;
    row.USERNAME = name;
    return GetUserRow(row) == RowDone ? row.Main_File_Location : QStringLiteral("(no row)");
}

bool MaintenanceTest::hasAccount(const QString& name) {
    return UserExists(name);
}

void MaintenanceTest::restart() {
    reopenMasterDBAsAtStart();
}

void chooseAccount(QWidget& dialog, QComboBox& accounts, const QString& name) {
    userinput::activate(dialog);
    userinput::clickInto(accounts);
    userinput::press(Qt::Key_Down);
    ASSERT_EQ(accounts.currentText(), name);
}

void makeFolder(const QString& localPath) {
    ASSERT_TRUE(QDir().mkpath(localPath)) << localPath.toStdString();
}

void writeFile(const QString& localPath, const QByteArray& contents) {
    QFile file(localPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << localPath.toStdString();
    file.write(contents);
}

QByteArray readFile(const QString& localPath) {
    QFile file(localPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int permissionsOf(const QString& localPath) {
    struct stat info {};
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600. The -1 of a failed
    // call equals no mode.
    return ::stat(QFile::encodeName(localPath).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QStringList entriesOf(const QString& localFolder) {
    // Hidden entries count too, so an empty result means nothing at all was left in the folder; a
    // folder that does not exist also gives an empty list.
    QStringList names = QDir(localFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}
