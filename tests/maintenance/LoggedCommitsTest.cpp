/*
 * Puts more services into an account's database so that the commits still sit in the log, then
 * backs up, exports and moves the database through the real dialogs and counts what arrived. The
 * log is left once by a killed process and once by the session still open. The helpers queue the
 * scripted user's answers and then click. expectCopiesHoldEveryService looks at the places they
 * write to, so backUp, exportMaster and exportAlice must all have run before it.
 */
#include "MaintenanceFixture.h"
#include "NextStart.h"

#include "maintenance/frmExportMasterDB.h"
#include "maintenance/frmExportUserDB.h"
#include "maintenance/frmManageBackups.h"
#include "maintenance/frmMoveUserDB.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/UserDatabaseSession.h"

#include <QFileInfo>
#include <QTest>

// A user database keeps its commits in a write-ahead log beside its file while it is open, and a process
// killed meanwhile leaves them there. Every copy and move of the file holds them all the same.

namespace {

class LoggedCommitsTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAccount(Alice);
        makeFolder(local(QStringLiteral("backups")));
        makeFolder(local(QStringLiteral("exports")));
        makeFolder(local(QStringLiteral("newhome")));
    }

    // The services in a copy of Alice's database, counted without her log-in; -1 when it does not open.
    int servicesIn(const QString& copy) const {
        try {
            // Opened with the database password made from the account password and not through a
            // login, so the session state stays untouched; the second test calls this while Alice
            // is logged in.
            auto db =
                jet::Database::Open(copy, true, false, QStringLiteral(";PWD=") + UserDatabasePassword(Alice.password));
            return db->OpenRecordset(QStringLiteral("SELECT count(*) FROM ISPDetails"), jet::RecordsetType::Snapshot)
                ->Field(0)
                .toLong();
        } catch (const RuntimeError&) {
            // A RuntimeError from the opening or from the query ends here. No count is -1, so the
            // comparison fails for that copy and the loop goes on to the next.
            return -1;
        }
    }

    // Looks for both kinds of log, the write-ahead one and the rollback journal, so a copy left in
    // either mode is noticed.
    static bool hasLog(const QString& file) {
        return QFileInfo::exists(file + QStringLiteral("-wal")) || QFileInfo::exists(file + QStringLiteral("-journal"));
    }

    // The answers are queued before the click because the whole backup, with its boxes, runs
    // inside mouseClick. The folder name makes the set land in backups/nightly.
    void backUp() {
        frmManageBackups window;
        window.show();
        window.txtNewBackupLocation->setText(local(QStringLiteral("backups")));
        window.txtBackupFolderName->setText(QStringLiteral("nightly"));
        user.answerNextBox(mb::Yes, QStringLiteral("Continue with this action?"));
        user.answerNextBox(mb::OK, QStringLiteral("Complete Databases backup completed."));
        QTest::mouseClick(window.cmdOneButtonBackupOpts, Qt::LeftButton);
    }

    void exportMaster() {
        frmExportMasterDB dialog;
        dialog.show();
        dialog.txtExportLocation->setText(local(QStringLiteral("exports")));
        dialog.txtExportNewFolderName->setText(QStringLiteral("whole"));
        user.answerNextBox(mb::OK, QStringLiteral("Export completed!"));
        QTest::mouseClick(dialog.cmdExport, Qt::LeftButton);
    }

    // With both boxes unticked the file lands directly in exports under its own name,
    // TVKV200alice.eud. chooseAccount brings the dialog up, so there is no show() here.
    void exportAlice() {
        frmExportUserDB dialog;
        chooseAccount(dialog, *dialog.cmbUsername, Alice.name);
        dialog.chkAutoSelectFilename->setChecked(false);
        dialog.chkCreateExportFolder->setChecked(false);
        dialog.txtExportLocation->setText(local(QStringLiteral("exports")));
        user.answerNextBox(mb::Yes, QStringLiteral("Do you wish to proceed?"));
        user.answerNextBox(mb::OK, QStringLiteral("Export Completed!"));
        QTest::mouseClick(dialog.cmdExport, Qt::LeftButton);
    }

    // Moves Alice's database into newhome; the answer the move ends with is expected.
    void moveAlice(const QString& lastMessage) {
        frmMoveUserDB dialog;
        chooseAccount(dialog, *dialog.cmbUsername, Alice.name);
        dialog.txtNewUserDBLocation->setText(local(QStringLiteral("newhome")));
        user.answerNextBox(mb::Yes, QStringLiteral("Are you sure?"));
        user.answerNextBox(mb::OK, lastMessage);
        QTest::mouseClick(dialog.cmdMove, Qt::LeftButton);
    }

    // Every copy holds every service Alice committed, and none has a log beside it.
    void expectCopiesHoldEveryService() {
        const QString copies[] = {
            local(QStringLiteral("backups/nightly/databasesV2/TVKV200alice.eud")),
            local(QStringLiteral("exports/whole/databasesV2/TVKV200alice.eud")),
            local(QStringLiteral("exports/TVKV200alice.eud")),
        };
        for (const QString& copy : copies) {
            EXPECT_EQ(servicesIn(copy), All.services.size()) << copy.toStdString();
            EXPECT_FALSE(hasLog(copy)) << copy.toStdString();
        }
    }

    const TestAccount Alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    const QStringList Added{QStringLiteral("mail"), QStringLiteral("shop"), QStringLiteral("forum")};
    // Built from Alice and Added, so it must stay declared after them: members are initialised in
    // declaration order. Its list is bank, mail, shop, forum, four in all, in the order they are
    // inserted.
    const TestAccount All{Alice.name, Alice.password, Alice.services + Added};
};

} // namespace

