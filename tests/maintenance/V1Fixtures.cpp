/*
 * Builds version-1 tables in memory and prepares the databases the conversion tests run against.
 * The table builders pad short rows, and recordset turns a built table into the values the copying
 * code reads. Those values arrive either through FakeV1Files, which answers openings by file name,
 * or through MappingTest::useV1Tables, which fills gV1UserTables directly. ConversionTest names
 * the reader program, makes the version-1 folder and opens a master database; MappingTest goes on
 * to open an account's database and set its key. The opener and the encryption key are
 * process-wide, so the destructor and TearDown undo them.
 */
#include "V1Fixtures.h"

#include "base/ProgramFolder.h"
#include "maintenance/V1Databases.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "platform/jetv1/ReaderProcess.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/MasterDBFixture.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/HeaderAccess.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using jet3::ColumnType;

namespace v1 {

namespace {

// The default of 255 is the widest a Jet Text column can be.
jet3::Column text(const char* name, int size = 255) {
    return {QString::fromLatin1(name), ColumnType::Text, size};
}

jet3::Column typed(const char* name, ColumnType type) {
    return {QString::fromLatin1(name), type};
}

// Fills each short row with invalid QVariants up to the column count, so {7, "Bank"} in an
// eight-column table gains six. A longer row is not cut: recordset looks up a column type for
// every value, so a row must never have more values than there are columns.
jet3::Table table(const char* name, const QList<jet3::Column>& columns, const QList<jet3::Row>& rows) {
    jet3::Table t{QString::fromLatin1(name), columns, {}};
    for (jet3::Row row : rows) {
        while (row.size() < columns.size())
            row.append(QVariant());
        t.rows.append(row);
    }
    return t;
}

} // namespace

jet3::Table usersTable(const QList<jet3::Row>& rows) {
    return table("Users",
                 {text("USERNAME", 50), text("PASSWORD", 50), text("DATABASE_NAME", 100),
                  typed("SAVE_PASSWORD", ColumnType::Boolean), typed("AUTOLOCKOUT", ColumnType::Boolean),
                  typed("PREDICTIVETEXT", ColumnType::Boolean), typed("PWD_REQ_LEVEL", ColumnType::Integer),
                  typed("TIME_TO_LOCKOUT", ColumnType::Integer), typed("BUFFER_KEYS_DIS", ColumnType::Boolean),
                  typed("HIDE_PWD_PER_RECORD", ColumnType::Boolean), typed("PWD_FOR_SHOW_PWD", ColumnType::Boolean),
                  typed("AUTO_PWD_EN", ColumnType::Boolean), typed("AUTO_PWD_DISPLAYED", ColumnType::Boolean),
                  typed("AUTO_PWD_LOWERCASE", ColumnType::Boolean), typed("AUTO_PWD_UPPERCASE", ColumnType::Boolean),
                  typed("AUTO_PWD_NUMERIC", ColumnType::Boolean), typed("AUTO_PWD_LENGTH", ColumnType::Integer),
                  text("FALSE_PARDON", 20), text("DB_PASSWORD", 20)},
                 rows);
}

jet3::Row userRow(const QString& name, const QString& password, const QString& fileName, const QString& filePassword) {
    jet3::Row row{name, password, fileName};
    while (row.size() < 17)
        row.append(QVariant());
    row.append(filePassword);
    return row;
}

// Column positions matter here: the tests place values by index, with the name at 0, setup_date at
// 4, Comments at 8 and free_url_address at 24.
jet3::Table servicesTable(const QList<jet3::Row>& rows) {
    QList<jet3::Column> columns{text("isp_name", 100)};
    for (const char* name :
         {"URL", "USERNAME", "PASSWORD", "setup_date", "last_logged_on", "main_telephone", "tech_support"})
        columns.append(text(name, 100));
    columns.append(typed("Comments", ColumnType::Memo));
    for (const char* name :
         {"dailup_user_id", "dailup_password", "access_telephone_1", "access_telephone_2", "email_logon_code",
          "email_password", "incoming_mail_server", "outgoing_mail_server", "ftp_address", "webspace_username",
          "webspace_password", "web_space", "news_username", "news_password", "main_email_address", "free_url_address"})
        columns.append(text(name, 50));
    // Index 1 is URL, made above with the common width of 100. Inserting a column before it would
    // widen the wrong one.
    columns[1].size = 255;
    return table("ISPDetails", columns, rows);
}

jet3::Table identitiesTable(const QList<jet3::Row>& rows) {
    return table("Personal_Details",
                 {typed("Record_number", ColumnType::Integer), text("Full_Name", 200), text("email", 100),
                  text("Phone", 30), text("Work_Phone", 30), text("Mobile", 30), text("Address1", 100),
                  text("Address2", 100), text("Town", 50), text("City", 50), text("Postcode", 12), text("Country", 50),
                  text("Company_Name", 50), text("Date_of_Birth", 30), text("Sex", 8), text("Web_Site", 100)},
                 rows);
}

jet3::Table cardsTable(const QList<jet3::Row>& rows) {
    return table("Credit_card_details",
                 {typed("Record_number", ColumnType::Integer), text("Issuing_Bank", 50), text("Card_Type", 50),
                  text("Name_on_Card", 50), text("Card_Number", 30), text("Issue", 8), text("Start_Date", 20),
                  text("Expiry_Date", 20)},
                 rows);
}

jet3::Table miscTable(const QList<jet3::Row>& rows) {
    return table("Misc_details",
                 {typed("Record_number", ColumnType::Integer), typed("Comments", ColumnType::Memo),
                  typed("Misc_1", ColumnType::Memo), typed("Misc_2", ColumnType::Memo),
                  typed("Misc_3", ColumnType::Memo), typed("Misc_4", ColumnType::Memo)},
                 rows);
}

// The order of the four tables is fixed, because useV1Tables picks them out by index.
QList<jet3::Table> userDatabase(const QList<jet3::Row>& services, const QList<jet3::Row>& identities,
                                const QList<jet3::Row>& cards, const QList<jet3::Row>& misc) {
    return {servicesTable(services), identitiesTable(identities), cardsTable(cards), miscTable(misc)};
}

// Maps each QVariant by the type of its column, not by the type it was built with, so a number
// given for a Text column comes out as text.
jetv1::Recordset recordset(const jet3::Table& table) {
    QStringList columns;
    for (const jet3::Column& column : table.columns)
        columns.append(column.name);
    QList<QList<jet::Value>> rows;
    for (const jet3::Row& row : table.rows) {
        QList<jet::Value> values;
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& value = row[i];
            const ColumnType type = table.columns[i].type;
            // Booleans are tested before the Null check, so a missing Boolean reads as false and
            // never as Null. Missing values of the other types become Null.
            if (type == ColumnType::Boolean)
                values.append(jet::Value(value.toBool()));
            else if (!value.isValid())
                values.append(jet::Value::null());
            else if (type == ColumnType::Text || type == ColumnType::Memo)
                values.append(jet::Value(value.toString()));
            else
                values.append(jet::Value(value.toLongLong()));
        }
        rows.append(values);
    }
    return jetv1::Recordset(columns, rows);
}

} // namespace v1

