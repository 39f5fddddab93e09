/*
 * Exports master databases built in a test folder and checks both the copy on disk and the master
 * that stays open. A test creates its accounts, queues an answer for each message box it expects,
 * in order of appearance, and then calls exportTo. The copy is read straight from its file by
 * copiedRows, or made the current master, which takes a restart before its accounts can be read
 * through the program. Accounts whose files are out of reach stay in the live master but are left
 * out of the copy.
 */
#include "MaintenanceFixture.h"

#include "base/ProgramFolder.h"
#include "maintenance/ExportMasterDatabase.h"
#include "maintenance/OpenMasterDB.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QFile>
#include <utility>

namespace {

// One expected message box: the button to press and a piece of the text it must show.
struct Step {
    int answer;
    const char* expectedText;
};

// The rows of the copied master database at folder as "name|location|file", in table order.
QStringList copiedRows(const QString& localFolder) {
    // Opens the exported file by its own path and password, apart from gMasterDB, so the rows seen
    // are those on disk and the live master is not disturbed.
    auto db = jet::Database::Open(localFolder + QStringLiteral("/") + MasterDBFileName, true, true,
                                  QStringLiteral(";PWD=") + MasterDBPassword);
    auto rs = db->OpenRecordset(QStringLiteral("Users"), jet::RecordsetType::Snapshot);
    QStringList rows;
    for (; !rs->IsEOF(); rs->MoveNext())
        rows.append(rs->Field(QStringLiteral("Username")).toText() + u'|' +
                    rs->Field(QStringLiteral("Main_File_Location")).toText() + u'|' +
                    rs->Field(QStringLiteral("Main_File_Name")).toText());
    return rows;
}

class ExportTest : public MaintenanceTest {
protected:
    // Hands the export changeable copies of both strings, so nothing it does to them reaches the
    // caller.
    qint16 exportTo(const QString& localDestination, const QString& name) {
        QString destination = localDestination;
        QString folderName = name;
        return ExportMasterDatabase(destination, folderName);
    }
};

} // namespace