TEST_F(LoggedCommitsTest, CommitsAKilledSessionLeftInTheLogAreInEveryCopyAndMove) {
    const QString file = databaseFileOf(Alice.name);
    // Both handles are dropped here because the run that gets killed opens the master database for
    // itself.
    gRsUsers.reset();
    gMasterDB.reset();
    ASSERT_TRUE(runThenKilled([this] {
        reopenMasterDBAsAtStart();
        logInAndAddServices(Alice, Added);
    }));
    // QFileInfo gives size 0 for a missing file too, so this stops the test both when there is no
    // log and when it is empty; the copies would prove nothing then.
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0) << "the commits are not in a log";
    startAgain();
    EXPECT_FALSE(hasLog(file)) << "the start left the log beside the file";

    backUp();
    exportMaster();
    exportAlice();
    expectCopiesHoldEveryService();
    moveAlice(QStringLiteral("User Database Move Completed sucessfully."));
    EXPECT_EQ(databaseFileOf(Alice.name), local(QStringLiteral("newhome/TVKV200alice.eud")));
    // The variable still names the old place, so this finds the database or a log left behind
    // there.
    EXPECT_EQ(entriesOf(QFileInfo(file).absolutePath()).filter(QStringLiteral("alice")), QStringList());
    EXPECT_EQ(readServices(Alice.name, Alice.password), servicesOf(All));
}

TEST_F(LoggedCommitsTest, CommitsOfTheSessionOpenNowAreInEveryCopyAndItsFileIsNotMovedFromUnderIt) {
    const QString file = databaseFileOf(Alice.name);
    logInAndAddServices(Alice, Added);
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0) << "the commits are not in a log";

    backUp();
    exportMaster();
    exportAlice();
    expectCopiesHoldEveryService();
    // The session would go on writing to a file the move deletes.
    moveAlice(QStringLiteral("Log out before moving it."));
    logOut();
    EXPECT_EQ(databaseFileOf(Alice.name), file);
    EXPECT_FALSE(hasLog(file));
    EXPECT_EQ(entriesOf(local(QStringLiteral("newhome"))), QStringList());
    EXPECT_EQ(readServices(Alice.name, Alice.password), servicesOf(All));
}