// The opener looks at m_files each time it is called, so files added after construction are found
// as well. It holds a pointer to this object, which must therefore stay where it is until the
// destructor removes the opener. Only the file name counts; the folder in the path is ignored.
FakeV1Files::FakeV1Files() {
    SetV1DatabaseOpener([this](const QString& path, const QString& password) -> std::unique_ptr<jetv1::Database> {
        const QString name = QFileInfo(path).fileName();
        // Noted before the checks, so opened also lists tries that fail for a missing file or a
        // wrong password.
        opened.append(name);
        // Checked before m_files[name] is used, as QMap's operator[] would insert an empty entry
        // for an unknown name.
        if (!m_files.contains(name))
            jet::raise(jet::err::FileNotFound, path);
        if (m_files[name].password != password)
            jet::raise(jet::err::NotValidPassword);
        QList<jetv1::NamedTable> tables;
        for (const jet3::Table& table : m_files[name].tables)
            tables.append({table.name, v1::recordset(table)});
        return std::make_unique<jetv1::ReadDatabase>(tables);
    });
}

FakeV1Files::~FakeV1Files() {
    SetV1DatabaseOpener(nullptr);
}

// Adding a name again replaces its password and tables. The file on disk stays empty, since the
// contents come from m_files. QFile does not create folders, so this must run after
// ConversionTest::SetUp has made v1set.
void FakeV1Files::add(const QString& fileName, const QString& password, const QList<jet3::Table>& tables) {
    m_files.insert(fileName, {password, tables});
    // The conversion looks for the files before it opens them.
    QFile file(toLocalPath(AddTrailingBackslash(programFolder()) + QStringLiteral("v1set\\") + fileName));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
}

