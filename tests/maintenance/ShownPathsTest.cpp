#include "MaintenanceFixture.h"

#include "maintenance/frmManageBackups.h"
#include "platform/desktop/MsgBox.h"
#include "storage/modMasterDBDataAccess.h"

#include <QTemporaryDir>

namespace {

// A home folder of the test's own, so the desktop's "~" is somewhere the test may write.
class ShownPaths : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        ASSERT_TRUE(home.isValid());
        realHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
    }

    void TearDown() override {
        qputenv("HOME", realHome);
        MaintenanceTest::TearDown();
    }

    QTemporaryDir home;
    QByteArray realHome;
};

TEST_F(ShownPaths, BackupLocationsShowInTheDesktopsFormAndEitherFormIsTaken) {
    const TestAccount alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    createAccount(alice);
    makeFolder(home.filePath(QStringLiteral("DBV2Backup")));
    makeFolder(home.filePath(QStringLiteral("other")));
    const QString stored = home.path() + QStringLiteral("\\DBV2Backup\\");
    gGlobalPrefs.Default_Backup_UserDB_Location = stored;

    frmManageBackups window;
    EXPECT_EQ(window.txtNewBackupLocation->text(), QStringLiteral("~/DBV2Backup/"));
    window.txtBackupFolderName->setText(QStringLiteral("set1"));
    user.answerNextBox(mb::Yes, QStringLiteral("will now be copied to the folder:\r\n~/DBV2Backup/set1/\r\n"));
    user.answerNextBox(mb::OK, QStringLiteral("Files backed up to:~/DBV2Backup/set1"));
    window.cmdOneButtonBackupOpts_Click();

    EXPECT_EQ(entriesOf(home.filePath(QStringLiteral("DBV2Backup/set1/databasesV2"))),
              QStringList({QStringLiteral("TVKV200alice.eud")}));
    // The location left as shown keeps the form it is stored in.
    EXPECT_EQ(gGlobalPrefs.Default_Backup_UserDB_Location, stored);
    EXPECT_EQ(gGlobalPrefs.Complete_Backup_File_Location, stored + QStringLiteral("set1"));
    EXPECT_EQ(window.txtLastBackupLocation->text(), QStringLiteral("~/DBV2Backup/set1"));

    window.txtNewBackupLocation->setText(QStringLiteral("~/other"));
    window.txtBackupFolderName->setText(QStringLiteral("set2"));
    user.answerNextBox(mb::Yes, QStringLiteral("will now be copied to the folder:\r\n~/other/set2/\r\n"));
    user.answerNextBox(mb::OK, QStringLiteral("Files backed up to:~/other/set2"));
    window.cmdOneButtonBackupOpts_Click();

    EXPECT_EQ(entriesOf(home.filePath(QStringLiteral("other/set2/databasesV2"))),
              QStringList({QStringLiteral("TVKV200alice.eud")}));
    EXPECT_EQ(window.txtNewBackupLocation->text(), QStringLiteral("~/other"));
}

} // namespace
