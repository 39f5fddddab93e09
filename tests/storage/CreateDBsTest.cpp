/*
 * Creates master and user databases with CreateMasterDatabase and CreateUserDatabase, then reopens
 * the files with openForTest to check tables, column order, default rows and password. The other
 * tests provoke failures and check that no half-built file stays behind and that a file already
 * there keeps its content. Each expected error box is queued on the scripted user before the call
 * that raises it. The master tests set up their own folder and user, while the user database tests
 * inherit theirs, with a master database in place, from MasterDBTest.
 */
#include "StorageFixtures.h"
#include "base/DayCount.h"
#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>
#include <utility>
#include <vector>

using testing::ElementsAre;

namespace {

// Gives 0 when the file opens and the error's number when it does not. Only RuntimeError is
// caught; another exception would fail the calling test.
qint32 openError(const QString& path, const QString& password) {
    try {
        openForTest(path, password);
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(CreateMasterDatabase, MakesBothTablesWithTheDefaultRowUnderTheMasterPassword) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    ASSERT_TRUE(CreateMasterDatabase(stored(folder.path()) + "\\", "m.emd", MasterDBPassword));
    const QString path = folder.file("m.emd");
    EXPECT_EQ(openError(path, "another password"), jet::err::NotValidPassword);

    auto db = openForTest(path, MasterDBPassword);
    EXPECT_THAT(db->TableNames(), testing::UnorderedElementsAre("Users", "GlobalPrefsAndSettings"));
    EXPECT_EQ(db->OpenRecordset("Users")->RecordCount(), 0);
    EXPECT_EQ(db->OpenRecordset("GlobalPrefsAndSettings")->RecordCount(), 1);
    const auto prefs = [&](const char* column) { return firstRowValue(*db, "GlobalPrefsAndSettings", column); };
    // Day counts start at 30 December 1899, so 25569 stands for 1 January 1970, as the next check
    // confirms. The default is this fixed date, not the day the database was made.
    EXPECT_EQ(prefs("Last_Full_Backup_Date").toDouble(), 25569.0);
    EXPECT_EQ(fromDayCount(prefs("Last_Full_Backup_Date").toDouble()).date(), QDate(1970, 1, 1));
    EXPECT_EQ(prefs("COMBI_VARIOUS_1").toLong(), 3);
    // The yes/no settings are kept as integers, with -1 for yes and 0 for no.
    EXPECT_EQ(prefs("Systray_Icon_Enabled").toInteger(), -1);
    EXPECT_EQ(prefs("Has_Master_DB_Changed").toInteger(), 0);
    EXPECT_EQ(prefs("First_Time_Logon_Notification").toInteger(), -1);
    EXPECT_EQ(prefs("Complete_Backup_File_Location").toText(), "None");
    EXPECT_EQ(prefs("Complete_Backup_File_Name").toText(), "None");
    // The default database folder is stored relative to the program folder, but the backup folder
    // below is stored with the program folder's full path. Its length thus depends on where the
    // program lies, which the test with the deep folder uses.
    EXPECT_EQ(prefs("Default_UserDB_Location").toText(), "\\databasesV2\\");
    EXPECT_EQ(prefs("Default_Backup_UserDB_Location").toText(), programFolder() + "\\DBV2Backup\\");
    EXPECT_EQ(prefs("Last_User_Logged_In").toText(), "");
    EXPECT_EQ(prefs("LANGUAGE").toInteger(), 0);
    EXPECT_EQ(prefs("SpareCombi").toInteger(), 0);
}

TEST(CreateMasterDatabase, KeepsTheColumnOrder) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    ASSERT_TRUE(CreateMasterDatabase(stored(folder.path()) + "\\", "m.emd", MasterDBPassword));
    auto db = openForTest(folder.file("m.emd"), MasterDBPassword);
    // ElementsAre compares order as well as names, unlike the unordered match used for the table
    // names, so a column inserted in the middle fails here.
    EXPECT_THAT(columnNames(*db, "Users"),
                ElementsAre("Username", "Real_Username", "Date_Last_Opened", "Main_File_Location", "Main_File_Name",
                            "Backup_Location", "Backup_Name", "File_Size", "Comments", "Date_Created_or_Imported",
                            "Imported", "Raw_Password", "Password_On_Startup", "Spare1", "Spare2", "Spare3", "Spare4"));
    EXPECT_THAT(columnNames(*db, "GlobalPrefsAndSettings"),
                ElementsAre("Complete_Backup_File_Location", "Complete_Backup_File_Name", "Last_Full_Backup_Date",
                            "Has_Master_DB_Changed", "First_Time_Logon_Notification", "Default_UserDB_Location",
                            "Default_Backup_UserDB_Location", "Systray_Icon_Enabled", "Spare1", "Spare2", "Spare3",
                            "COMBI_VARIOUS_1", "Last_User_Logged_In", "LANGUAGE", "SpareCombi"));
}

TEST(CreateMasterDatabase, EveryTextColumnTakesTheEmptyText) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    ASSERT_TRUE(CreateMasterDatabase(stored(folder.path()) + "\\", "m.emd", MasterDBPassword));
    auto db = openForTest(folder.file("m.emd"), MasterDBPassword);
    for (const QString table : {"Users", "GlobalPrefsAndSettings"}) {
        // The text columns are taken from the table's own definition, so a column added later is
        // tested without a change here.
        const jet::TableDef def = db->GetTableDef(table);
        auto rs = db->OpenRecordset(table);
        rs->AddNew();
        for (const jet::FieldDef& field : def.fields)
            if (field.type == jet::FieldType::Text)
                rs->SetField(field.name, "");
        rs->Update();
        // GlobalPrefsAndSettings already holds its default row, so the row just added has to be
        // looked for at the end.
        rs->MoveLast();
        for (const jet::FieldDef& field : def.fields)
            if (field.type == jet::FieldType::Text) {
                // Null is checked apart from the text, because an empty text must come back as a
                // value and not as a missing one.
                EXPECT_FALSE(rs->Field(field.name).isNull()) << field.name.toStdString();
                EXPECT_EQ(rs->Field(field.name).toText(), "") << field.name.toStdString();
            }
    }
}