// The three reachable accounts cover the default folder, a folder below it and an absolute path; a
// fourth has no reachable file.
TEST_F(ExportTest, CopiesEveryReachableAccountFromEachKindOfLocationAndPointsTheCopyAtItsOwnFolder) {
    const TestAccount same{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    const TestAccount sub{
        QStringLiteral("bob"), QStringLiteral("Bob-pw22"), {QStringLiteral("mail"), QStringLiteral("shop")}};
    const TestAccount absolute{QStringLiteral("carol"), QStringLiteral("Carol-pw3"), {QStringLiteral("forum")}};
    createAccount(same);
    createAccount(sub, QStringLiteral("\\databasesV2\\sub\\"));
    createAccount(absolute, QStringLiteral("\\elsewhere\\"));
    // The account is created under a relative location first, so that its file exists, and its row
    // is then changed to the absolute path of the same folder. A result of -1 means the row was
    // updated.
    ASSERT_EQ(SetUserDBLocation(absolute.name, local(QStringLiteral("elsewhere")), QStringLiteral("TVKV200carol.eud")),
              -1);
    addUnreachableAccount(QStringLiteral("dave"));
    makeFolder(local(QStringLiteral("backups")));

    // A single unreachable account brings one box that already names it, with no paging.
    user.answerNextBox(mb::Yes, QStringLiteral("dave"));
    EXPECT_EQ(exportTo(local(QStringLiteral("backups")), QStringLiteral("set1")), ExportDone);

    const QString exported = local(QStringLiteral("backups/set1"));
    EXPECT_EQ(entriesOf(exported), QStringList({QStringLiteral("TVKV2MasterDB.emd"), QStringLiteral("databasesV2")}));
    EXPECT_EQ(entriesOf(exported + QStringLiteral("/databasesV2")),
              QStringList({QStringLiteral("TVKV200alice.eud"), QStringLiteral("TVKV200bob.eud"),
                           QStringLiteral("TVKV200carol.eud")}));
    // The export's folders are open to their owner only, and so are the database files in them.
    EXPECT_EQ(permissionsOf(exported), 0700);
    EXPECT_EQ(permissionsOf(exported + QStringLiteral("/databasesV2")), 0700);
    EXPECT_EQ(permissionsOf(exported + QStringLiteral("/databasesV2/TVKV200bob.eud")), 0600);
    // Whatever location an account had, its copied row points at the databasesV2 folder beside the
    // copied master, in relative form, so the row does not depend on where the export lies. The
    // unreachable account has no row.
    EXPECT_EQ(copiedRows(exported), QStringList({QStringLiteral("alice|.\\databasesV2\\|TVKV200alice.eud"),
                                                 QStringLiteral("bob|.\\databasesV2\\|TVKV200bob.eud"),
                                                 QStringLiteral("carol|.\\databasesV2\\|TVKV200carol.eud")}));
    ASSERT_TRUE(gMasterDB);
    // Leaving an account out of the copy must not remove it from the live master.
    EXPECT_TRUE(hasAccount(QStringLiteral("dave")));
    expectAccountsRead({same, sub, absolute});

    // The export is a master database of its own.
    QString chosen = exported + QStringLiteral("/TVKV2MasterDB.emd");
    // The new location takes effect at the next start, hence the restart before the path and the
    // accounts are checked.
    ASSERT_EQ(SetMasterDBLocation(LocMasterDB, chosen, QString(), true), 0);
    restart();
    EXPECT_EQ(OpenMasterDBPath(), exported + QStringLiteral("/TVKV2MasterDB.emd"));
    expectAccountsRead({same, sub, absolute});
}

TEST_F(ExportTest, AccountsWhoseFilesShareANameGetCopiesOfTheirOwn) {
    const TestAccount first{QStringLiteral("erin"), QStringLiteral("Erin-pw1"), {QStringLiteral("one")}};
    const TestAccount second{QStringLiteral("frank"), QStringLiteral("Frank-pw2"), {QStringLiteral("two")}};
    createAccount(first, QStringLiteral("\\a\\"));
    createAccount(second, QStringLiteral("\\b\\"));
    // frank's file carries erin's file name in its own folder.
    ASSERT_TRUE(QFile::rename(local(QStringLiteral("b/TVKV200frank.eud")), local(QStringLiteral("b/TVKV200erin.eud"))));
    // The row has to follow the renamed file, or frank would count as unreachable. His folder
    // stays the same; only the file name changes.
    ASSERT_EQ(SetUserDBLocation(second.name, storedLocationOf(second.name), QStringLiteral("TVKV200erin.eud")), -1);
    makeFolder(local(QStringLiteral("out")));

    EXPECT_EQ(exportTo(local(QStringLiteral("out")), QStringLiteral("x")), ExportDone);

    // All files land in one folder, so the second TVKV200erin.eud is copied as TVKV200erin-001.eud
    // and frank's row carries the new name.
    EXPECT_EQ(copiedRows(local(QStringLiteral("out/x"))),
              QStringList({QStringLiteral("erin|.\\databasesV2\\|TVKV200erin.eud"),
                           QStringLiteral("frank|.\\databasesV2\\|TVKV200erin-001.eud")}));
    QString chosen = local(QStringLiteral("out/x/TVKV2MasterDB.emd"));
    ASSERT_EQ(SetMasterDBLocation(LocMasterDB, chosen, QString(), true), 0);
    restart();
    // The two accounts differ in password and entries, so a copy that overwrote or swapped the
    // files would show up here.
    expectAccountsRead({first, second});
}

// Accounts whose files cannot be reached are listed, ten names a page, and left out of the copy.
TEST_F(ExportTest, UnreachableAccountsAreListedInPagesAndLeftOut) {
    struct Case {
        int unreachable;
        QList<Step> steps;
    };
    // Up to ten names fit into one box. Above that come a warning with the total, full pages of
    // ten answered with Yes, a closing page answered with OK and a last question. For 25 the pages
    // hold 10, 10 and 5; for 20 they hold 10, 10 and 0, as the closing page appears even when no
    // name is left.
    const QList<Case> cases = {
        {10, {{mb::Yes, "The effected Usernames are as follows:\r\nlost01\r\n"}}},
        {11,
         {{mb::Yes, "Warning: There are  11 User Databases that cannot be accessed"},
          {mb::Yes, "The following usernames are 10 of 11 usernames"},
          {mb::OK, "are 1 of 11 usernames from the Master Database whose User Database cannot be accessed,\r\n\r\n"
                   "lost11\r\n\r\nPress OK to continue?"},
          {mb::Yes, "Do you still wish to continue with Export?"}}},
        {20,
         {{mb::Yes, "There are  20 User"},
          {mb::Yes, "are 10 of 20"},
          {mb::Yes, "lost20\r\n\r\nDo you wish to see the next 10?"},
          {mb::OK, "are 0 of 20"},
          {mb::Yes, "will not be included"}}},
        {25,
         {{mb::Yes, "There are  25 User"},
          {mb::Yes, "are 10 of 25"},
          {mb::Yes, "are 10 of 25"},
          {mb::OK, "are 5 of 25"},
          {mb::Yes, "will not be included"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unreachable);
        QStringList names;
        for (int i = 1; i <= c.unreachable; ++i) {
            // Numbers are padded to two digits, matching the lost01 and lost11 in the expected
            // texts.
            names.append(QStringLiteral("lost%1").arg(i, 2, 10, QChar(u'0')));
            addUnreachableAccount(names.last());
        }
        makeFolder(local(QStringLiteral("out")));
        // Each case exports into a folder of its own, since an existing one is refused.
        const QString name = QStringLiteral("x%1").arg(c.unreachable);
        // The list of boxes grows over all cases, so only the difference tells how many this
        // export showed.
        const qsizetype before = user.boxes().size();
        for (const Step& step : c.steps)
            user.answerNextBox(step.answer, QString::fromUtf8(step.expectedText));

        EXPECT_EQ(exportTo(local(QStringLiteral("out")), name), ExportDone);

        EXPECT_EQ(user.boxes().size() - before, c.steps.size());
        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_TRUE(copiedRows(local(QStringLiteral("out/") + name)).isEmpty());
        // Every unreachable account is still in the live master after the export.
        EXPECT_EQ(GetUsersRecordCount(), c.unreachable);
        // The rows are removed so that the next case starts from an empty table and its count is
        // exact.
        for (const QString& lost : names)
            RemoveUserRow(lost);
    }
}

TEST_F(ExportTest, DecliningOrFailingLeavesTheLiveMasterOpen) {
    const TestAccount alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    createAccount(alice);
    for (int i = 1; i <= 11; ++i)
        addUnreachableAccount(QStringLiteral("lost%1").arg(i));
    const QString live = OpenMasterDBPath();
    makeFolder(local(QStringLiteral("out/taken")));

    // Cancel at the first warning ends the export before its folder is created.
    user.answerNextBox(mb::Cancel, QStringLiteral("There are  11"));
    user.answerNextBox(mb::OK, QStringLiteral("Export Aborted!"));
    EXPECT_EQ(exportTo(local(QStringLiteral("out")), QStringLiteral("x")), ExportFailed);
    EXPECT_EQ(OpenMasterDBPath(), live);
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("out/x"))));

    // A folder that exists already is not written into.
    user.answerNextBox(mb::No, QStringLiteral("There are  11"));
    user.answerNextBox(mb::Yes, QStringLiteral("Do you still wish to continue"));
    user.answerNextBox(mb::OK, QStringLiteral("Error Exporting Master DB. Export Aborted\r\nInternal Error No: 58"));
    user.answerNextBox(mb::OK, QStringLiteral("Errored at: 2"));
    EXPECT_EQ(exportTo(local(QStringLiteral("out")), QStringLiteral("taken")), ExportFailed);
    EXPECT_EQ(OpenMasterDBPath(), live);
    EXPECT_TRUE(entriesOf(local(QStringLiteral("out/taken"))).isEmpty());

    // A missing destination has its own return code, and no answer is queued because no box is
    // expected.
    EXPECT_EQ(exportTo(local(QStringLiteral("missing")), QStringLiteral("x")), ExportNoDestination);
    EXPECT_EQ(OpenMasterDBPath(), live);
    expectAccountsRead({alice});
}

