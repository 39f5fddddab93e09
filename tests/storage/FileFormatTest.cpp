/*
 * Compares the schema of newly created master and account files, table by table and column by
 * column, with lists written out by hand. The test creates an account through the storage code,
 * then RawFile opens each encrypted file with its password and expectExactly sets SQLite's own
 * catalogue against the list. declaredType turns the short type names of the lists into the SQL
 * types found in the file. Order counts as well as names, so a change to a table in the storage
 * code needs the same change at the same place here.
 */
#include "StorageFixtures.h"

#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gmock/gmock.h>
#include <sqlite3.h>

// The files as another program sees them: opened with the plain SQLCipher C API, not through the engine.

using testing::ElementsAreArray;

namespace {

// Both strings are compared exactly. The trailing blank in "Middle_Initial " is therefore part of
// that column's name, and removing it here would fail the test.
struct Column {
    QString name;
    QString type; // as the table lists give it: Text(n), Integer, Long, Boolean, Byte, Date
};

struct Table {
    QString name;
    // The position in this list is the ordinal the file must show, so a new column belongs where
    // the file has it, not simply at the end.
    QList<Column> columns;
};

// The order of the tables matters here too, since the file's tables are read back in the order of
// their creation. A table that is in the file but not in this list fails the test just like one
// that is missing from the file.
const QList<Table> kMasterTables = {
    {"Users",
     {{"Username", "Text(50)"},
      {"Real_Username", "Text(100)"},
      {"Date_Last_Opened", "Date"},
      {"Main_File_Location", "Text(255)"},
      {"Main_File_Name", "Text(255)"},
      {"Backup_Location", "Text(255)"},
      {"Backup_Name", "Text(255)"},
      {"File_Size", "Integer"},
      {"Comments", "Text(255)"},
      {"Date_Created_or_Imported", "Date"},
      {"Imported", "Boolean"},
      {"Raw_Password", "Text(30)"},
      {"Password_On_Startup", "Boolean"},
      {"Spare1", "Text(255)"},
      {"Spare2", "Text(255)"},
      {"Spare3", "Text(255)"},
      {"Spare4", "Text(255)"}}},
    {"GlobalPrefsAndSettings",
     {{"Complete_Backup_File_Location", "Text(255)"},
      {"Complete_Backup_File_Name", "Text(255)"},
      {"Last_Full_Backup_Date", "Date"},
      {"Has_Master_DB_Changed", "Boolean"},
      {"First_Time_Logon_Notification", "Boolean"},
      {"Default_UserDB_Location", "Text(255)"},
      {"Default_Backup_UserDB_Location", "Text(255)"},
      {"Systray_Icon_Enabled", "Integer"},
      {"Spare1", "Text(255)"},
      {"Spare2", "Text(255)"},
      {"Spare3", "Text(255)"},
      {"COMBI_VARIOUS_1", "Long"},
      {"Last_User_Logged_In", "Text(50)"},
      {"LANGUAGE", "Integer"},
      {"SpareCombi", "Integer"}}},
};

// In the order the tables are created.
const QList<Table> kUserTables = {
    {"ISPDetails",
     {{"isp_name", "Text(56)"},
      {"url", "Text(248)"},
      {"username", "Text(104)"},
      {"password", "Text(56)"},
      {"setup_date", "Text(16)"},
      {"last_logged_on", "Text(16)"},
      {"main_telephone", "Text(56)"},
      {"tech_support", "Text(56)"},
      {"comments", "Text(255)"},
      {"dailup_user_id", "Text(56)"},
      {"dailup_password", "Text(56)"},
      {"access_telephone_1", "Text(56)"},
      {"access_telephone_2", "Text(56)"},
      {"email_logon_code", "Text(56)"},
      {"email_password", "Text(56)"},
      {"incoming_mail_server", "Text(56)"},
      {"outgoing_mail_server", "Text(56)"},
      {"ftp_address", "Text(56)"},
      {"webspace_username", "Text(56)"},
      {"webspace_password", "Text(56)"},
      {"web_space", "Text(16)"},
      {"news_username", "Text(56)"},
      {"news_password", "Text(56)"},
      {"main_email_address", "Text(200)"},
      {"free_url_address", "Text(200)"}}},
    {"Personal_Details",
     {{"Record_Number", "Integer"},
      {"Full_Name", "Text(200)"},
      {"email", "Text(104)"},
      {"phone", "Text(56)"},
      {"Work_Phone", "Text(56)"},
      {"Mobile", "Text(56)"},
      {"Address1", "Text(104)"},
      {"Address2", "Text(104)"},
      {"Town", "Text(56)"},
      {"City", "Text(56)"},
      {"Postcode", "Text(24)"},
      {"Country", "Text(56)"},
      {"Company_Name", "Text(56)"},
      {"Date_of_Birth", "Text(32)"},
      {"Sex", "Text(8)"},
      {"Web_Site", "Text(104)"},
      {"Last_Name", "Text(56)"},
      {"State", "Text(40)"},
      {"Title", "Text(104)"},
      {"Middle_Initial ", "Text(8)"},
      {"Fax_Number", "Text(56)"},
      {"Age", "Integer"},
      {"Property_Name", "Text(24)"},
      {"Property_Number", "Text(8)"},
      {"Flat_Number", "Text(8)"},
      {"Personal_Record_Identifier", "Text(56)"},
      {"County", "Text(32)"},
      {"DaytimePhoneOption", "Byte"},
      {"EveningPhoneOption", "Byte"}}},
    {"Credit_card_details",
     {{"Record_Number", "Integer"},
      {"Issuing_Bank", "Text(56)"},
      {"Card_Type", "Text(56)"},
      {"Name_on_Card", "Text(56)"},
      {"Card_Number", "Text(56)"},
      {"Issue", "Text(8)"},
      {"Start_Date", "Text(24)"},
      {"Expiry_Date", "Text(24)"},
      {"Validation_Code", "Text(16)"},
      {"Card_Identifier", "Text(56)"},
      {"Bank_Contant_No", "Text(24)"},
      {"Pin_Number", "Text(16)"},
      {"Spare1", "Text(56)"},
      {"Spare2", "Text(56)"},
      {"SpareMulti", "Long"}}},
    {"Misc_details",
     {{"Record_Number", "Integer"},
      {"Comments", "Text(248)"},
      {"Misc_1", "Text(248)"},
      {"Misc_2", "Text(248)"},
      {"Misc_3", "Text(248)"},
      {"Misc_4", "Text(248)"},
      {"Misc_5", "Text(56)"},
      {"Misc_6", "Text(40)"},
      {"Misc_7", "Text(40)"},
      {"Misc_8", "Text(40)"},
      {"Misc_9", "Text(40)"},
      {"Misc_10", "Text(40)"},
      {"Misc_11", "Text(40)"},
      {"Misc_12", "Text(40)"},
      {"Misc_13", "Text(40)"},
      {"Misc_14", "Text(40)"},
      {"Misc_15", "Text(40)"},
      {"Misc_16", "Text(40)"}}},
    {"ISPDetails2",
     {{"isp_name", "Text(56)"},
      {"Question_Asked", "Text(248)"},
      {"Answer_Given", "Text(248)"},
      {"Extra_Comments", "Text(248)"},
      {"email1", "Text(104)"},
      {"email2", "Text(104)"},
      {"password2", "Text(104)"},
      {"Pin1", "Text(56)"},
      {"Pin2", "Text(56)"},
      {"Category", "Text(104)"},
      {"Expires", "Text(56)"},
      {"AutoFillStatus", "Integer"},
      {"AutoFillBrowserOption", "Integer"},
      {"AutoFillFillLevel", "Integer"},
      {"Spare1", "Text(248)"},
      {"SubGroup", "Text(56)"},
      {"Version", "Text(56)"},
      {"Spare2", "Text(56)"}}},
    {"Preferences",
     {{"SAVE_PASSWORD", "Boolean"},
      {"AUTOLOCKOUT", "Boolean"},
      {"PREDICTIVETEXT", "Boolean"},
      {"WINDOWS_AT_STARTUP", "Integer"},
      {"PWD_WINDOW_SIZE_AT_STARTUP", "Integer"},
      {"TIME_TO_LOCKOUT", "Integer"},
      {"BUFFER_KEYS_DIS", "Boolean"},
      {"HIDE_PWD_PER_RECORD", "Boolean"},
      {"PWD_FOR_SHOW_PWD", "Boolean"},
      {"AUTO_PWD_EN", "Boolean"},
      {"AUTO_PWD_DISPLAYED", "Boolean"},
      {"AUTO_PWD_LOWERCASE", "Boolean"},
      {"AUTO_PWD_UPPERCASE", "Boolean"},
      {"AUTO_PWD_NUMERIC", "Boolean"},
      {"AUTO_PWD_LENGTH", "Integer"},
      {"SYSTRAY_ICON", "Boolean"},
      {"TASKBAR_PANELS", "Boolean"},
      {"LANGUAGE", "Integer"},
      {"CUSTOM_FIELD_NAMES", "Boolean"},
      {"SAVE_SCREEN_LAYOUT_ON_EXIT", "Boolean"},
      {"MAIN_SCREEN_X", "Integer"},
      {"MAIN_SCREEN_Y", "Integer"},
      {"FORMFILLER_X", "Integer"},
      {"FORMFILLER_Y", "Integer"},
      {"USE_CUSTOM_FIELDS", "Boolean"},
      {"EXIT_ON_LOGOUT", "Boolean"},
      {"AVAIL_SCREENS_ON_RESIZE", "Text(40)"},
      {"MOVE_MOUSE_ON_RESIZE", "Boolean"},
      {"SYSTRAY_RQD_CLKS", "Integer"},
      {"SYSTRAY_CLK_ACTION", "Integer"},
      {"GO_BUTTON_ACTION", "Integer"},
      {"AUTOLOGIN_DEFAULT_BWSR_OPT", "Integer"},
      {"AUTOLOGIN_DEFAULT_FILL_OPT", "Integer"},
      {"ALWZRD_CHECKBOXES", "Long"},
      {"AUTO_PWD_SPECIAL_CHAR", "Integer"},
      {"AUTO_FORMFILL_PRESSED_ACTION", "Integer"},
      {"LAST_PWD_RECORD_NO_ON_EXIT", "Integer"},
      {"LAST_FF_RECORD_NO_ON_EXIT", "Integer"},
      {"COMBI_VARIOUS_1", "Integer"},
      {"SPARE1", "Integer"},
      {"SPARE2", "Integer"},
      {"BROWSER_IN_USE", "Text(2)"},
      {"SPARESTRING1", "Text(2)"},
      {"LAST_FF_CCARD_RECORD_NO_ON_EXIT", "Integer"}}},
    {"Header",
     {{"Username", "Text(40)"},
      {"Which_OWH_Used", "Integer"},
      {"Main_Encryption_Method_used", "Integer"},
      {"Date_Created", "Date"},
      {"Actual_Name", "Text(100)"},
      {"Short_Description", "Text(255)"},
      {"Last_Date_Changed", "Date"},
      {"Last_Known_Backup_Date", "Date"},
      {"Checksum", "Text(100)"},
      {"Last_Recorded_backup_Location", "Text(255)"},
      {"Actual_Pwd", "Text(255)"},
      {"Version", "Text(20)"},
      {"Spare1", "Text(255)"},
      {"Spare2", "Text(255)"},
      {"Spare3", "Text(255)"},
      {"Spare4", "Text(255)"},
      {"SpareInt1", "Integer"},
      {"SpareInt2", "Integer"}}},
    {"AutoFillFields",
     {{"Service_Name", "Text(56)"},
      {"Associated_Field", "Integer"},
      {"Event_Order_Position", "Integer"},
      {"Field_ID", "Text(248)"},
      {"Field_Name", "Text(248)"},
      {"Field_Type", "Text(248)"},
      {"Field_Element", "Text(248)"},
      {"Value_To_Set", "Text(248)"},
      {"Checkbox_Value", "Boolean"},
      {"Dropdown_Index", "Integer"},
      {"Parent_Frame_Number", "Long"},
      {"Image_Source", "Text(255)"},
      {"Image_Alternative", "Text(248)"},
      {"Page_Number", "Integer"},
      {"Window_Frame_Number", "Integer"},
      {"Parent_Form_Name", "Text(248)"},
      {"Parent_Form_ID", "Text(248)"},
      {"Parent_Form_Action", "Text(248)"}}},
};

// The engine keeps a column's type in its declared SQL type; every Text column allows the empty text.
QString declaredType(const QString& type) {
    // The anchors make the pattern cover the whole type, and the captured digits carry the length
    // over: "Text(50)" becomes "TEXT ZEROLENGTH(50)". Being static, the pattern is compiled only
    // once for the many columns.
    static const QRegularExpression text(QStringLiteral("^Text\\((\\d+)\\)$"));
    if (const auto match = text.match(type); match.hasMatch())
        return QStringLiteral("TEXT ZEROLENGTH(%1)").arg(match.captured(1));
    static const QHash<QString, QString> others = {{"Integer", "SHORT INTEGER"},
                                                   {"Long", "LONG INTEGER"},
                                                   {"Boolean", "BOOLEAN INTEGER"},
                                                   {"Byte", "BYTE INTEGER"},
                                                   {"Date", "DATETIME REAL"}};
    // A type missing from the table turns into a text that no column declares, so a slip in the
    // lists fails the comparison and shows the odd name in the message.
    return others.value(type, "unknown type " + type);
}

// A database file opened with the C API and its raw key.
class RawFile {
public:
    // None of the calls here has its result checked. A missing file or a wrong password therefore
    // shows up later, when rows() prepares its first statement and reports SQLite's message.
    RawFile(const QString& path, const QString& password) {
        // Opening read-only without the create flag means that a missing file is an error and is
        // not replaced by a new, empty database. It also keeps the check from changing the file it
        // looks at.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray key = password.toUtf8();
        // The key has to be set before anything reads the database. SQLCipher only stores it at
        // this point and does not test it until the first page is read. The length is passed in
        // UTF-8 bytes, not in characters.
        sqlite3_key(m_db, key.constData(), int(key.size()));
        // The page size must match the one the file was written with, or its pages cannot be
        // decrypted. It has to be set after the key and before the first read.
        sqlite3_exec(m_db, "PRAGMA cipher_page_size = 1024", nullptr, nullptr, nullptr);
    }
    // Closing works only once no statement is left open on the connection, which holds because
    // rows() finalizes its statement before it returns.
    ~RawFile() { sqlite3_close(m_db); }

