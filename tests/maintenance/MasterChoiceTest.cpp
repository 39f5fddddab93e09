/*
 * Drives the dialogs that choose another master database or move the one in use, and checks the
 * open path, the recorded path and that the accounts still open. Choosing records a path for the
 * next start and leaves the session on its present database, while moving switches at once. Two
 * accounts cover both kinds of stored location: Alice's is relative to the master database's
 * folder, Bob's is absolute. restart() reopens from the record, which shows whether what was
 * written down is enough.
 */
#include "MaintenanceFixture.h"
#include "NextStart.h"

#include "base/ProgramFolder.h"
#include "maintenance/ExportMasterDatabase.h"
#include "maintenance/OpenMasterDB.h"
#include "maintenance/frmManageBackups.h"
#include "maintenance/frmMasterDBChoice.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "shell/frmLogin.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QApplication>
#include <QFile>

namespace {

class MasterChoiceTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAccount(Alice);
        createAccount(Bob, QStringLiteral("\\elsewhere\\"));
        // Replaces the relative location createAccount stored with an absolute one, which has to
        // survive a move of the master database unchanged.
        ASSERT_EQ(SetUserDBLocation(Bob.name, local(QStringLiteral("elsewhere")), QStringLiteral("TVKV200bob.eud")),
                  -1);
    }

    const TestAccount Alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    const TestAccount Bob{QStringLiteral("bob"), QStringLiteral("Bob-pw22"), {QStringLiteral("mail")}};
};

} // namespace