TEST(CreateMasterDatabase, OverAnExistingFileFailsAndLeavesItUntouched) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    // Creation must fail on a file that already exists, whatever it holds; this one is not a
    // database at all.
    writeFile(folder.file("m.emd"), "someone's file");
    user.answerNextBox(mb::OK, "Error Creating Main DB");
    EXPECT_FALSE(CreateMasterDatabase(stored(folder.path()) + "\\", "m.emd", MasterDBPassword));
    EXPECT_EQ(readFile(folder.file("m.emd")), "someone's file");
}

TEST(CreateMasterDatabase, InAMissingFolderFailsWithoutLeavingAFile) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "Error Creating Main DB");
    EXPECT_FALSE(CreateMasterDatabase(stored(folder.file("missing")) + "\\", "m.emd", MasterDBPassword));
    EXPECT_FALSE(QFile::exists(folder.file("missing/m.emd")));
}

TEST(CreateMasterDatabase, WithoutItsPreferencesRowIsNoMasterDatabase) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    // A program folder so deep that the default backup location no longer fits its column.
    const QString deep = folder.file(QString(120, 'a') + "/" + QString(120, 'b'));
    ASSERT_TRUE(QDir().mkpath(deep));
    // Changes only the program folder from which the default backup location is built. The
    // database still goes into the short path, so the file can be created and it is the
    // preferences row that fails; the file must then be removed again.
    setProgramFolder(deep);
    user.answerNextBox(mb::OK, "Error Creating table!");
    EXPECT_FALSE(CreateMasterDatabase(stored(folder.path()) + "\\", "m.emd", MasterDBPassword));
    EXPECT_FALSE(QFile::exists(folder.file("m.emd")));
}