    // Every row of a statement, each value as text ("NULL" for a null).
    QList<QStringList> rows(const QString& sql) const {
        QList<QStringList> result;
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr);
        // A failed prepare is recorded together with the SQL and SQLite's message, and the test
        // goes on: the loop below is skipped because of rc, and the caller gets an empty list.
        EXPECT_EQ(rc, SQLITE_OK) << sql.toStdString() << ": " << sqlite3_errmsg(m_db);
        // The loop ends at the first result that is not a row, be it the normal end or an error.
        // An error while reading thus appears as missing rows in the caller's comparison.
        while (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            // The type is asked for before the text, because sqlite3_column_text may convert the
            // value and the type is not dependable after that. The text belongs to the statement
            // and lasts only until the next step, so fromUtf8 copies it into the row.
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row << (sqlite3_column_type(statement, i) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
            result << row;
        }
        // Also runs after a failed prepare, where the statement is still null and finalizing it
        // does nothing.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

// Compares a file's tables, in creation order, and each table's columns with the lists.
void expectExactly(const RawFile& file, const QList<Table>& tables) {
    QList<QStringList> expectedTables;
    for (const Table& table : tables)
        expectedTables << QStringList{"table", table.name};
    // The rowid order of sqlite_master is the order of creation in a new file. Tables that SQLite
    // adds by itself are listed too, so an AUTOINCREMENT column would bring in sqlite_sequence and
    // fail this check.
    EXPECT_THAT(file.rows("SELECT type, name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
                ElementsAreArray(expectedTables));
    for (const Table& table : tables) {
        // For the first column of Users the expected row is "0", "Username", "TEXT
        // ZEROLENGTH(50)", "0", "NULL", "0". The fixed last three values demand that no column is
        // declared NOT NULL, has a default or belongs to a primary key.
        QList<QStringList> expectedColumns;
        for (int i = 0; i < table.columns.size(); ++i)
            // ordinal, name, declared type, not null, default, part of a primary key
            expectedColumns << QStringList{
                QString::number(i), table.columns[i].name, declaredType(table.columns[i].type), "0", "NULL", "0"};
        EXPECT_THAT(file.rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.name)),
                    ElementsAreArray(expectedColumns))
            << table.name.toStdString();
    }
}

// Adds nothing to its base, which provides the program folder. The separate name gives these tests
// a suite of their own.
class FileFormat : public MasterDBTest {};

TEST_F(FileFormat, MasterAndAccountFilesHoldExactlyTheirTablesAndColumns) {
    const QString password = "correct horse";
    QString location, fileName;
    // This one call has to leave both files behind, the master database and bob's account file. An
    // ASSERT is used because without them there is nothing to compare.
    ASSERT_EQ(CreateNewUserAccount("bob", password, location, fileName, true, "\\databasesV2\\"), AccountCreated);
    resetMasterDBState();
    // The account file is not opened with the password itself. The password is hashed to 16
    // printable characters, that text is hashed again in the same form, and Sanitize then replaces
    // characters such as '<' and '?'. Repeating the steps here pins them down: if the storage code
    // changed one of them, the file would no longer open with this result.
    const QString databasePassword = Sanitize(OneWayHash(OneWayHash(password, OWH_MD5_PRINTABLE), OWH_MD5_PRINTABLE));

    // The master file opens with a fixed password that does not depend on the user's.
    const RawFile master(folder.file("databasesV2/TVKV2MasterDB.emd"), MasterDBPassword);
    expectExactly(master, kMasterTables);
    // The master file must hold tables and nothing else, so an index, view or trigger would fail
    // here.
    EXPECT_THAT(master.rows("SELECT name FROM sqlite_master WHERE type <> 'table'"), testing::IsEmpty());

    const RawFile account(folder.file("databasesV2/TVKV200bob.eud"), databasePassword);
    expectExactly(account, kUserTables);
    // Index names share one namespace across a whole SQLite database, and the table name in front
    // keeps them apart. Only names and tables are compared, not the indexed columns. A UNIQUE
    // constraint on a column would add an automatic index to this result and fail the test.
    EXPECT_THAT(account.rows("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY rowid"),
                ElementsAreArray(QList<QStringList>{{"ISPDetails.main", "ISPDetails"},
                                                    {"ISPDetails2.index_ispdetails2", "ISPDetails2"},
                                                    {"AutoFillFields.indexAFServiceName", "AutoFillFields"}}));
}

} // namespace
