/*
 * Runs CreateNewUserAccount against the fixture's master database and checks what it leaves
 * behind: the database file, the Users row, the caller's location and file name, and the message
 * boxes. A success must give a file and a row that agree; a refusal or failure must leave the
 * folder and the Users table as they were. The password is followed through its two uses: hashed
 * twice it opens the file, hashed once it unwraps the data key kept in the Header table. Expected
 * boxes have to be queued before the call that shows them.
 */
#include "StorageFixtures.h"
#include "base/DayCount.h"
#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

const QString kSubFolder = "\\databasesV2\\";

QString hashOf(const QString& text) {
    return OneWayHash(text, OWH_MD5_PRINTABLE);
}

// The file password is the hash of the hash, passed through Sanitize. It therefore differs from
// the single hash, which FollowsTheKeyChain uses to unwrap the data key.
QString databasePasswordFor(const QString& password) {
    return Sanitize(hashOf(hashOf(password)));
}

class AccountCreation : public MasterDBTest {
protected:
    // The files of the database folder, without the engine's journal of the open master database.
    QStringList databaseFiles() const {
        QStringList files = QDir(folder.file("databasesV2")).entryList(QDir::Files, QDir::Name);
        files.removeIf([](const QString& name) { return name.endsWith("-journal"); });
        return files;
    }
    // Every file under the program folder, relative to it.
    QStringList allFiles() const {
        QStringList files;
        QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder.path()).relativeFilePath(it.next()));
        // QDirIterator promises no order, and the tests compare a list taken before with one taken
        // after, so both have to be sorted.
        files.sort();
        return files;
    }
};

TEST_F(AccountCreation, CreatesTheDatabaseAndTheAccountRow) {
    user.answerNextBox(mb::OK, "New User account Created! Now log in with this new empty account.");
    // Taken before the call, so that the stored creation date can be bounded from both sides.
    const double before = toDayCount(QDateTime::currentDateTime());
    QString location;
    QString fileName;
    ASSERT_EQ(CreateNewUserAccount("bob", "secret", location, fileName, false, kSubFolder), AccountCreated);
    EXPECT_EQ(user.boxes().last().style, mb::Information);
    EXPECT_EQ(location, ".\\.\\"); // the account folder is the master database's own
    EXPECT_EQ(fileName, "TVKV200bob.eud");
    EXPECT_THAT(databaseFiles(), ElementsAre("TVKV200bob.eud", "TVKV2MasterDB.emd"));

    UserAccountRecord row;
    // Asks for "BOB" and gets "bob" back: the lookup ignores case, and GetUserRow overwrites the
    // record with the spelling that is stored.
    row.USERNAME = "BOB";
    ASSERT_EQ(GetUserRow(row), RowDone);
    EXPECT_EQ(row.USERNAME, "bob");
    EXPECT_EQ(row.Main_File_Location, ".\\.\\");
    EXPECT_EQ(row.Main_File_Name, "TVKV200bob.eud");
    // Allows one second, 1/86400 of a day, below the starting time, so a creation time cut to
    // whole seconds still passes.
    EXPECT_GE(row.Date_Created_or_Imported, before - 1.0 / 86400);
    EXPECT_LE(row.Date_Created_or_Imported, toDayCount(QDateTime::currentDateTime()));
    EXPECT_EQ(row.Date_Last_Opened, 0);
    EXPECT_FALSE(row.Imported);
    EXPECT_EQ(row.Raw_Password, "");
    EXPECT_FALSE(row.Password_On_Startup);
    // The list gives the location resolved: the first ".\" of the stored ".\.\" is replaced by the
    // default database folder, and the second stays at the end.
    EXPECT_EQ(GetUsernameLocationList().first().Main_File_Location, toLocalPath(DefaultDatabaseFolder()) + ".\\");
}

TEST_F(AccountCreation, FollowsTheKeyChain) {
    QString location;
    QString fileName;
    ASSERT_EQ(CreateNewUserAccount("alice", "pa55word", location, fileName, true, kSubFolder), AccountCreated);
    EXPECT_TRUE(user.boxes().isEmpty()) << "silent creation shows nothing";
    EXPECT_TRUE(std::all_of(gBlowfishKeySchedule.begin(), gBlowfishKeySchedule.end(), [](quint32 w) { return !w; }))
        << "no key is left active";

    const QString path = toLocalPath(ResolveUserDBLocation(location) + fileName);
    // ADD_FAILURE records a failure without throwing, so the handler sees only what openForTest
    // throws. Checking the number makes sure the file was refused for its password and not, for
    // example, because the path was wrong.
    try {
        openForTest(path, databasePasswordFor("another"));
        ADD_FAILURE() << "another password opened the account's database";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), jet::err::NotValidPassword);
    }
    auto db = openForTest(path, databasePasswordFor("pa55word"));
    EXPECT_EQ(firstRowValue(*db, "Header", "Username").toText(), "alice");
    EXPECT_EQ(firstRowValue(*db, "Header", "Version").toText(), "200A");
    const QString wrapped = firstRowValue(*db, "Header", "Actual_Pwd").toText();
    EXPECT_EQ(wrapped.size(), 16);

    // The active key is global state: it is set from the single hash, used for one decryption and
    // cleared at once, so that it does not stay active after the test.
    SetEncryptionKey(ENC_BLOWFISH, hashOf("pa55word"));
    const QString dataKey = DecryptString(wrapped, ENC_BLOWFISH);
    ClearEncryptionKey(ENC_BLOWFISH);
    EXPECT_EQ(dataKey.size(), 16);
    // Each character must lie between blank and tilde. Unwrapping with a wrong key would hardly
    // give sixteen printable characters, so this also shows that the single hash is the right key.
    EXPECT_TRUE(std::all_of(dataKey.begin(), dataKey.end(), [](QChar c) { return c >= u' ' && c <= u'~'; }));
    EXPECT_NE(dataKey, wrapped);
}

