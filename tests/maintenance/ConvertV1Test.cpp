/*
 * Calls the conversion directly on fake version 1 files, added by name, password and tables, and
 * checks its result, its message boxes and the accounts it leaves. The result is 0 for a finished
 * run, even when single users failed, 1 for a folder without the master file, 4 for a declined
 * start and 6 for a master database that cannot be opened or read. Boxes are queued before the
 * call in the order of the master's rows, and where a test looks at them by index, box 0 is the
 * start question. Small helpers read the stored accounts, preferences and files back.
 */
#include "V1Fixtures.h"

#include "base/ProgramFolder.h"
#include "maintenance/basConvertV1toV2.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basFileHandling.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserPreferences.h"

#include <QDir>
#include <QFile>

namespace {

using basConvertV1toV2::ConvertV1DatabasesToV2;

const QString Master = QString::fromLatin1(V1MasterFileName);
const QString MasterPassword = QString::fromLatin1(V1MasterPassword);

QStringList accountNames() {
    QStringList names;
    for (const UsernameLocationEntry& entry : GetUsernameLocationList())
        names.append(entry.USERNAME);
    return names;
}

// The stored preferences of an account, read through its database.
UserPreferences preferencesOf(const QString& name, const QString& password) {
    // Finds the database through the account's row and opens it with the given password, so a
    // wrong password shows up here too. It is closed again before returning, because the next call
    // opens another account's database.
    UserAccountRecord row;
    row.USERNAME = name;
    EXPECT_EQ(GetUserRow(row), RowDone);
    UserPreferences prefs;
    EXPECT_EQ(OpenUserDatabase(row.Main_File_Location, row.Main_File_Name, password, true), 0);
    EXPECT_EQ(LoadUserPreferences(prefs), 0);
    CloseUserDatabase();
    return prefs;
}

QStringList databaseFiles() {
    return QDir(toLocalPath(DefaultDatabaseFolder())).entryList({QStringLiteral("*.eud")}, QDir::Files);
}

TEST_F(ConversionTest, AFolderWithoutTheMasterFileIsRefusedBeforeAnythingOpens) {
    FakeV1Files files;
    user.answerNextBox(mb::OK, QStringLiteral("Cannot find the Version 1 Master Database in this Directory."));
    // Dropping the last character takes the closing separator off. The conversion puts a backslash
    // back on the caller's string, which is why it is given a variable and not a temporary.
    QString folder = toLocalPath(setFolder()).chopped(1);
    EXPECT_EQ(ConvertV1DatabasesToV2(folder), 1);
    EXPECT_TRUE(folder.endsWith(u'\\'));
    EXPECT_TRUE(files.opened.isEmpty());
}

TEST_F(ConversionTest, DecliningChangesNothing) {
    FakeV1Files files;
    files.add(Master, MasterPassword, {v1::usersTable({v1::userRow("ann", "pw", "ann.mdb", "f")})});
    // The question comes before the master file is opened, so after No the list of opened files is
    // still empty.
    user.answerNextBox(mb::No, QStringLiteral("About to Import"));
    QString folder = setFolder();
    EXPECT_EQ(ConvertV1DatabasesToV2(folder), 4);
    EXPECT_TRUE(files.opened.isEmpty());
    EXPECT_TRUE(accountNames().isEmpty());
}

TEST_F(ConversionTest, AnEmptyUsersTableIsAReadingProblem) {
    FakeV1Files files;
    // A users table without rows counts as a reading problem and gives 6, whereas one that holds
    // just the reserved row, as in the next test, has nothing to import and gives 0.
    files.add(Master, MasterPassword, {v1::usersTable({})});
    expectStart();
    user.answerNextBox(mb::OK, QStringLiteral("A problem occured whilst reading Version 1 Master Database."));
    QString folder = setFolder();
    EXPECT_EQ(ConvertV1DatabasesToV2(folder), 6);
}

TEST_F(ConversionTest, TheReservedRowIsNeverAnAccount) {
    FakeV1Files files;
    files.add(Master, MasterPassword,
              {v1::usersTable({v1::userRow(QString::fromLatin1(V1ReservedUsername), "x", "none.mdb", "x")})});
    // No box is queued between start and completion: the reserved row is passed over without a
    // message, although the fakes hold no none.mdb for it.
    expectStart();
    expectCompletion();
    QString folder = setFolder();
    EXPECT_EQ(ConvertV1DatabasesToV2(folder), 0);
    EXPECT_TRUE(accountNames().isEmpty());
}

TEST_F(ConversionTest, AMasterFileWithAnotherPasswordEndsTheConversion) {
    FakeV1Files files;
    // The file is there but its password is not MasterPassword, so the conversion fails on opening
    // it, before any row is read.
    files.add(Master, QStringLiteral("not the one"), {v1::usersTable({})});
    expectStart();
    user.answerNextBox(mb::OK, QStringLiteral("Problem opening Version 1 Master Database."));
    QString folder = setFolder();
    EXPECT_EQ(ConvertV1DatabasesToV2(folder), 6);
}

TEST_F(ConversionTest, SettingsBecomePreferencesWithTheirDefaultsAndStartUpLevels) {
    // A level maps to a pair of start-up settings. Level 1 gives windows 2 and size 2, level 2 the
    // same windows with size 4, level 3 windows 1 with size 2, level 4 windows 0 with size 4.
    // Null, 0 and 5 end up alike, at 0 and 2.
    const struct {
        QVariant level;
        qint16 windows;
        qint16 size;
    } levels[] = {{QVariant(), 0, 2}, {0, 0, 2}, {1, 2, 2}, {2, 2, 4}, {3, 1, 2}, {4, 0, 4}, {5, 0, 2}};
    FakeV1Files files;
    QList<jet3::Row> rows;
    for (int i = 0; i < int(std::size(levels)); ++i) {
        const QString name = QStringLiteral("user%1").arg(i);
        jet3::Row row = v1::userRow(name, QStringLiteral("pw") + name, name + QStringLiteral(".mdb"), "filepw");
        // Index 6 holds the start-up level. Indexes 3, 4, 7 and 16, set below for user2 alone,
        // become SAVE_PASSWORD, AUTOLOCKOUT, TIME_TO_LOCKOUT and AUTO_PWD_LENGTH; 30 and 12 differ
        // from the defaults 15 and 8, so a value that was ignored would be noticed.
        row[6] = levels[i].level;
        if (i == 2) { // settings given rather than Null
            row[3] = true;
            row[4] = false;
            row[7] = 30;
            row[16] = 12;
        }
        rows.append(row);
        files.add(name + QStringLiteral(".mdb"), QStringLiteral("filepw"), v1::userDatabase({}));
    }
    files.add(Master, MasterPassword, {v1::usersTable(rows)});
    expectStart();
    for (const jet3::Row& row : rows)
        user.answerNextBox(mb::OK, QStringLiteral("User >%1< from Version 1 Database successfully imported to current "
                                                  "Version 2 Database.")
                                       .arg(row[0].toString()));
    expectCompletion();
    QString folder = setFolder();
    ASSERT_EQ(ConvertV1DatabasesToV2(folder), 0);

    for (int i = 0; i < int(std::size(levels)); ++i) {
        const QString name = QStringLiteral("user%1").arg(i);
        // The users have passwords of their own, pwuser0 to pwuser6, so opening the databases also
        // shows that the passwords were not mixed up.
        const UserPreferences prefs = preferencesOf(name, QStringLiteral("pw") + name);
        EXPECT_EQ(prefs.WINDOWS_AT_STARTUP, levels[i].windows) << i;
        EXPECT_EQ(prefs.PWD_WINDOW_SIZE_AT_STARTUP, levels[i].size) << i;
        if (i == 2) {
            EXPECT_TRUE(prefs.SAVE_PASSWORD);
            EXPECT_FALSE(prefs.AUTOLOCKOUT);
            EXPECT_EQ(prefs.TIME_TO_LOCKOUT, 30);
            EXPECT_EQ(prefs.AUTO_PWD_LENGTH, 12);
            continue;
        }
        // Null settings (a Boolean is never Null in these files: it reads False).
        EXPECT_EQ(prefs.TIME_TO_LOCKOUT, 15) << i;
        EXPECT_EQ(prefs.AUTO_PWD_LENGTH, 8) << i;
        EXPECT_FALSE(prefs.AUTOLOCKOUT) << i;
        EXPECT_FALSE(prefs.AUTO_PWD_NUMERIC) << i;
    }
}

TEST_F(ConversionTest, ANameTakenHereIsNumberedAndTheRowTellsWhereItCameFrom) {
    // The capital letter matters: alice counts as taken although Alice is spelled differently, so
    // the clash is found without regard to case.
    createAccount(QStringLiteral("Alice"), QStringLiteral("mine"));
    FakeV1Files files;
    // Characters an account name cannot hold become hyphens, so bad|name? and bad*name# both turn
    // into bad-name-. The first gets that name; the second finds it taken and is numbered, -001
    // being appended after the closing hyphen to give bad-name--001. Three of the rows share
    // bad.mdb, so one source file can serve several users.
    files.add(
        Master, MasterPassword,
        {v1::usersTable(
            {v1::userRow("alice", "old-pw", "alice.mdb", "apw"), v1::userRow("bad|name?", "pw2", "bad.mdb", "bpw"),
             v1::userRow("bad*name#", "pw3", "bad.mdb", "bpw"), v1::userRow("nopass", QString(), "bad.mdb", "bpw")})});
    files.add(QStringLiteral("alice.mdb"), QStringLiteral("apw"), v1::userDatabase({}));
    files.add(QStringLiteral("bad.mdb"), QStringLiteral("bpw"), v1::userDatabase({}));
    const QString cleaned = QStringLiteral("\r\nBecause account names cannot hold some of the characters of this "
                                           "username, this user has now been renamed to\r\n>bad-name-<.");
    const QString taken = QStringLiteral("\r\nDue to this username already existing in the Version 2 Master "
                                         "Database, this user has now been renamed too\r\n>");
    const QString imported = QStringLiteral("< from Version 1 Database successfully imported to current Version 2 "
                                            "Database.");
    expectStart();
    user.answerNextBox(mb::OK, QStringLiteral("User >alice") + imported + taken + QStringLiteral("alice-001<."));
    user.answerNextBox(mb::OK, QStringLiteral("User >bad|name?") + imported + cleaned);
    user.answerNextBox(mb::OK, QStringLiteral("User >bad*name#") + imported + cleaned + taken +
                                   QStringLiteral("bad-name--001<."));
    user.answerNextBox(mb::OK, QStringLiteral("User >nopass") + imported +
                                   QStringLiteral("\r\nThis user had no password in Version 1: the account logs in "
                                                  "with an empty password."));
    expectCompletion();
    QString folder = setFolder();
    ASSERT_EQ(ConvertV1DatabasesToV2(folder), 0);
    EXPECT_EQ(accountNames(),
              QStringList({QStringLiteral("Alice"), QStringLiteral("alice-001"), QStringLiteral("bad-name-"),
                           QStringLiteral("bad-name--001"), QStringLiteral("nopass")}));
    // A notice may appear only where it applies: the first user with forbidden characters was not
    // numbered, and alice was numbered but not cleaned.
    EXPECT_FALSE(user.boxes()[2].prompt.contains(taken));
    EXPECT_FALSE(user.boxes()[1].prompt.contains(cleaned));

    UserAccountRecord row;
    row.USERNAME = QStringLiteral("alice-001");
    ASSERT_EQ(GetUserRow(row), RowDone);
    EXPECT_EQ(row.Real_Username, QStringLiteral("Original Username Before Import:alice"));
    EXPECT_EQ(row.Comments, QStringLiteral("Imported from V1 Database"));
    EXPECT_TRUE(row.Imported);
    EXPECT_GT(row.Date_Created_or_Imported, 0);
    EXPECT_EQ(preferencesOf(QStringLiteral("alice-001"), QStringLiteral("old-pw")).TIME_TO_LOCKOUT, 15);
}

TEST_F(ConversionTest, AnAccountWhoseFilesFailIsAbandonedAndTheOthersGoOn) {
    FakeV1Files files;
    // The first four rows fail in different ways. wrongpw stores a file password that does not
    // open its file; nofile names an absent file; escape gives a path instead of a plain file name
    // and is told as not located, although wrong.mdb itself is among the files; the fourth has no
    // user name.
    files.add(Master, MasterPassword,
              {v1::usersTable(
                  {v1::userRow("wrongpw", "pw", "wrong.mdb", "stored"), v1::userRow("nofile", "pw", "absent.mdb", "x"),
                   v1::userRow("escape", "pw", "..\\v1set\\wrong.mdb", "stored"),
                   v1::userRow(QString(), "pw", "good.mdb", "g"), v1::userRow("good", "pw", "good.mdb", "g")})});
    files.add(QStringLiteral("wrong.mdb"), QStringLiteral("the real one"), v1::userDatabase({}));
    files.add(QStringLiteral("good.mdb"), QStringLiteral("g"), v1::userDatabase({}));
    expectStart();
    user.answerNextBox(mb::OK, QStringLiteral("Error Opening Version 1 Database."));
    user.answerNextBox(mb::OK, QStringLiteral("Problem Importing User >wrongpw< from Version 1 Database."));
    user.answerNextBox(mb::OK, QStringLiteral("Error Locating Version 1 User Database for user >nofile<."));
    user.answerNextBox(mb::OK, QStringLiteral("Error Locating Version 1 User Database for user >escape<."));
    user.answerNextBox(mb::OK, QStringLiteral("The import of user >< will be abandoned."));
    user.answerNextBox(mb::OK, QStringLiteral("User >good< from Version 1 Database successfully imported"));
    expectCompletion();
    QString folder = setFolder();
    ASSERT_EQ(ConvertV1DatabasesToV2(folder), 0);
    EXPECT_EQ(accountNames(), QStringList({QStringLiteral("good")}));
    // Checked besides the account list, since a failed import could leave its new database file
    // behind without an account.
    EXPECT_EQ(databaseFiles(), QStringList({QStringLiteral("TVKV200good.eud")}));
}

TEST_F(ConversionTest, APasswordLongerThanTheLoginWindowTakesIsRefusedWithItsReason) {
    FakeV1Files files;
    // 256 characters is one more than the login window takes and 255 is exactly the limit, so the
    // two users stand on either side of it.
    files.add(Master, MasterPassword,
              {v1::usersTable({v1::userRow("long", QString(256, u'p'), "long.mdb", "l"),
                               v1::userRow("whole", QString(255, u'p'), "whole.mdb", "w")})});
    files.add(QStringLiteral("long.mdb"), QStringLiteral("l"), v1::userDatabase({}));
    files.add(QStringLiteral("whole.mdb"), QStringLiteral("w"), v1::userDatabase({}));
    expectStart();
    user.answerNextBox(mb::OK, QStringLiteral("The Version 1 password of user >long< is longer than the 255 characters "
                                              "the login window takes"));
    user.answerNextBox(mb::OK, QStringLiteral("User >whole< from Version 1 Database successfully imported"));
    expectCompletion();
    QString folder = setFolder();
    ASSERT_EQ(ConvertV1DatabasesToV2(folder), 0);
    EXPECT_TRUE(user.boxes()[1].prompt.contains(QStringLiteral("give the user a shorter password in Version 1")));
    EXPECT_TRUE(user.boxes()[2].prompt.contains(QStringLiteral("password is 255 characters long")));
    EXPECT_EQ(accountNames(), QStringList({QStringLiteral("whole")}));
    EXPECT_EQ(databaseFiles(), QStringList({QStringLiteral("TVKV200whole.eud")}));
}

TEST_F(ConversionTest, AnOverLongDateIsKeptAndTheClosingMessageNamesItsService) {
    FakeV1Files files;
    files.add(
        Master, MasterPassword,
        {v1::usersTable({v1::userRow("dora", "pw", "dora.mdb", "d"), v1::userRow("evan", "pw", "evan.mdb", "e")})});
    // The date text has 17 characters, too many for its new field. Dora's second service has no
    // date, so the closing message should name Bank and nothing else.
    files.add(QStringLiteral("dora.mdb"), QStringLiteral("d"),
              v1::userDatabase({{QStringLiteral("Bank"),
                                 QStringLiteral("https://bank.example"),
                                 {},
                                 {},
                                 {},
                                 QStringLiteral("12 September 2003")},
                                {QStringLiteral("Mail")}}));
    files.add(QStringLiteral("evan.mdb"), QStringLiteral("e"), v1::userDatabase({{QStringLiteral("Shop")}}));
    expectStart();
    user.answerNextBox(mb::OK, QStringLiteral("User >dora< from Version 1 Database successfully imported"));
    user.answerNextBox(mb::OK, QStringLiteral("User >evan< from Version 1 Database successfully imported"));
    expectCompletion();
    QString folder = setFolder();
    ASSERT_EQ(ConvertV1DatabasesToV2(folder), 0);
    EXPECT_EQ(accountNames(), QStringList({QStringLiteral("dora"), QStringLiteral("evan")}));
    // Matching the end of the message proves that nothing follows Bank: neither Mail nor a line
    // for evan.
    EXPECT_TRUE(user.boxes().last().prompt.endsWith(
        QStringLiteral("Some values did not fit their new fields. They were kept whole, with their captions, in the "
                       "comments of these records (the extra comments of a service):\r\nUser >dora<: service Bank")));
}

TEST_F(ConversionTest, AnAccountThatFailsPartWayLeavesNothingBehind) {
    FakeV1Files files;
    files.add(Master, MasterPassword, {v1::usersTable({v1::userRow("half", "pw", "half.mdb", "h")})});
    // The services convert; the identities table lacks a column the conversion reads.
    QList<jet3::Table> tables = v1::userDatabase({{QStringLiteral("First"), QStringLiteral("https://a.example")}},
                                                 {{1, QStringLiteral("Ann")}}, {{1, QStringLiteral("Bank")}}, {{1}});
    // Column and value are removed together so that the row still matches its table. The failure
    // then comes when the identities are read, after the services have been converted, so there is
    // something to undo.
    tables[1].columns.removeAt(2);
    tables[1].rows[0].removeAt(2);
    files.add(QStringLiteral("half.mdb"), QStringLiteral("h"), tables);
    expectStart();
    user.answerNextBox(mb::OK, QStringLiteral("while updating ISPs 45245!"));
    user.answerNextBox(mb::OK, QStringLiteral("Problem Importing User >half<"));
    expectCompletion();
    QString folder = setFolder();
    ASSERT_EQ(ConvertV1DatabasesToV2(folder), 0);
    EXPECT_TRUE(accountNames().isEmpty());
    EXPECT_TRUE(databaseFiles().isEmpty());
    // The database being filled must be closed too, not just removed from the disk and from the
    // account list.
    EXPECT_FALSE(gUserDB);
}

} // namespace