TEST_F(ExportTest, AnEmptyMasterDatabaseIsExportedOnlyWhenTheUserAgrees) {
    makeFolder(local(QStringLiteral("out")));
    // Declining gives a return code different from a failure and leaves no folder behind.
    user.answerNextBox(mb::No, QStringLiteral("This Master Database is Empty!"));
    EXPECT_EQ(exportTo(local(QStringLiteral("out")), QStringLiteral("x")), ExportEmptyDeclined);
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("out/x"))));

    user.answerNextBox(mb::Yes, QStringLiteral("This Master Database is Empty!"));
    EXPECT_EQ(exportTo(local(QStringLiteral("out")), QStringLiteral("x")), ExportDone);
    // An agreed export of an empty master has the usual layout, with databasesV2 present but
    // empty.
    EXPECT_EQ(entriesOf(local(QStringLiteral("out/x"))),
              QStringList({QStringLiteral("TVKV2MasterDB.emd"), QStringLiteral("databasesV2")}));
    EXPECT_TRUE(entriesOf(local(QStringLiteral("out/x/databasesV2"))).isEmpty());
    EXPECT_TRUE(gMasterDB);
}

// After another master database was chosen for the next start, the export still copies the one in use.
TEST_F(ExportTest, AfterAnUnappliedMasterChangeTheOpenMasterIsCopiedAndStaysOpen) {
    const TestAccount alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    createAccount(alice);
    makeFolder(local(QStringLiteral("other")));
    ASSERT_TRUE(CreateMasterDatabase(local(QStringLiteral("other/")), MasterDBFileName, MasterDBPassword));
    QString next = local(QStringLiteral("other/TVKV2MasterDB.emd"));
    // There is no restart after this call, so the choice stays pending and the first master
    // remains in use.
    ASSERT_EQ(SetMasterDBLocation(LocMasterDB, next, QString(), true), 0);
    const QString live = OpenMasterDBPath();
    makeFolder(local(QStringLiteral("out")));

    EXPECT_EQ(exportTo(local(QStringLiteral("out")), QStringLiteral("x")), ExportDone);

    EXPECT_EQ(OpenMasterDBPath(), live);
    // The other master has no accounts, so alice's row shows that the copy came from the open one.
    EXPECT_EQ(copiedRows(local(QStringLiteral("out/x"))),
              QStringList({QStringLiteral("alice|.\\databasesV2\\|TVKV200alice.eud")}));
    EXPECT_EQ(entriesOf(local(QStringLiteral("out/x/databasesV2"))), QStringList({QStringLiteral("TVKV200alice.eud")}));
}