// ---- User databases ----

class CreateUserDatabaseTest : public MasterDBTest {
protected:
    // Returns a fresh record for each test, because a successful CreateUserDatabase blanks the one
    // it is given. 45000.5 is exact in binary, so it can be compared for equality after the round
    // trip. The fields not set here are the ones expected back as 0 or empty.
    UserDBHeader header() const {
        UserDBHeader h;
        h.Username = "bob";
        h.Date_Created = 45000.5;
        h.Actual_Pwd = "0123456789abcdef";
        h.Version = "200A";
        return h;
    }
    // Sorted by name, since the callers compare with ElementsAre, which depends on the order.
    QStringList filesIn(const QString& localFolder) const {
        return QDir(localFolder).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(CreateUserDatabaseTest, BuildsTheEightTablesWithTheirRows) {
    UserDBHeader h = header();
    // The folder has to exist first: CreateUserDatabase does not make it, as
    // AMissingFolderIsNotCreated shows.
    MakeFolder(DefaultDatabaseFolder() + "users");
    ASSERT_TRUE(CreateUserDatabase("  .\\users\\", "TVKV200bob.eud", "dbpass", h));
    // Exactly one file: no temporary file may remain beside the finished database.
    EXPECT_THAT(filesIn(folder.file("databasesV2/users")), ElementsAre("TVKV200bob.eud"));

    auto db = openForTest(folder.file("databasesV2/users/TVKV200bob.eud"), "dbpass");
    EXPECT_THAT(db->TableNames(),
                testing::UnorderedElementsAre("ISPDetails", "Personal_Details", "Credit_card_details", "Misc_details",
                                              "ISPDetails2", "Preferences", "Header", "AutoFillFields"));
    for (const char* empty :
         {"ISPDetails", "Personal_Details", "Credit_card_details", "Misc_details", "ISPDetails2", "AutoFillFields"})
        EXPECT_EQ(db->OpenRecordset(empty)->RecordCount(), 0) << empty;
    // Only Preferences and Header start with a row; the tables that hold the user's own entries
    // start empty.
    EXPECT_EQ(db->OpenRecordset("Preferences")->RecordCount(), 1);
    EXPECT_EQ(db->OpenRecordset("Header")->RecordCount(), 1);

    const auto headerValue = [&](const char* column) { return firstRowValue(*db, "Header", column); };
    EXPECT_EQ(headerValue("Username").toText(), "bob");
    EXPECT_EQ(headerValue("Version").toText(), "200A");
    EXPECT_EQ(headerValue("Actual_Pwd").toText(), "0123456789abcdef");
    EXPECT_EQ(headerValue("Date_Created").toDouble(), 45000.5);
    EXPECT_EQ(headerValue("Last_Date_Changed").toDouble(), 0);
    EXPECT_EQ(headerValue("Checksum").toText(), "");
    EXPECT_EQ(headerValue("SpareInt1").toInteger(), 0);
    EXPECT_EQ(headerValue("SpareInt2").toInteger(), 0);

    // The caller's record is blank once stored.
    EXPECT_TRUE(h.Username.isEmpty() && h.Actual_Pwd.isEmpty() && h.Version.isEmpty());
    EXPECT_EQ(h.Date_Created, 0);
}

TEST_F(CreateUserDatabaseTest, KeepsTheColumnOrdersTheAccessCodeReliesOn) {
    UserDBHeader h = header();
    ASSERT_TRUE(CreateUserDatabase(".\\", "u.eud", "dbpass", h));
    auto db = openForTest(folder.file("databasesV2/u.eud"), "dbpass");
    // Each case gives the full column count and a few columns by their position, counted from
    // zero. The count catches an added or lost column, the named positions a shift. Names must
    // match to the letter, including the blank at the end of "Middle_Initial ".
    const struct {
        const char* table;
        qsizetype columns;
        std::vector<std::pair<int, const char*>> named; // ordinal, name
    } cases[] = {
        {"ISPDetails2", 18, {{11, "AutoFillStatus"}, {17, "Spare2"}}},
        {"ISPDetails", 25, {{0, "isp_name"}, {9, "dailup_user_id"}, {24, "free_url_address"}}},
        {"Personal_Details",
         29,
         {{19, "Middle_Initial "}, {25, "Personal_Record_Identifier"}, {28, "EveningPhoneOption"}}},
        {"Credit_card_details", 15, {{9, "Card_Identifier"}, {10, "Bank_Contant_No"}}},
        {"Misc_details", 18, {{6, "Misc_5"}, {17, "Misc_16"}}},
        {"Preferences",
         44,
         {{0, "SAVE_PASSWORD"}, {26, "AVAIL_SCREENS_ON_RESIZE"}, {43, "LAST_FF_CCARD_RECORD_NO_ON_EXIT"}}},
        {"AutoFillFields", 18, {{8, "Checkbox_Value"}, {10, "Parent_Frame_Number"}, {17, "Parent_Form_Action"}}},
    };
    for (const auto& c : cases) {
        const QStringList names = columnNames(*db, c.table);
        // Has to be an ASSERT: with too few columns, the positions looked up below could lie past
        // the end of the list.
        ASSERT_EQ(names.size(), c.columns) << c.table;
        for (const auto& [ordinal, name] : c.named)
            EXPECT_EQ(names[ordinal], name) << c.table;
    }
    // The Header's order is given in full, so a swap of two neighbouring columns shows here, which
    // the few named positions above could miss.
    EXPECT_THAT(columnNames(*db, "Header"),
                ElementsAre("Username", "Which_OWH_Used", "Main_Encryption_Method_used", "Date_Created", "Actual_Name",
                            "Short_Description", "Last_Date_Changed", "Last_Known_Backup_Date", "Checksum",
                            "Last_Recorded_backup_Location", "Actual_Pwd", "Version", "Spare1", "Spare2", "Spare3",
                            "Spare4", "SpareInt1", "SpareInt2"));
}

TEST_F(CreateUserDatabaseTest, WritesTheDefaultPreferences) {
    UserDBHeader h = header();
    ASSERT_TRUE(CreateUserDatabase(".\\", "u.eud", "dbpass", h));
    auto db = openForTest(folder.file("databasesV2/u.eud"), "dbpass");
    auto rs = db->OpenRecordset("Preferences");
    rs->MoveFirst();
    // One entry for each column in table order, so the 60 at index 5 belongs to the sixth column.
    // Where a column holds text the entry is only a placeholder that keeps the positions aligned;
    // the loop expects an empty text there and does not read the number.
    const QList<int> expected = {0, -1, -1, 0, 2, 60, -1, 0, 0, 0, 0, -1, -1, -1, 10, -1, -1, 0, 0, -1, 0, 0,
                                 0, 0,  0,  0, 0, -1, 2,  0, 0, 4, 4, 0,  0,  0,  0,  0,  8,  0, 0, 0,  0, 0};
    // Stops the test on a different column count, since the loop below uses the column number as
    // an index into the expected list.
    ASSERT_EQ(rs->FieldCount(), expected.size());
    for (int i = 0; i < rs->FieldCount(); ++i) {
        if (rs->Field(i).isText())
            EXPECT_EQ(rs->Field(i).toText(), "") << rs->FieldName(i).toStdString();
        else
            EXPECT_EQ(rs->Field(i).toLong(), expected[i]) << rs->FieldName(i).toStdString();
    }
    // The wizard's bit set is 32-bit: 32768 stays positive.
    rs->Edit();
    // 32768 is one more than a signed 16-bit integer can hold, so a narrower column would refuse
    // it or give it back negative.
    rs->SetField("ALWZRD_CHECKBOXES", 32768);
    rs->SetField("BROWSER_IN_USE", "IE");
    rs->Update();
    EXPECT_EQ(firstRowValue(*db, "Preferences", "ALWZRD_CHECKBOXES").toLong(), 32768);
    // The Update above ended the first edit, so a new one is opened for the value that must be
    // refused: "IE" fits the column, the three letters of "IEX" do not.
    rs->Edit();
    // Both calls stand inside the check, so it passes whether the overlong text is refused when it
    // is set or when the row is written.
    EXPECT_THROW(
        {
            rs->SetField("BROWSER_IN_USE", "IEX");
            rs->Update();
        },
        RuntimeError);
}

TEST_F(CreateUserDatabaseTest, AnAbsoluteLocationIsUsedAsItStands) {
    UserDBHeader h = header();
    MakeFolder(folder.file("elsewhere"));
    // Without a leading ".\" the location is not placed under the default database folder; the
    // file lands directly in the folder named.
    ASSERT_TRUE(CreateUserDatabase(stored(folder.file("elsewhere")) + "\\", "u.eud", "dbpass", h));
    EXPECT_THAT(filesIn(folder.file("elsewhere")), ElementsAre("u.eud"));
}

TEST_F(CreateUserDatabaseTest, ALeftoverTemporaryFileIsReplaced) {
    UserDBHeader h = header();
    // A file under the temporary name, as an interrupted creation could leave it. It must neither
    // stop the new creation nor survive it, and the finished database must open with its Header
    // row.
    writeFile(folder.file("databasesV2/u.eud.tmp"), "half-built leftover");
    ASSERT_TRUE(CreateUserDatabase(".\\", "u.eud", "dbpass", h));
    EXPECT_FALSE(QFile::exists(folder.file("databasesV2/u.eud.tmp")));
    EXPECT_EQ(openForTest(folder.file("databasesV2/u.eud"), "dbpass")->OpenRecordset("Header")->RecordCount(), 1);
}

TEST_F(CreateUserDatabaseTest, AMissingFolderIsNotCreated) {
    UserDBHeader h = header();
    user.answerNextBox(mb::OK, "Error Creating User DB");
    EXPECT_FALSE(CreateUserDatabase(".\\missing\\", "u.eud", "dbpass", h));
    // Checks the folder and not just the file: a failed creation must not leave a new, empty
    // folder either.
    EXPECT_FALSE(QDir(folder.file("databasesV2/missing")).exists());
}

TEST_F(CreateUserDatabaseTest, AFailedTableLeavesNoFileBehind) {
    UserDBHeader h = header();
    h.Username = QString(41, 'x'); // longer than the Header's Username column
    // Only one box is queued: called directly, CreateUserDatabase reports the table that failed,
    // without the second message that account creation adds.
    user.answerNextBox(mb::OK, "Error Creating Header table!");
    EXPECT_FALSE(CreateUserDatabase(".\\", "u.eud", "dbpass", h));
    // The master database from the fixture is the only file left, so neither the unfinished
    // database nor its temporary file remains.
    EXPECT_THAT(filesIn(folder.file("databasesV2")), ElementsAre("TVKV2MasterDB.emd"));
    EXPECT_EQ(h.Username, QString(41, 'x')) << "a record that was not stored is not blanked";
}

TEST_F(CreateUserDatabaseTest, NeverReplacesAnExistingDatabase) {
    UserDBHeader h = header();
    // The existing file is plain text, so a creation that opened or overwrote it would show in the
    // comparison below. The temporary name is checked as well, because the refusal must not leave
    // a half-built copy next to the account's data.
    writeFile(folder.file("databasesV2/u.eud"), "an account's data");
    user.answerNextBox(mb::OK, "Error Creating User DB");
    EXPECT_FALSE(CreateUserDatabase(".\\", "u.eud", "dbpass", h));
    EXPECT_EQ(readFile(folder.file("databasesV2/u.eud")), "an account's data");
    EXPECT_FALSE(QFile::exists(folder.file("databasesV2/u.eud.tmp")));
}

} // namespace