TEST_F(AccountCreation, ATakenNameGivesCode8AndChangesNothing) {
    QString location;
    QString fileName;
    ASSERT_EQ(CreateNewUserAccount("bob", "secret", location, fileName, true, kSubFolder), AccountCreated);
    // Keeps the bytes of the first account's file, to prove below that the refused attempts did
    // not write to it.
    const QByteArray first = readFile(folder.file("databasesV2/TVKV200bob.eud"));
    QString location2 = "untouched";
    QString fileName2 = "untouched";
    // Neither call is silent, yet no box is queued: a taken name is told through the return code.
    // The second call shows that names differing only in case count as the same account.
    EXPECT_EQ(CreateNewUserAccount("bob", "other", location2, fileName2, false, kSubFolder), AccountNameTaken);
    EXPECT_EQ(CreateNewUserAccount("BOB", "other", location2, fileName2, false, kSubFolder), AccountNameTaken);
    EXPECT_EQ(location2, "untouched");
    EXPECT_EQ(fileName2, "untouched");
    EXPECT_EQ(GetUsersRecordCount(), 1);
    EXPECT_THAT(databaseFiles(), ElementsAre("TVKV200bob.eud", "TVKV2MasterDB.emd"));
    EXPECT_EQ(readFile(folder.file("databasesV2/TVKV200bob.eud")), first);
    EXPECT_NO_THROW(openForTest(folder.file("databasesV2/TVKV200bob.eud"), databasePasswordFor("secret")));
}

TEST_F(AccountCreation, AStrayFileOfTheSameNameGetsANumberedSibling) {
    // The file exists but no Users row names it, so "bob" is still free as an account. Creation
    // must step round the file by adding "-001" before the extension, and store that name in the
    // row.
    writeFile(folder.file("databasesV2/TVKV200bob.eud"), "stray");
    QString location;
    QString fileName;
    ASSERT_EQ(CreateNewUserAccount("bob", "secret", location, fileName, true, kSubFolder), AccountCreated);
    EXPECT_EQ(fileName, "TVKV200bob-001.eud");
    EXPECT_EQ(readFile(folder.file("databasesV2/TVKV200bob.eud")), "stray");
    UserAccountRecord row;
    row.USERNAME = "bob";
    ASSERT_EQ(GetUserRow(row), RowDone);
    EXPECT_EQ(row.Main_File_Name, "TVKV200bob-001.eud");
    EXPECT_NO_THROW(openForTest(folder.file("databasesV2/TVKV200bob-001.eud"), databasePasswordFor("secret")));
}

TEST_F(AccountCreation, NamesThatCannotBeFileNamesAreRefusedBeforeAnythingIsMade) {
    const QStringList before = allFiles();
    // Each name but the last holds a character or a dot sequence that is refused. The empty name
    // gets a message of its own, hence the two expected texts below.
    for (const QString name : {"o'brien", "../evil", "a/b", "x\\y", "tab\there", "#1", "[x]", "why?", ""}) {
        // A box is expected although the call asks for silent creation: a refused name is reported
        // all the same.
        user.answerNextBox(mb::OK, name.isEmpty() ? "valid username" : "may not contain");
        QString location;
        QString fileName;
        EXPECT_EQ(CreateNewUserAccount(name, "secret", location, fileName, true, kSubFolder), AccountFailed)
            << name.toStdString();
        EXPECT_EQ(user.boxes().last().style, mb::Exclamation);
    }
    EXPECT_EQ(GetUsersRecordCount(), 0);
    // Compares the whole program folder with its subfolders, because a name with a path separator
    // could otherwise put a file outside databasesV2 unnoticed.
    EXPECT_EQ(allFiles(), before);
}

TEST_F(AccountCreation, AFailedDatabaseLeavesNoFileAndNoRow) {
    const QStringList before = allFiles();
    // Two boxes in this order: the step that builds the Header table reports first, then the
    // account creation that called it.
    user.answerNextBox(mb::OK, "Error Creating Header table!");
    user.answerNextBox(mb::OK, "Error Creating New User account!");
    QString location = "untouched";
    QString fileName = "untouched";
    // Longer than the Header's Username column: its table cannot be written.
    EXPECT_EQ(CreateNewUserAccount(QString(41, 'n'), "secret", location, fileName, false, kSubFolder), AccountFailed);
    EXPECT_TRUE(user.boxes().last().prompt.contains("Internal Error No: 10000"));
    EXPECT_EQ(location, "untouched");
    EXPECT_EQ(GetUsersRecordCount(), 0);
    EXPECT_EQ(allFiles(), before);
}

TEST_F(AccountCreation, AFailedRowLeavesNoDatabaseBehind) {
    const QStringList before = allFiles();
    // Without the global Users recordset both the check for an existing name and the insert of the
    // row fail, which gives the first two boxes; the third reports the creation as a whole. A
    // database file made on the way must be gone again.
    gRsUsers.reset();
    user.answerNextBox(mb::OK, "Error Checking if Users Exisits!");
    user.answerNextBox(mb::OK, "Error Inserting User Row!");
    user.answerNextBox(mb::OK, "Error Creating New User account!");
    QString location;
    QString fileName;
    EXPECT_EQ(CreateNewUserAccount("bob", "secret", location, fileName, false, kSubFolder), AccountFailed);
    EXPECT_EQ(allFiles(), before);
}

} // namespace
