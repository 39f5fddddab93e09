/*
 * Tests the backup window and the master export dialog by filling in their text boxes, triggering
 * their click handlers and comparing what the user is shown with what lands on disk and in
 * gGlobalPrefs. Message boxes are scripted: a test queues its answers, with a piece of the
 * expected text, before the click that raises the boxes, so the queue has to follow their order.
 * The version 1 import is replaced by a lambda that records the folder it gets. Preferences and
 * help windows are global, so what a window should show is set before it is built.
 */
#include "MaintenanceFixture.h"

#include "base/DayCount.h"
#include "base/PathDisplay.h"
#include "maintenance/frmExportMasterDB.h"
#include "maintenance/frmManageBackups.h"
#include "platform/desktop/MsgBox.h"
#include "shell/MaintenanceServices.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "storage/basFileHandling.h"
#include "storage/modMasterDBDataAccess.h"

#include <QRegularExpression>

namespace {

using BackupsWindowTest = MaintenanceTest;

const QRegularExpression StampedBackupName(QStringLiteral("^TVKBackup(\\d{6}-\\d{6})$"));

} // namespace

TEST_F(BackupsWindowTest, ANewMasterDatabaseShowsNoBackupAndSuggestsADatedFolder) {
    ASSERT_EQ(gGlobalPrefs.Last_Full_Backup_Date, 25569.0);
    // Both locations are emptied before the window is built, because it fills its text boxes from
    // them on construction. With them left alone, a new installation offers the default backup
    // folder, as the next test shows.
    gGlobalPrefs.Complete_Backup_File_Location.clear();
    gGlobalPrefs.Default_Backup_UserDB_Location.clear();
    frmManageBackups window;
    EXPECT_EQ(window.txtLastBackupDate->text(), QStringLiteral("None."));
    EXPECT_EQ(window.txtLastBackupLocation->text(), QStringLiteral("No known backup location."));
    EXPECT_EQ(window.txtNewBackupLocation->text(), QStringLiteral("Not Specified."));
    const auto match = StampedBackupName.match(window.txtBackupFolderName->text());
    ASSERT_TRUE(match.hasMatch()) << window.txtBackupFolderName->text().toStdString();
    // Qt reads a two-digit yy as a year of the 1900s, so the parsed year is not the current one
    // and just the day of the month is compared.
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("ddMMyy-hhmmss"));
    ASSERT_TRUE(stamp.isValid());
    EXPECT_EQ(stamp.date().day(), QDate::currentDate().day());
}

TEST_F(BackupsWindowTest, TheFirstBackupOfANewInstallationGoesIntoTheDefaultFolderMadeForIt) {
    frmManageBackups window;
    EXPECT_EQ(window.txtNewBackupLocation->text(), DisplayPath(DefaultBackupFolder()));
    window.txtBackupFolderName->setText(QStringLiteral("first"));
    // A master database without accounts brings a second question between the confirmation and the
    // closing message; one that holds an account is backed up without it.
    user.answerNextBox(mb::Yes, QStringLiteral("Continue with this action?"));
    user.answerNextBox(mb::Yes, QStringLiteral("This Master Database is Empty!"));
    user.answerNextBox(mb::OK, QStringLiteral("Complete Databases backup completed."));
    window.cmdOneButtonBackupOpts->click();
    EXPECT_TRUE(user.allAnswersUsed());
    // Octal 0700 gives the owner full access and nobody else any, which the folder made by the
    // backup itself must have.
    EXPECT_EQ(permissionsOf(local(QStringLiteral("DBV2Backup"))), 0700);
    EXPECT_EQ(entriesOf(local(QStringLiteral("DBV2Backup/first"))),
              QStringList({QStringLiteral("TVKV2MasterDB.emd"), QStringLiteral("databasesV2")}));
}