void ConversionTest::SetUp() {
    jetv1::SetReaderProgram(QStringLiteral(TARVIK_V1READER));
    resetMasterDBState();
    MakeFolder(setFolder());
    openNewDefaultMasterDB();
}

// gtest runs this even when SetUp failed, so the closing calls can meet things that were never
// opened. Record sets go before the database they belong to, and the key is cleared once the user
// database is closed.
void ConversionTest::TearDown() {
    CloseV1UserDatabase();
    CloseV1MasterDatabase();
    CloseFormFillerRecordsets();
    CloseServiceRecordsets();
    CloseUserDatabase();
    ClearEncryptionKey(ENC_BLOWFISH);
    resetMasterDBState();
    jetv1::SetReaderProgram(QString());
    // Fails the test when an expected box never appeared; an answer left over means the code took
    // another path.
    EXPECT_TRUE(user.allAnswersUsed());
}

QString ConversionTest::setFolder() const {
    return AddTrailingBackslash(programFolder()) + QStringLiteral("v1set\\");
}

void ConversionTest::placeMasterFile() const {
    QFile file(toLocalPath(setFolder() + QLatin1String(V1MasterFileName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The location and file name handed back are dropped; MappingTest::SetUp reads them again from the
// user's row. A failed ASSERT leaves only this function, and the caller carries on.
void ConversionTest::createAccount(const QString& name, const QString& password) {
    QString location;
    QString fileName;
    ASSERT_EQ(CreateNewUserAccount(name, password, location, fileName, true, QStringLiteral("\\databasesV2\\")),
              AccountCreated);
}

// Must be queued before the call that shows the box, and ahead of expectCompletion.
void ConversionTest::expectStart() {
    user.answerNextBox(mb::Yes, QStringLiteral("About to Import the selected Version 1 Databases"));
}

void ConversionTest::expectCompletion() {
    user.answerNextBox(mb::OK, QStringLiteral("Import of Version 1 Tarvik Database Completed!"));
}

void MappingTest::SetUp() {
    ConversionTest::SetUp();
    createAccount(QStringLiteral("target"), QStringLiteral("pw"));
    UserAccountRecord row;
    row.USERNAME = QStringLiteral("target");
    // Looks the row up by the USERNAME set above and fills in the location and file name that the
    // next line opens.
    ASSERT_EQ(GetUserRow(row), RowDone);
    ASSERT_EQ(OpenUserDatabase(row.Main_File_Location, row.Main_File_Name, QStringLiteral("pw"), true), 0);
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    ASSERT_EQ(OpenFormFillerRecordsets(), 0);
    // The key is set in two steps. The hash of the account password comes first, because it
    // decrypts the data key kept in the header; that data key then replaces it. The argument of
    // the second call is evaluated before the key changes, so the decryption still runs under the
    // hash.
    SetEncryptionKey(ENC_BLOWFISH, OneWayHash(QStringLiteral("pw"), OWH_MD5_PRINTABLE));
    SetEncryptionKey(ENC_BLOWFISH, DecryptString(GetHeaderActualPwd(), ENC_BLOWFISH));
}

// Expects the four tables in the order userDatabase returns them, and replaces any set loaded
// earlier in the same test.
void MappingTest::useV1Tables(const QList<jet3::Table>& tables) {
    gV1UserTables = std::make_unique<V1UserTables>(V1UserTables{v1::recordset(tables[0]), v1::recordset(tables[1]),
                                                                v1::recordset(tables[2]), v1::recordset(tables[3])});
}

ServiceRecord MappingTest::service(int n) {
    ServiceRecord rec;
    EXPECT_EQ(MoveToServiceRecordPosition(rec, qint16(n)), 0);
    return rec;
}

// Sets the record count before moving to row n. Nothing here checks that the row exists, so a test
// that depends on it asserts the count itself.
FormFillerRecord MappingTest::identity(int n) {
    FormFillerRecord rec;
    rec.NumberOfRecords = GetPersonalRecordCount();
    MoveToPersonalRecordNumber(rec, qint16(n));
    return rec;
}

// Works like identity, but with the card count: cards and identities are numbered apart although
// both use FormFillerRecord.
FormFillerRecord MappingTest::card(int n) {
    FormFillerRecord rec;
    rec.NumberOfCCRecords = GetCreditCardRecordCount();
    MoveToCreditCardRecordNumber(rec, qint16(n));
    return rec;
}