TEST_F(MasterChoiceTest, OnlyAnExistingMasterDatabaseIsRecorded) {
    makeFolder(local(QStringLiteral("folder")));
    writeFile(local(QStringLiteral("plain.emd")), "not a database");
    const QString recorded = recordedMasterDB();
    // From nothing entered to a real database of the wrong kind: the last case is Alice's own
    // database, a genuine one that is no master.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("You have not entered a File location.")},
        {local(QStringLiteral("none.emd")), QStringLiteral("No file at the entered location exists.")},
        {local(QStringLiteral("folder")), QStringLiteral("The chosen file is not a valid Master Database.")},
        {local(QStringLiteral("plain.emd")), QStringLiteral("The chosen file is not a valid Master Database.")},
        {databaseFileOf(Alice.name), QStringLiteral("The chosen file is not a valid Master Database.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        frmImportMasterDB dialog;
        dialog.txtImportLocation->setText(c.path);
        user.answerNextBox(mb::OK, c.message);
        dialog.cmdImport_Click();
        EXPECT_FALSE(dialog.programCloseRequested());
        EXPECT_EQ(recordedMasterDB(), recorded);
    }
}

// The backup's master database, chosen for the next start, opens every account with its records.
TEST_F(MasterChoiceTest, ABackupChosenAsMasterDatabaseOpensEveryAccountAtTheNextStart) {
    makeFolder(local(QStringLiteral("backups")));
    QString destination = local(QStringLiteral("backups"));
    QString name = QStringLiteral("set");
    ASSERT_EQ(ExportMasterDatabase(destination, name), ExportDone);
    const QString live = OpenMasterDBPath();
    const QString chosen = local(QStringLiteral("backups/set/TVKV2MasterDB.emd"));

    frmImportMasterDB dialog;
    EXPECT_EQ(dialog.txtCurrentMasterDB->text(), live);
    dialog.txtImportLocation->setText(chosen);
    // Answering No keeps the program running on the old master, the state the checks below depend
    // on.
    user.answerNextBox(mb::No, QStringLiteral("The file at,\r\n\r\n") + chosen +
                                   QStringLiteral("\r\n\r\nhas been set as the new Master Database."));
    dialog.cmdImport_Click();
    // No is the default button, so a stray Enter does not close the program.
    EXPECT_EQ(user.boxes().last().style, mb::YesNo + mb::Question + mb::DefaultButton2);
    EXPECT_FALSE(dialog.programCloseRequested());
    EXPECT_EQ(recordedMasterDB(), chosen);
    // The session goes on with the master database it opened, its locations worked out from there.
    EXPECT_EQ(OpenMasterDBPath(), live);
    EXPECT_EQ(toLocalPath(GetMasterDBLocation(LocMasterDB, PartWhole, false)), live);
    expectAccountsRead({Alice, Bob});

    // Until here the accounts were read through the live master; after the restart the rows come
    // from the backup's copy.
    restart();
    EXPECT_EQ(OpenMasterDBPath(), chosen);
    expectAccountsRead({Alice, Bob});
}

TEST_F(MasterChoiceTest, ChoosingTheMasterInUseAgainAndClosingEndsTheProgramLikeTheLoginWindowsClose) {
    frmLogin& login = LoginWindow();
    login.show();
    frmManageBackups window;
    const QString live = OpenMasterDBPath();
    // Registered before the click below, which stays inside the modal dialog until this has filled
    // it in and pressed import.
    whenModal([live] {
        auto* dialog = qobject_cast<frmImportMasterDB*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->txtImportLocation->setText(live);
        dialog->cmdImport_Click();
    });
    user.answerNextBox(mb::Yes, QStringLiteral("Do you want to close Tarvik now?"));
    window.show();
    window.cmdImportAllDBs_Click();
    EXPECT_FALSE(window.isVisible());
    // The login window is checked only after the queued events have run, whereas the backups
    // window is already hidden when the click returns.
    ShellTest::settle();
    EXPECT_EQ(LoginWindowIfLoaded(), nullptr);
    EXPECT_EQ(recordedMasterDB(), live);
}

// The master database moves at once; its accounts' relative locations follow, so every account still opens.
TEST_F(MasterChoiceTest, TheMasterDatabaseMovesToTheChosenFolder) {
    makeFolder(local(QStringLiteral("new/place")));
    const QString old = OpenMasterDBPath();
    const QString bobLocation = storedLocationOf(Bob.name);
    frmMoveMasterDB dialog;
    dialog.txtImportLocation->setText(local(QStringLiteral("new/place")));
    user.answerNextBox(mb::Yes, QStringLiteral("The Master Database will be moved from,"));
    user.answerNextBox(mb::OK, QStringLiteral("Master Database moved to:"));
    dialog.cmdImport_Click();

    const QString moved = local(QStringLiteral("new/place/TVKV2MasterDB.emd"));
    EXPECT_FALSE(QFile::exists(old));
    // Readable and writable by the owner alone, also at the new place.
    EXPECT_EQ(permissionsOf(moved), 0600);
    EXPECT_EQ(OpenMasterDBPath(), moved);
    EXPECT_EQ(recordedMasterDB(), moved);
    // The master went from databasesV2 to new/place, so the way back to Alice's file is two
    // folders up and down into databasesV2.
    EXPECT_EQ(storedLocationOf(Alice.name), QStringLiteral(".\\..\\..\\databasesV2\\"));
    EXPECT_EQ(storedLocationOf(Bob.name), bobLocation);
    expectAccountsRead({Alice, Bob});
    // The first reading used the master as the move left it open; this one shows that the recorded
    // path works too.
    restart();
    EXPECT_EQ(OpenMasterDBPath(), moved);
    expectAccountsRead({Alice, Bob});
}

TEST_F(MasterChoiceTest, AMoveOfTheMasterDatabaseIsRefusedWhereItWouldLoseOrReplaceAFile) {
    makeFolder(local(QStringLiteral("occupied")));
    writeFile(local(QStringLiteral("occupied/TVKV2MasterDB.emd")), "another installation's master");
    const QString old = OpenMasterDBPath();
    // The third folder is the present one spelled in a roundabout way, so the match has to be made
    // on the resolved path and not on the text.
    const struct {
        QString folder;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("You have not entered a folder to move the Master Database to.")},
        {local(QStringLiteral("missing")), QStringLiteral("does not exist")},
        {local(QStringLiteral("databasesV2/../databasesV2/")), QStringLiteral("already in this folder")},
        {local(QStringLiteral("occupied")), QStringLiteral("already exists in this folder")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        frmMoveMasterDB dialog;
        dialog.txtImportLocation->setText(c.folder);
        user.answerNextBox(mb::OK, c.message);
        dialog.cmdImport_Click();
        EXPECT_EQ(OpenMasterDBPath(), old);
    }
    EXPECT_EQ(readFile(local(QStringLiteral("occupied/TVKV2MasterDB.emd"))),
              QByteArray("another installation's master"));

    makeFolder(local(QStringLiteral("declined")));
    frmMoveMasterDB dialog;
    dialog.txtImportLocation->setText(local(QStringLiteral("declined")));
    // Nothing may be copied ahead of the answer: after No the folder is still empty and the record
    // unchanged.
    user.answerNextBox(mb::No, QStringLiteral("Are you sure?"));
    dialog.cmdImport_Click();
    EXPECT_TRUE(entriesOf(local(QStringLiteral("declined"))).isEmpty());
    EXPECT_EQ(recordedMasterDB(), old);
    expectAccountsRead({Alice, Bob});
}

// The old file is the only copy until the program has the moved one open.
TEST_F(MasterChoiceTest, AMovedMasterDatabaseThatDoesNotOpenIsGivenUpAndTheOldOneKept) {
    makeFolder(local(QStringLiteral("new/place")));
    const QString old = OpenMasterDBPath();
    const QString moved = local(QStringLiteral("new/place/TVKV2MasterDB.emd"));
    // Declared ahead of the hook that fills it by reference; while it holds the database open, the
    // program cannot open the moved file.
    std::unique_ptr<jet::Database> holder;
    // Another program takes the moved file as soon as the move has recorded it.
    onFileCall({"rename", "/TVKV2.ini", true}, [&holder, &moved] {
        holder =
            jet::Database::Open(moved, true, false, QStringLiteral(";PWD=") + QString::fromLatin1(MasterDBPassword));
    });
    frmMoveMasterDB dialog;
    dialog.txtImportLocation->setText(local(QStringLiteral("new/place")));
    user.answerNextBox(mb::Yes, QStringLiteral("The Master Database will be moved from,"));
    user.answerNextBox(mb::Yes, QStringLiteral("The Selected Master DB is already in use."));
    user.answerNextBox(mb::OK, QStringLiteral("You will now be prompted to select a Master Database to use."));
    // Picking the old file gives the program a master to go on with, so the move can be undone.
    user.answerNextFileDialog(old);
    user.answerNextBox(
        mb::OK, QStringLiteral("The Master Database could not be opened at its new place, so it stays where it was:"));
    dialog.cmdImport->click();
    // Unused answers would mean that a box or the file dialog never came up and the move took
    // another way.
    EXPECT_TRUE(user.allAnswersUsed());
    ASSERT_TRUE(holder) << "the move never recorded the moved file";
    holder.reset();

    EXPECT_EQ(OpenMasterDBPath(), old);
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_FALSE(QFile::exists(moved));
    EXPECT_EQ(recordedMasterDB(), old);
    expectAccountsRead({Alice, Bob});
    // The record has to name the old file again, or the next start would look for one that is
    // gone.
    restart();
    EXPECT_EQ(OpenMasterDBPath(), old);
}
