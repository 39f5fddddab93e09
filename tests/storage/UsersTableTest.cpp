/*
 * Exercises the Users table of an open master database: inserting, finding, editing and removing
 * rows, listing accounts for login and backup, and storing passwords. The fixture opens a new,
 * empty master database for each test, and rows are mostly added through InsertUserRow with the
 * sample record built below. Results are checked by return code, by reading the row back and, for
 * failures, by the message box that has to be scripted beforehand.
 */
#include "StorageFixtures.h"
#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Recordset.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QComboBox>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// The sample leaves Imported unset, and tests that read the row back rely on the other values
// given here.
UserAccountRecord account(const QString& name, const QString& location = ".\\", const QString& file = "f.eud") {
    UserAccountRecord r;
    r.USERNAME = name;
    r.Main_File_Location = location;
    r.Main_File_Name = file;
    // A quarter is exact in binary, so the date can be compared with plain equality after its trip
    // through the database.
    r.Date_Created_or_Imported = 45000.25;
    r.Comments = "first";
    r.Raw_Password = "stored";
    r.Password_On_Startup = true;
    r.File_Size = 12;
    return r;
}

QStringList itemsOf(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

using UsersTable = MasterDBTest;

TEST_F(UsersTable, AnEmptyTableGivesItsResults) {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem("kept");
    FillLoginUsernameCombo(combo);
    // An empty table leaves the combo's earlier items alone, whereas a filled table replaces them.
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(GetUsersRecordCount(), 0);
    EXPECT_FALSE(UserExists("bob"));
    UserAccountRecord row;
    // USERNAME is the search key on the way in; the remaining members are filled from the row that
    // is found.
    row.USERNAME = "bob";
    // RowNoRows means the table is empty. A missing name in a table with rows gives RowNotFound
    // instead.
    EXPECT_EQ(GetUserRow(row), RowNoRows);
    EXPECT_EQ(RemoveUserRow("bob"), RowNoRows);
    EXPECT_FALSE(EditUserRow(account("bob"), "bob"));
    EXPECT_TRUE(GetUsernameLocationList().isEmpty());
    const QList<BackupFileEntry> backup = BuildBackupFileList();
    // The master database itself comes first, with an empty user name, so the list has one entry
    // even without accounts.
    ASSERT_EQ(backup.size(), 1);
    EXPECT_EQ(backup[0].Username, "");
    EXPECT_EQ(backup[0].FileLocation, toLocalPath(DefaultDatabaseFolder()));
    EXPECT_EQ(backup[0].FileName, "TVKV2MasterDB.emd");
    EXPECT_GT(backup[0].FileSize, 0);
    EXPECT_TRUE(backup[0].Accessible);
    // Setting a password in an empty table raises a box, while the lookup and removal above just
    // return RowNoRows.
    user.answerNextBox(mb::OK, "Error With Users Table DB - No users found!");
    EXPECT_EQ(SetStoredPassword("pw", true, "bob"), RowNoRows);
    EXPECT_TRUE(user.boxes().last().prompt.startsWith("Application Error No: 3010"));
}

TEST_F(UsersTable, InsertsReadsAndFindsWithoutRegardToCase) {
    ASSERT_TRUE(InsertUserRow(account("Bob")));
    EXPECT_EQ(GetUsersRecordCount(), 1);
    EXPECT_TRUE(UserExists("bob"));
    EXPECT_TRUE(UserExists("BOB"));
    // A prefix is no match: the whole name has to agree, apart from case.
    EXPECT_FALSE(UserExists("bo"));
    UserAccountRecord row;
    row.USERNAME = "bOB";
    ASSERT_EQ(GetUserRow(row), RowDone);
    // The key "bOB" has been overwritten with the spelling held in the table.
    EXPECT_EQ(row.USERNAME, "Bob");
    EXPECT_EQ(row.Comments, "first");
    EXPECT_EQ(row.Date_Created_or_Imported, 45000.25);
    EXPECT_EQ(row.File_Size, 12);
    EXPECT_EQ(row.Raw_Password, "stored");
    EXPECT_TRUE(row.Password_On_Startup);
    EXPECT_FALSE(row.Imported);
}

TEST_F(UsersTable, NamesWithQuotesAreBoundNotPasted) {
    ASSERT_TRUE(InsertUserRow(account("o'brien")));
    ASSERT_TRUE(InsertUserRow(account("alice")));
    EXPECT_TRUE(UserExists("o'brien"));
    // Pasted into a query's text, this would make the condition true for every row and report a
    // user that does not exist.
    EXPECT_FALSE(UserExists("x' OR '1'='1"));
    EXPECT_FALSE(UserExists("' OR username <> '"));
    UserAccountRecord row;
    row.USERNAME = "O'Brien";
    EXPECT_EQ(GetUserRow(row), RowDone);
    EXPECT_EQ(MakeUniqueUsername("o'brien", 999), "o'brien-001");
    // The table still has rows, so the answer is RowNotFound, and neither account may be lost.
    EXPECT_EQ(RemoveUserRow("x' OR '1'='1"), RowNotFound);
    EXPECT_EQ(RemoveUserRow("o'brien"), RowDone);
    EXPECT_EQ(GetUsersRecordCount(), 1);
    EXPECT_TRUE(UserExists("alice"));
    EXPECT_TRUE(user.boxes().isEmpty());
}

TEST_F(UsersTable, MakeUniqueUsernameCountsUp) {
    EXPECT_EQ(MakeUniqueUsername("bob", 999), "bob");
    ASSERT_TRUE(InsertUserRow(account("bob")));
    EXPECT_EQ(MakeUniqueUsername("bob", 999), "bob-001");
    // A suffixed name in other letter case is taken too, so the count moves on to 002.
    ASSERT_TRUE(InsertUserRow(account("BOB-001")));
    EXPECT_EQ(MakeUniqueUsername("bob", 999), "bob-002");
    // With a limit of 1 the sole candidate is bob-001, which is taken. The result can therefore be
    // a name that already exists, and a caller has to allow for that.
    EXPECT_EQ(MakeUniqueUsername("bob", 1), "bob") << "none free: the name itself";
}

TEST_F(UsersTable, EditWritesOnlyTheMembersThatHoldAValue) {
    ASSERT_TRUE(InsertUserRow(account("bob")));
    // Members left unset are skipped by the edit, which is how a single column can be changed
    // without reading the row first.
    UserAccountRecord change;
    change.Comments = "second";
    // EditUserRow ignores this member even when it holds a value; SetStoredPassword is the call
    // that changes the password.
    change.Raw_Password = "never written here";
    EXPECT_TRUE(EditUserRow(change, "BOB"));
    UserAccountRecord row;
    row.USERNAME = "bob";
    ASSERT_EQ(GetUserRow(row), RowDone);
    UserAccountRecord expected = account("bob");
    expected.Comments = "second";
    EXPECT_EQ(row.Comments, "second");
    EXPECT_EQ(row.Main_File_Location, expected.Main_File_Location);
    EXPECT_EQ(row.Main_File_Name, expected.Main_File_Name);
    EXPECT_EQ(row.Date_Created_or_Imported, expected.Date_Created_or_Imported);
    EXPECT_EQ(row.File_Size, expected.File_Size);
    EXPECT_EQ(row.Raw_Password, "stored");
    EXPECT_TRUE(row.Password_On_Startup);
    EXPECT_FALSE(EditUserRow(change, "nobody"));
}

TEST_F(UsersTable, SetUserDBLocationAddsTheTrailingBackslash) {
    ASSERT_TRUE(InsertUserRow(account("bob")));
    // The result is -1 when the row was changed and 0 when no such user exists.
    EXPECT_EQ(SetUserDBLocation("bob", ".\\moved", "TVKV200bob.eud"), -1);
    EXPECT_EQ(SetUserDBLocation("nobody", ".\\moved", "x.eud"), 0);
    UserAccountRecord row;
    row.USERNAME = "bob";
    ASSERT_EQ(GetUserRow(row), RowDone);
    EXPECT_EQ(row.Main_File_Location, ".\\moved\\");
    EXPECT_EQ(row.Main_File_Name, "TVKV200bob.eud");
    EXPECT_EQ(row.Comments, "first");
}

TEST_F(UsersTable, ListsResolveRelativeLocations) {
    // Ten bytes, which the backup list must report as the file's size.
    writeFile(folder.file("databasesV2/sub/a.eud"), "0123456789");
    // The leading blanks must not stop the location from being recognised as relative to the
    // master database's folder.
    ASSERT_TRUE(InsertUserRow(account("ann", "  .\\sub\\", "a.eud")));
    ASSERT_TRUE(InsertUserRow(account("ben", stored(folder.file("abs")), "b.eud")));

    const QList<UsernameLocationEntry> locations = GetUsernameLocationList();
    ASSERT_EQ(locations.size(), 2);
    EXPECT_EQ(locations[0].USERNAME, "ann");
    // The base folder has local separators and the rest keeps its stored ones, so a resolved
    // location can mix both.
    EXPECT_EQ(locations[0].Main_File_Location, toLocalPath(DefaultDatabaseFolder()) + "sub\\");
    EXPECT_EQ(locations[0].Main_File_Name, "a.eud");
    // This list returns an absolute location without adding a trailing backslash; the backup list
    // below does add one.
    EXPECT_EQ(locations[1].Main_File_Location, stored(folder.file("abs")));

    const QList<BackupFileEntry> backup = BuildBackupFileList();
    ASSERT_EQ(backup.size(), 3);
    EXPECT_EQ(backup[1].Username, "ann");
    EXPECT_EQ(backup[1].FileLocation, "  .\\sub\\") << "kept as stored";
    // The location is shown unresolved, yet the file is found, so the check for access must have
    // used the resolved path.
    EXPECT_TRUE(backup[1].Accessible);
    EXPECT_EQ(backup[1].FileSize, 10);
    EXPECT_EQ(backup[2].FileLocation, stored(folder.file("abs")) + "\\");
    // b.eud was never written: a missing file stays in the list with size 0 instead of being
    // dropped.
    EXPECT_FALSE(backup[2].Accessible);
    EXPECT_EQ(backup[2].FileSize, 0);
}

// Another master database recorded for the next start changes nothing until then: the accounts listed are
// the open one's, and so is the folder their relative locations start from.
TEST_F(UsersTable, RelativeLocationsStartFromTheOpenMasterNotTheOneRecordedForTheNextStart) {
    writeFile(folder.file("databasesV2/sub/a.eud"), "0123456789");
    // Five bytes against ten in the open master's folder: the size reported at the end tells which
    // of the two files was found.
    writeFile(folder.file("next/sub/a.eud"), "01234");
    ASSERT_TRUE(InsertUserRow(account("ann", ".\\sub\\", "a.eud")));
    ASSERT_TRUE(CreateMasterDatabase(folder.file("next/"), MasterDBFileName, MasterDBPassword));
    QString next = folder.file("next/TVKV2MasterDB.emd");
    // Records the other database while the current one stays open.
    ASSERT_EQ(SetMasterDBLocation(LocMasterDB, next, QString(), true), 0);

    const QString openFolder = folder.file("databasesV2/");
    EXPECT_EQ(ResolveUserDBLocation(".\\sub\\"), openFolder + "sub\\");
    const QList<UsernameLocationEntry> locations = GetUsernameLocationList();
    ASSERT_EQ(locations.size(), 1);
    EXPECT_EQ(locations[0].Main_File_Location, openFolder + "sub\\");
    const QList<BackupFileEntry> backup = BuildBackupFileList();
    ASSERT_EQ(backup.size(), 2);
    EXPECT_EQ(backup[0].FileLocation, openFolder);
    EXPECT_EQ(backup[1].FileSize, 10);
}

TEST_F(UsersTable, ABackupListThatCannotBeBuiltWholeSaysSoInItsFirstEntry) {
    ASSERT_TRUE(InsertUserRow(account("ann")));
    // Dropping the global record set makes reading the accounts fail while the master database
    // itself remains open.
    gRsUsers.reset();
    user.answerNextBox(mb::OK, "Error Building Backup File list");
    const QList<BackupFileEntry> backup = BuildBackupFileList();
    ASSERT_EQ(backup.size(), 1);
    EXPECT_EQ(backup[0].FileName, "TVKV2MasterDB.emd");
    // This flag is what marks the list as incomplete, since the same entry is accessible when the
    // build succeeds. A caller that ignores it would back up no accounts.
    EXPECT_FALSE(backup[0].Accessible);
}

TEST_F(UsersTable, FillsTheLoginListInTableOrder) {
    for (const char* name : {"zed", "amy", "kim"})
        ASSERT_TRUE(InsertUserRow(account(name)));
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem("old");
    combo.setEditText("typed");
    FillLoginUsernameCombo(combo);
    // The earlier item is gone, and the names keep the order of insertion instead of being sorted.
    EXPECT_THAT(itemsOf(combo), ElementsAre("zed", "amy", "kim"));
}

TEST_F(UsersTable, TheLoginListLeavesOutTheVersion1BookkeepingRow) {
    // The reserved row sits between two ordinary ones, so skipping it must not end the list early.
    for (const char* name : {"amy", V1ReservedUsername, "kim"})
        ASSERT_TRUE(InsertUserRow(account(name)));
    QComboBox combo;
    combo.setEditable(true);
    FillLoginUsernameCombo(combo);
    EXPECT_THAT(itemsOf(combo), ElementsAre("amy", "kim"));
}

TEST_F(UsersTable, SetStoredPasswordFindsTheRowOrSaysWhyNot) {
    ASSERT_TRUE(InsertUserRow(account("bob")));
    EXPECT_EQ(SetStoredPassword("quick", false, "BOB"), RowDone);
    UserAccountRecord row;
    row.USERNAME = "bob";
    ASSERT_EQ(GetUserRow(row), RowDone);
    EXPECT_EQ(row.Raw_Password, "quick");
    // The startup flag is stored together with the password; the sample row began with true.
    EXPECT_FALSE(row.Password_On_Startup);

    user.answerNextBox(mb::OK, "Error With Users Table DB - User not found!");
    EXPECT_EQ(SetStoredPassword("pw", true, "nobody"), RowNotFound);
    user.answerNextBox(mb::OK, "Error Setting Stored Password in Master DB");
    // A password of 31 characters is refused with a box, and the row read afterwards still holds
    // the earlier one.
    EXPECT_EQ(SetStoredPassword(QString(31, 'p'), true, "bob"), RowFailed);
    ASSERT_EQ(GetUserRow(row), RowDone);
    EXPECT_EQ(row.Raw_Password, "quick");
}

TEST_F(UsersTable, ARowWithANullColumnCannotBeRead) {
    // Naming just the Username column leaves other columns Null, which InsertUserRow with the
    // sample record would not do.
    gMasterDB->Execute("INSERT INTO Users (Username) VALUES (?)", {QString("half")});
    // The row was added by a direct statement, so the open record set is refreshed before the
    // lookup.
    gRsUsers->Requery();
    UserAccountRecord row;
    row.USERNAME = "half";
    user.answerNextBox(mb::OK, "Error Checking if Users Exisits!");
    EXPECT_EQ(GetUserRow(row), RowFailed);
}

TEST_F(UsersTable, RowOperationsReportAClosedMasterDatabase) {
    // From here on each operation must show its box and return its failure value instead of using
    // a closed database.
    CloseMasterDatabase();
    user.answerNextBox(mb::OK, "Error Checking if Users Exisits!");
    EXPECT_FALSE(UserExists("bob"));
    user.answerNextBox(mb::OK, "Error Inserting User Row!");
    EXPECT_FALSE(InsertUserRow(account("bob")));
    user.answerNextBox(mb::OK, "Error Getting Users Record Count!");
    // The same 0 is returned for an empty table, so the box is what tells the two apart.
    EXPECT_EQ(GetUsersRecordCount(), 0);
}

} // namespace
