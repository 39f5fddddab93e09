#include "MaintenanceFixture.h"

#include "base/ProgramFolder.h"
#include "maintenance/ExportMasterDatabase.h"
#include "maintenance/OpenMasterDB.h"
#include "maintenance/frmManageBackups.h"
#include "maintenance/frmMasterDBChoice.h"
#include "platform/desktop/MsgBox.h"
#include "shell/frmLogin.h"
#include "storage/basFileHandling.h"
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
        ASSERT_EQ(SetUserDBLocation(Bob.name, local(QStringLiteral("elsewhere")), QStringLiteral("TVKV200bob.eud")),
                  -1);
    }

    // The master database the data file names for the next start, as a local path.
    static QString recordedMaster() {
        QString master;
        QString localBackup;
        QString networkBackup;
        ReadDataFile(master, localBackup, networkBackup, true);
        return toLocalPath(master);
    }

    const TestAccount Alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    const TestAccount Bob{QStringLiteral("bob"), QStringLiteral("Bob-pw22"), {QStringLiteral("mail")}};
};

} // namespace

TEST_F(MasterChoiceTest, OnlyAnExistingMasterDatabaseIsRecorded) {
    makeFolder(local(QStringLiteral("folder")));
    writeFile(local(QStringLiteral("plain.emd")), "not a database");
    const QString recorded = recordedMaster();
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
        EXPECT_EQ(recordedMaster(), recorded);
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
    user.answerNextBox(mb::No, QStringLiteral("The file at,\r\n\r\n") + chosen +
                                   QStringLiteral("\r\n\r\nhas been set as the new Master Database."));
    dialog.cmdImport_Click();
    EXPECT_EQ(user.boxes().last().style, mb::YesNo + mb::Question + mb::DefaultButton2);
    EXPECT_FALSE(dialog.programCloseRequested());
    EXPECT_EQ(recordedMaster(), chosen);
    // The session goes on with the master database it opened, its locations worked out from there.
    EXPECT_EQ(OpenMasterDBPath(), live);
    EXPECT_EQ(toLocalPath(GetMasterDBLocation(LocMasterDB, PartWhole, false)), live);
    expectAccountsRead({Alice, Bob});

    restart();
    EXPECT_EQ(OpenMasterDBPath(), chosen);
    expectAccountsRead({Alice, Bob});
}

TEST_F(MasterChoiceTest, ChoosingTheMasterInUseAgainAndClosingEndsTheProgramLikeTheLoginWindowsClose) {
    frmLogin& login = LoginWindow();
    login.show();
    frmManageBackups window;
    const QString live = OpenMasterDBPath();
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
    settle();
    EXPECT_EQ(LoginWindowIfLoaded(), nullptr);
    EXPECT_EQ(recordedMaster(), live);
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
    EXPECT_EQ(permissionsOf(moved), 0600);
    EXPECT_EQ(OpenMasterDBPath(), moved);
    EXPECT_EQ(recordedMaster(), moved);
    EXPECT_EQ(storedLocationOf(Alice.name), QStringLiteral(".\\..\\..\\databasesV2\\"));
    EXPECT_EQ(storedLocationOf(Bob.name), bobLocation);
    expectAccountsRead({Alice, Bob});
    restart();
    EXPECT_EQ(OpenMasterDBPath(), moved);
    expectAccountsRead({Alice, Bob});
}

TEST_F(MasterChoiceTest, AMoveOfTheMasterDatabaseIsRefusedWhereItWouldLoseOrReplaceAFile) {
    makeFolder(local(QStringLiteral("occupied")));
    writeFile(local(QStringLiteral("occupied/TVKV2MasterDB.emd")), "another installation's master");
    const QString old = OpenMasterDBPath();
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
    user.answerNextBox(mb::No, QStringLiteral("Are you sure?"));
    dialog.cmdImport_Click();
    EXPECT_TRUE(entriesOf(local(QStringLiteral("declined"))).isEmpty());
    EXPECT_EQ(recordedMaster(), old);
    expectAccountsRead({Alice, Bob});
}