// Typed with or without its separator at the end, the location gives one backup folder and one stored path.
TEST_F(BackupsWindowTest, ACompleteBackupRemembersWhereAndWhenItWasMade) {
    const TestAccount alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    createAccount(alice);
    makeFolder(local(QStringLiteral("backups")));
    const QString base = local(QStringLiteral("backups"));
    struct Run {
        QString typed;
        QString kept; // typed as the window already shows the stored location, the stored form stays
    };
    // The order counts, as each run starts from what the one before it stored. Run 2 stores the
    // location with a closing backslash, which the window then shows with a slash. Run 3 types
    // that same slashed text, so it counts as unchanged and the backslash form stays stored.
    const Run runs[] = {{base, base},
                        {base + QStringLiteral("\\"), base + QStringLiteral("\\")},
                        {base + QStringLiteral("/"), base + QStringLiteral("\\")}};
    // Numbered names give a new folder per run (set1, set2, set3); a backup into a folder that
    // already exists fails, as BackupFailuresAreReported shows.
    int run = 0;
    for (const auto& [typed, kept] : runs) {
        SCOPED_TRACE(typed.toStdString());
        const QString name = QStringLiteral("set%1").arg(++run);
        frmManageBackups window;
        window.txtNewBackupLocation->setText(typed);
        window.txtBackupFolderName->setText(name);
        // Shown as the desktop writes paths, whichever separators were typed.
        user.answerNextBox(mb::Yes, QStringLiteral("will now be copied to the folder:\r\n") + base + u'/' + name +
                                        QStringLiteral("/\r\n"));
        user.answerNextBox(mb::OK, QStringLiteral("Complete Databases backup completed.\r\nFiles backed up to:"));
        window.cmdOneButtonBackupOpts_Click();

        EXPECT_EQ(entriesOf(base + u'/' + name + QStringLiteral("/databasesV2")),
                  QStringList({QStringLiteral("TVKV200alice.eud")}));
        // The stored path joins the folder name with a backslash while the window shows a slash;
        // even when a separator was typed, just one may stand between base and name.
        EXPECT_EQ(gGlobalPrefs.Complete_Backup_File_Location, base + u'\\' + name);
        EXPECT_EQ(gGlobalPrefs.Default_Backup_UserDB_Location, kept);
        EXPECT_NE(gGlobalPrefs.Last_Full_Backup_Date, 25569.0);
        EXPECT_EQ(window.txtLastBackupLocation->text(), base + u'/' + name);
        EXPECT_NE(window.txtLastBackupDate->text(), QStringLiteral("None."));
        EXPECT_EQ(window.txtNewBackupLocation->text(), kept == base ? base : base + u'/');
    }
    // What the backup recorded is what the master database keeps.
    restart();
    EXPECT_EQ(gGlobalPrefs.Complete_Backup_File_Location, base + QStringLiteral("\\set3"));
    expectAccountsRead({alice});
}

TEST_F(BackupsWindowTest, BackupFailuresAreReported) {
    struct Case {
        QString location;
        QString folderName;
        QStringList messages;
    };
    // This folder exists beforehand, so the second case passes the location check and fails in the
    // export itself.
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
        // The confirmation comes before the location is checked, so even the missing folder needs
        // a Yes first.
        user.answerNextBox(mb::Yes, QStringLiteral("Continue with this action?"));
        for (const QString& message : c.messages)
            user.answerNextBox(mb::OK, message);
        window.cmdOneButtonBackupOpts_Click();
        EXPECT_TRUE(user.allAnswersUsed());
        // A failed backup must not count as the last one. The second case builds a new window,
        // which would also show a date the first had left behind.
        EXPECT_EQ(window.txtLastBackupDate->text(), QStringLiteral("None."));
    }
    expectAccountsRead({alice});
}

