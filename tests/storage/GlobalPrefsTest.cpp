/*
 * Checks how the one preferences row of the master database is loaded into a record and saved back
 * by group. Columns are planted and read with direct SQL, so an error in loading cannot hide a
 * matching error in saving. Failures return a code and show a box, and the tests pin down what the
 * record and the row hold afterwards.
 */
#include "StorageFixtures.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Recordset.h"
#include "storage/modMasterDBDataAccess.h"

#include <gtest/gtest.h>

namespace {

class GlobalPrefs : public MasterDBTest {
protected:
    void setColumn(const char* column, const jet::Value& value) {
        // The column name is put into the text because SQL parameters stand for values, not names.
        // There is no WHERE, so this relies on the table having its single row.
        gMasterDB->Execute(QString("UPDATE GlobalPrefsAndSettings SET %1 = ?").arg(column), {value});
    }
    jet::Value column(const char* name) { return firstRowValue(*gMasterDB, "GlobalPrefsAndSettings", name); }
};

TEST_F(GlobalPrefs, StartUpLoadsTheCreationRow) {
    EXPECT_EQ(gGlobalPrefs.Complete_Backup_File_Location, "None");
    EXPECT_EQ(gGlobalPrefs.Last_Full_Backup_Date, 25569.0);
    EXPECT_TRUE(gGlobalPrefs.First_Time_Logon_Notification);
    EXPECT_FALSE(gGlobalPrefs.Has_Master_DB_Changed);
    EXPECT_TRUE(gGlobalPrefs.Systray_Icon_Enabled);
    EXPECT_TRUE(gGlobalPrefs.HelpScreenAtStartup);
    EXPECT_TRUE(gGlobalPrefs.HelpScreenOnEmptyAccount);
    EXPECT_EQ(gGlobalPrefs.Default_UserDB_Location, "\\databasesV2\\");
    EXPECT_EQ(gGlobalPrefs.Last_User_Logged_In, "");
}

TEST_F(GlobalPrefs, HelpFlagsComeFromTheirBits) {
    struct Case {
        int combined;
        bool atStartup;
        bool onEmptyAccount;
    };
    // Value 1 is the start-up flag and value 2 the empty-account flag, so 2 gives false and true.
    // In 7 the extra bit of value 4 is ignored.
    for (const Case c : {Case{3, true, true}, Case{0, false, false}, Case{2, false, true}, Case{1, true, false},
                         Case{7, true, true}}) {
        setColumn("COMBI_VARIOUS_1", c.combined);
        GlobalPrefsRecord record;
        ASSERT_EQ(GetGlobalPrefs(record), 0);
        EXPECT_EQ(record.HelpScreenAtStartup, c.atStartup) << c.combined;
        EXPECT_EQ(record.HelpScreenOnEmptyAccount, c.onEmptyAccount) << c.combined;
    }
}

TEST_F(GlobalPrefs, AGeneralSaveWritesItsGroupAndDropsUnknownBits) {
    // 7 is 1 + 2 + 4. Saving builds the column anew from the two flags, 1 + 2 = 3, so the bit the
    // record cannot hold is lost.
    setColumn("COMBI_VARIOUS_1", 7);
    // Any stored 1 loads as true but is written back as -1, so code that compares the raw column
    // must not expect the old number.
    setColumn("Systray_Icon_Enabled", 1);
    GlobalPrefsRecord record;
    ASSERT_EQ(GetGlobalPrefs(record), 0);
    EXPECT_TRUE(record.Systray_Icon_Enabled);
    record.Last_User_Logged_In = "bob";
    // This member belongs to the backup group, so its column must still read "None" after the
    // general save.
    record.Complete_Backup_File_Name = "not in this group";
    ASSERT_EQ(SetGlobalPrefs(record, PrefsGroupGeneral), 0);
    EXPECT_EQ(column("COMBI_VARIOUS_1").toLong(), 3);
    EXPECT_EQ(column("Systray_Icon_Enabled").toInteger(), -1);
    EXPECT_EQ(column("Last_User_Logged_In").toText(), "bob");
    EXPECT_EQ(column("Complete_Backup_File_Name").toText(), "None");
}

TEST_F(GlobalPrefs, ABackupSaveLeavesTheGeneralColumns) {
    GlobalPrefsRecord record = gGlobalPrefs;
    // These two changes exist only in the record; the backup save must leave their columns at the
    // old values.
    record.Last_User_Logged_In = "not saved";
    record.HelpScreenAtStartup = false;
    record.Complete_Backup_File_Location = "/backups";
    record.Complete_Backup_File_Name = "TVKBackup010224-101010";
    record.Last_Full_Backup_Date = 45321.5;
    record.Default_Backup_UserDB_Location = "/elsewhere";
    ASSERT_EQ(SetGlobalPrefs(record, PrefsGroupBackup), 0);
    GlobalPrefsRecord loaded;
    ASSERT_EQ(GetGlobalPrefs(loaded), 0);
    EXPECT_EQ(loaded.Last_User_Logged_In, "");
    EXPECT_TRUE(loaded.HelpScreenAtStartup);
    EXPECT_EQ(loaded.Complete_Backup_File_Location, "/backups");
    EXPECT_EQ(loaded.Complete_Backup_File_Name, "TVKBackup010224-101010");
    EXPECT_EQ(loaded.Last_Full_Backup_Date, 45321.5);
    EXPECT_EQ(loaded.Default_Backup_UserDB_Location, "/elsewhere");
}

TEST_F(GlobalPrefs, ASecondRowIsReportedAndNothingChanges) {
    // Both directions need exactly one row. With two, each returns 6 before touching the row or
    // the caller's record.
    gMasterDB->Execute("INSERT INTO GlobalPrefsAndSettings (Spare1) VALUES (?)", {QString("extra")});
    GlobalPrefsRecord record;
    record.Last_User_Logged_In = "bob";
    user.answerNextBox(mb::OK, "Error With Global Prefs DB!");
    EXPECT_EQ(SetGlobalPrefs(record, PrefsGroupGeneral), 6);
    user.answerNextBox(mb::OK, "Error With Global Prefs DB!");
    EXPECT_EQ(GetGlobalPrefs(record), 6);
    EXPECT_EQ(record.Last_User_Logged_In, "bob");
    EXPECT_EQ(column("Last_User_Logged_In").toText(), "");
}

TEST_F(GlobalPrefs, ANullValueIsReportedAfterTheMembersBeforeIt) {
    // Members are filled in column order, so a null stops the load halfway: the backup location is
    // already new, the later member still "old". After a failure the record must not be used as a
    // whole.
    setColumn("Default_UserDB_Location", jet::Value::null());
    GlobalPrefsRecord record;
    record.Default_Backup_UserDB_Location = "old";
    user.answerNextBox(mb::OK, "Error Retreiving Global Prefs");
    EXPECT_EQ(GetGlobalPrefs(record), 6);
    EXPECT_EQ(record.Complete_Backup_File_Location, "None");
    EXPECT_EQ(record.Default_Backup_UserDB_Location, "old");
}

} // namespace
