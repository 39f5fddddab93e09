#include "MaintenanceFixture.h"

#include "base/DayCount.h"
#include "maintenance/frmManageBackups.h"
#include "platform/desktop/MsgBox.h"
#include "storage/modMasterDBDataAccess.h"

#include <QRegularExpression>

namespace {

using BackupsWindowTest = MaintenanceTest;

const QRegularExpression StampedBackupName(QStringLiteral("^TVKBackup(\\d{6}-\\d{6})$"));

} // namespace

TEST_F(BackupsWindowTest, ANewMasterDatabaseShowsNoBackupAndSuggestsADatedFolder) {
    ASSERT_EQ(gGlobalPrefs.Last_Full_Backup_Date, 25569.0);
    gGlobalPrefs.Complete_Backup_File_Location.clear();
    gGlobalPrefs.Default_Backup_UserDB_Location.clear();
    frmManageBackups window;
    EXPECT_EQ(window.txtLastBackupDate->text(), QStringLiteral("None."));
    EXPECT_EQ(window.txtLastBackupLocation->text(), QStringLiteral("No known backup location."));
    EXPECT_EQ(window.txtNewBackupLocation->text(), QStringLiteral("Not Specified."));
    const auto match = StampedBackupName.match(window.txtBackupFolderName->text());
    ASSERT_TRUE(match.hasMatch()) << window.txtBackupFolderName->text().toStdString();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("ddMMyy-hhmmss"));
    ASSERT_TRUE(stamp.isValid());
    EXPECT_EQ(stamp.date().day(), QDate::currentDate().day());
}

// Typed with or without its separator at the end, the location gives one backup folder and one stored path.
TEST_F(BackupsWindowTest, ACompleteBackupRemembersWhereAndWhenItWasMade) {
    const TestAccount alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    createAccount(alice);
    makeFolder(local(QStringLiteral("backups")));
    const QString base = local(QStringLiteral("backups"));
    const QStringList typedLocations = {base, base + QStringLiteral("\\"), base + QStringLiteral("/")};
    int run = 0;
    for (const QString& typed : typedLocations) {
        SCOPED_TRACE(typed.toStdString());
        const QString name = QStringLiteral("set%1").arg(++run);
        frmManageBackups window;
        window.txtNewBackupLocation->setText(typed);
        window.txtBackupFolderName->setText(name);
        user.answerNextBox(mb::Yes, QStringLiteral("will now be copied to the folder:\r\n") + base +
                                        (typed.endsWith(u'/') ? QStringLiteral("/") : QStringLiteral("\\")) + name +
                                        QStringLiteral("\\\r\n"));
        user.answerNextBox(mb::OK, QStringLiteral("Complete Databases backup completed.\r\nFiles backed up to:"));
        window.cmdOneButtonBackupOpts_Click();

        EXPECT_EQ(entriesOf(base + u'/' + name + QStringLiteral("/databasesV2")),
                  QStringList({QStringLiteral("TVKV200alice.eud")}));
        const QString expectedLocation = (typed.endsWith(u'/') ? base + u'/' : base + u'\\') + name;
        EXPECT_EQ(gGlobalPrefs.Complete_Backup_File_Location, expectedLocation);
        EXPECT_EQ(gGlobalPrefs.Default_Backup_UserDB_Location, typed);
        EXPECT_NE(gGlobalPrefs.Last_Full_Backup_Date, 25569.0);
        EXPECT_EQ(window.txtLastBackupLocation->text(), expectedLocation);
        EXPECT_NE(window.txtLastBackupDate->text(), QStringLiteral("None."));
        EXPECT_EQ(window.txtNewBackupLocation->text(), typed);
    }
    // What the window showed is what the master database keeps.
    restart();
    EXPECT_EQ(gGlobalPrefs.Complete_Backup_File_Location, base + QStringLiteral("/set3"));
    expectAccountsRead({alice});
}

TEST_F(BackupsWindowTest, BackupFailuresAreReported) {
    struct Case {
        QString location;
        QString folderName;
        QStringList messages;
    };
    makeFolder(local(QStringLiteral("backups/taken")));
    const TestAccount alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    createAccount(alice);
    const QList<Case> cases = {
        {local(QStringLiteral("missing")),
         QStringLiteral("x"),
         {QStringLiteral("The backup location path you have specfied either does not exist or is invalid.")}},
        {local(QStringLiteral("backups")),
         QStringLiteral("taken"),
         {QStringLiteral("Error Exporting Master DB"), QStringLiteral("Errored at: 2"),
          QStringLiteral("Backup Failed.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        frmManageBackups window;
        window.txtNewBackupLocation->setText(c.location);
        window.txtBackupFolderName->setText(c.folderName);
        user.answerNextBox(mb::Yes, QStringLiteral("Continue with this action?"));
        for (const QString& message : c.messages)
            user.answerNextBox(mb::OK, message);
        window.cmdOneButtonBackupOpts_Click();
        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_EQ(window.txtLastBackupDate->text(), QStringLiteral("None."));
    }
    expectAccountsRead({alice});
}

TEST_F(BackupsWindowTest, DoneAsksFirstWhenAVersionOneFolderWasTypedButNotImported) {
    frmManageBackups window;
    window.show();
    window.txtV1DBToImportLocation->setText(QStringLiteral("  "));
    window.cmdDone_Click();
    EXPECT_FALSE(window.isVisible());

    window.show();
    window.txtV1DBToImportLocation->setText(QStringLiteral("/old/set"));
    user.answerNextBox(mb::No, QStringLiteral("but have not actually imported any data."));
    window.cmdDone_Click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(user.boxes().last().style, mb::YesNo + mb::Question + mb::DefaultButton2);
    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to close this form?"));
    window.cmdDone_Click();
    EXPECT_FALSE(window.isVisible());
}