TEST_F(BackupsWindowTest, DoneAsksFirstWhenAVersionOneFolderWasTypedButNotImported) {
    frmManageBackups window;
    window.show();
    // Blanks alone count as nothing typed, so the window closes without a question.
    window.txtV1DBToImportLocation->setText(QStringLiteral("  "));
    window.cmdDone_Click();
    EXPECT_FALSE(window.isVisible());

    window.show();
    window.txtV1DBToImportLocation->setText(QStringLiteral("/old/set"));
    user.answerNextBox(mb::No, QStringLiteral("but have not actually imported any data."));
    window.cmdDone_Click();
    EXPECT_TRUE(window.isVisible());
    // DefaultButton2 makes No the default, so pressing Enter by habit keeps the window open.
    EXPECT_EQ(user.boxes().last().style, mb::YesNo + mb::Question + mb::DefaultButton2);
    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to close this form?"));
    window.cmdDone_Click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(BackupsWindowTest, TheVersionOneButtonHandsTheFolderToTheConversion) {
    struct Case {
        QString folder;
        qint16 result;
        QString message; // "" for none
        bool closes;
    };
    // Result 0 closes the window, 4 reports a cancel and 6 stays silent here, because the
    // conversion has by then told the user what went wrong. The empty folder is turned down before
    // the conversion is called, so the 0 in that case is not used.
    const QList<Case> cases = {
        {QString(), 0, QStringLiteral("You have not entered a location from where to import the V1 databases."), false},
        {QStringLiteral("/old/set"), 0, QStringLiteral("Import Completed Successfully."), true},
        {QStringLiteral("/old/set"), 4, QStringLiteral("Import Operation Cancelled by user."), false},
        {QStringLiteral("/old/set"), 6, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        QStringList handed;
        // The folder comes by non-const reference because the real conversion may change it, for
        // instance by adding a closing backslash.
        RegisterConvertV1DatabasesToV2([&handed, &c](QString& folder) {
            handed.append(folder);
            return c.result;
        });
        frmManageBackups window;
        window.show();
        window.txtV1DBToImportLocation->setText(c.folder);
        if (!c.message.isEmpty())
            user.answerNextBox(mb::OK, c.message);
        window.cmdImportV1_Click();
        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_EQ(handed, c.folder.isEmpty() ? QStringList() : QStringList({c.folder}));
        EXPECT_EQ(window.isVisible(), !c.closes);
    }
    // The last lambda refers to locals of the loop that are gone by now, so it must not stay
    // registered.
    RegisterConvertV1DatabasesToV2(nullptr);
}

TEST_F(BackupsWindowTest, HelpOpensTheTopicOfTheTabShowing) {
    frmManageBackups window;
    for (const auto& [tab, topic] : {std::pair{0, 9000}, std::pair{1, 9100}}) {
        window.SSTabMain->setCurrentIndex(tab);
        window.cmdHelp_Click();
        ASSERT_TRUE(gHelpWindowHandle);
        EXPECT_EQ(gHelpWindowHandle->CurrentTopic(), topic);
    }
    CloseAllHelpWindows(nullptr);
}

TEST_F(BackupsWindowTest, TheMasterExportDialogExportsIntoTheProgramFolderByDefault) {
    const TestAccount alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    createAccount(alice);
    frmExportMasterDB dialog;
    dialog.show();
    EXPECT_EQ(dialog.txtExportLocation->text(), folder.path());
    EXPECT_TRUE(dialog.txtExportNewFolderName->text().startsWith(QStringLiteral("TVKV2Export")));
    dialog.txtExportNewFolderName->setText(QStringLiteral("exported"));
    user.answerNextBox(mb::OK, QStringLiteral("Export completed!\r\nFiles Exported to:") + folder.path() +
                                   QStringLiteral("\\exported"));
    dialog.cmdExport_Click();
    EXPECT_FALSE(dialog.isVisible());
    // The export takes the account's own database along, not the master file alone.
    EXPECT_EQ(entriesOf(local(QStringLiteral("exported/databasesV2"))),
              QStringList({QStringLiteral("TVKV200alice.eud")}));

    // A failed export keeps the dialog open for another try.
    frmExportMasterDB again;
    again.show();
    again.txtExportLocation->setText(local(QStringLiteral("missing")));
    again.cmdExport_Click();
    EXPECT_TRUE(again.isVisible());
    expectAccountsRead({alice});
}
