/*
 * Checks that the backup, export and move windows show folders as the desktop writes them, with
 * "~" for the home folder and forward slashes, and accept that form when typed. The fixture points
 * HOME at a temporary folder, so the tests can write below "~" and know what it stands for.
 * Expected paths are placed inside the box texts queued before each click, so a path in another
 * form fails the test.
 */
#include "MaintenanceFixture.h"

#include "maintenance/frmExportUserDB.h"
#include "maintenance/frmManageBackups.h"
#include "maintenance/frmMoveUserDB.h"
#include "platform/desktop/MsgBox.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A home folder of the test's own, so the desktop's "~" is somewhere the test may write.
class ShownPaths : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        ASSERT_TRUE(home.isValid());
        realHome = qgetenv("HOME");
        // The variable belongs to the whole process, so the earlier value is kept for TearDown to
        // put back; otherwise later tests would run with this test's home.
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
    // Stored with backslashes and the home folder in full, unlike the "~/DBV2Backup/" the window
    // shows.
    const QString stored = home.path() + QStringLiteral("\\DBV2Backup\\");
    // Set before the window is built, because the location box is already checked right after
    // construction.
    gGlobalPrefs.Default_Backup_UserDB_Location = stored;

    struct Run {
        QString typed; // null: the box left as the window shows it
        QString name;
        QString box;    // the location box afterwards
        QString folder; // the backup folder, as the boxes show it
        QString kept;   // the stored location afterwards
    };
    // Both runs use one window, so the second starts from what the first left. Merely showing the
    // location must not rewrite it: run one keeps the stored backslash form, while run two stores
    // "~/other" exactly as typed.
    const Run runs[] = {
        // The location left as shown keeps the form it is stored in.
        {QString(), QStringLiteral("set1"), QStringLiteral("~/DBV2Backup/"), QStringLiteral("~/DBV2Backup/set1"),
         stored},
        {QStringLiteral("~/other"), QStringLiteral("set2"), QStringLiteral("~/other"), QStringLiteral("~/other/set2"),
         QStringLiteral("~/other")},
    };
    frmManageBackups window;
    EXPECT_EQ(window.txtNewBackupLocation->text(), QStringLiteral("~/DBV2Backup/"));
    for (const Run& run : runs) {
        // Null means leave the box alone, which differs from typing an empty text.
        if (!run.typed.isNull())
            window.txtNewBackupLocation->setText(run.typed);
        window.txtBackupFolderName->setText(run.name);
        // The line breaks around the folder pin the path at its end, so a longer one would not
        // match.
        user.answerNextBox(mb::Yes, QStringLiteral("will now be copied to the folder:\r\n") + run.folder +
                                        QStringLiteral("/\r\n"));
        user.answerNextBox(mb::OK, QStringLiteral("Files backed up to:") + run.folder);
        window.cmdOneButtonBackupOpts->click();

        // mid(1) drops the "~": "~/DBV2Backup/set1" becomes "/DBV2Backup/set1", which is then put
        // after the real home path to look at the disk.
        EXPECT_EQ(entriesOf(home.path() + run.folder.mid(1) + QStringLiteral("/databasesV2")),
                  QStringList({QStringLiteral("TVKV200alice.eud")}));
        EXPECT_EQ(gGlobalPrefs.Default_Backup_UserDB_Location, run.kept);
        EXPECT_EQ(window.txtLastBackupLocation->text(), run.folder);
        EXPECT_EQ(window.txtNewBackupLocation->text(), run.box);
    }
}

// The folders the export window names in its messages, each as the desktop writes it.
TEST_F(ShownPaths, TheExportWindowNamesItsFoldersInTheDesktopsForm) {
    createAccount({QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}});
    // This account's database cannot be reached, which brings up the message that names the file's
    // location.
    addUnreachableAccount(QStringLiteral("ghost"));
    makeFolder(home.filePath(QStringLiteral("exports")));
    struct Case {
        QString account;
        QString location;
        QString message;
        int answer;
    };
    // Each case stops before an export: a missing folder, a No to the question, and an unreachable
    // database. The second also shows the folder being composed, "~/exports" and
    // "TVKUDExport-alice" giving "~/exports/TVKUDExport-alice/".
    const Case cases[] = {
        {QStringLiteral("alice"), QStringLiteral("~/nowhere"),
         QStringLiteral("selected,\r\n\r\n~/nowhere/\r\n\r\nis invalid."), mb::OK},
        {QStringLiteral("alice"), QStringLiteral("~/exports"),
         QStringLiteral("folder,\r\n\r\n~/exports/TVKUDExport-alice/\r\n\r\nDo you wish"), mb::No},
        {QStringLiteral("ghost"), QStringLiteral("~/exports"),
         QStringLiteral("located at,\r\n\r\n") + QDir::cleanPath(databaseFileOf(QStringLiteral("ghost"))) +
             QStringLiteral("\r\n\r\nPlease check"),
         mb::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        frmExportUserDB dialog;
        dialog.cmbUsername->setEditText(c.account);
        // Switched off so that the folder name set next is the one used.
        dialog.chkAutoSelectFilename->setChecked(false);
        dialog.txtExportFolderFileName->setText(QStringLiteral("TVKUDExport-alice"));
        dialog.txtExportLocation->setText(c.location);
        user.answerNextBox(c.answer, c.message);

        QTest::mouseClick(dialog.cmdExport, Qt::LeftButton);

        EXPECT_TRUE(user.allAnswersUsed());
    }
    // No case may leave anything behind, not even an empty export folder.
    EXPECT_EQ(entriesOf(home.filePath(QStringLiteral("exports"))), QStringList());
}

// The move window shows the account's folder and names the new one as the desktop writes them, "." steps
// of a location kept relative to the master database resolved.
TEST_F(ShownPaths, TheMoveWindowShowsItsFoldersInTheDesktopsForm) {
    createAccount({QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}});
    // The path is cleaned before its folder is taken, so "." steps in the stored location do not
    // end up in the expected text.
    const QString databases = QFileInfo(QDir::cleanPath(databaseFileOf(QStringLiteral("alice")))).path();
    frmMoveUserDB dialog;
    chooseAccount(dialog, *dialog.cmbUsername, QStringLiteral("alice"));

    EXPECT_EQ(dialog.txtCurrentUserDBLocation->text(), databases + u'/');

    makeFolder(home.filePath(QStringLiteral("moved")));
    dialog.txtNewUserDBLocation->setText(QStringLiteral("~/moved/./"));
    // The new folder is typed as "~/moved/./" and must be named as "~/moved/". Answering No ends
    // the move at the question, which is all this test needs to read.
    user.answerNextBox(mb::No, QStringLiteral("to the following location:\r\n~/moved/\r\n"));
    QTest::mouseClick(dialog.cmdMove, Qt::LeftButton);
    EXPECT_TRUE(user.allAnswersUsed());
}

} // namespace
