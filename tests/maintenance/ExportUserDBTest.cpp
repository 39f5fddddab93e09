/*
 * Fills in the export dialog from code and checks the names it suggests and the files it leaves on
 * disk. The export tests queue the expected message boxes with user.answerNextBox, then call
 * cmdExport_Click and compare file contents with bytes read beforehand. The answers must be queued
 * before the click, because the boxes come up while it runs. Two accounts are made for every test,
 * one of them stored in a subfolder, so that exports start from more than one place.
 */
#include "MaintenanceFixture.h"

#include "maintenance/frmExportUserDB.h"
#include "platform/desktop/MsgBox.h"
#include "storage/modMasterDBDataAccess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

class ExportUserDBTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAccount(Alice);
        // Bob's database goes into a subfolder, given with backslashes; on disk the tests find it
        // under databasesV2/sub.
        createAccount(Bob, QStringLiteral("\\databasesV2\\sub\\"));
    }

    // googletest constructs a new fixture for each test and calls SetUp afterwards, so these
    // members are ready when SetUp uses them.
    const TestAccount Alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    const TestAccount Bob{QStringLiteral("bob"), QStringLiteral("Bob-pw22"), {QStringLiteral("mail")}};
};

} // namespace

TEST_F(ExportUserDBTest, SuggestsAFolderNamedAfterTheAccountAndShowsItsFileName) {
    frmExportUserDB dialog;
    // No folder name is suggested until the username field changes.
    EXPECT_TRUE(dialog.txtExportFolderFileName->text().isEmpty());
    // The file name shown needs an exact match: "BOB" finds no user here, although the export
    // itself accepts "ALICE" for alice in the next test. An empty name falls back to "User", and
    // the 30-character name is cut to its first 25, ending at "y".
    const struct {
        QString typed;
        QString suggestedName;
        QString fileName;
    } cases[] = {
        {QStringLiteral("bob"), QStringLiteral("bob"), QStringLiteral("TVKV200bob.eud")},
        {QStringLiteral("BOB"), QStringLiteral("BOB"), QStringLiteral("No Matching User Found.")},
        {QString(), QStringLiteral("User"), QStringLiteral("No Matching User Found.")},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"), QStringLiteral("abcdefghijklmnopqrstuvwxy"),
         QStringLiteral("No Matching User Found.")},
    };
    for (const auto& c : cases) {
        dialog.cmbUsername->setEditText(c.typed);
        // The two groups of six digits vary from run to run, so only their shape is checked.
        // Because the pattern is anchored at both ends, a 26th letter of the long name would make
        // the match fail. The typed name is escaped so that it is compared literally.
        const QRegularExpression expected(QStringLiteral("^TVKUDExport-") +
                                          QRegularExpression::escape(c.suggestedName) +
                                          QStringLiteral("-\\d{6}-\\d{6}$"));
        EXPECT_TRUE(expected.match(dialog.txtExportFolderFileName->text()).hasMatch())
            << dialog.txtExportFolderFileName->text().toStdString();
        EXPECT_EQ(dialog.txtExportedFilename->text(), c.fileName);
    }
    // Typing a name of one's own is for when the suggestions are off.
    user.answerNextBox(mb::OK, QStringLiteral("You need to deselect \"Auto Select Exported Filename\""));
    // The box opens while the key press is handled, so its answer is queued first; allAnswersUsed
    // then proves that it really appeared.
    QTest::keyClick(dialog.txtExportFolderFileName, Qt::Key_M);
    EXPECT_TRUE(user.allAnswersUsed());
    dialog.chkAutoSelectFilename->setChecked(false);
    // No answer is queued this time: with the suggestions off, a key press should bring up no box.
    QTest::keyClick(dialog.txtExportFolderFileName, Qt::Key_M);
    dialog.txtExportFolderFileName->setText(QStringLiteral("mine"));
    // Changing the account would have produced a new suggestion; with the option off, the name
    // "mine" must survive it.
    dialog.cmbUsername->setEditText(QStringLiteral("alice"));
    EXPECT_EQ(dialog.txtExportFolderFileName->text(), QStringLiteral("mine"));
}

// The account's file is copied under its own name; the master database and the file itself stay as they were.
TEST_F(ExportUserDBTest, CopiesTheAccountsFileIntoTheChosenFolder) {
    makeFolder(local(QStringLiteral("exports")));
    // This file occupies the name alice's export would get, so both alice cases run into the
    // question about replacing it.
    writeFile(local(QStringLiteral("exports/TVKV200alice.eud")), "an older export");
    struct Case {
        QString account;
        bool newFolder;
        QList<std::pair<int, QString>> answers;
        QString expectedFile; // relative to exports, "" when nothing is written
    };
    // The cases share one exports folder and depend on their order. The first creates "fresh" and
    // puts bob's file there; the last fails precisely because "fresh" then exists. The second
    // answers No to replacing the older export, the third answers Yes.
    const QList<Case> cases = {
        {QStringLiteral("bob"),
         true,
         {{mb::Yes, QStringLiteral("You are about to export the User Database of User:bob")},
          {mb::OK, QStringLiteral("Export Completed!")}},
         QStringLiteral("fresh/TVKV200bob.eud")},
        {QStringLiteral("alice"),
         false,
         {{mb::Yes, QStringLiteral("Do you wish to proceed?")},
          {mb::No, QStringLiteral("A file of the same name already exists")}},
         QString()},
        {QStringLiteral("ALICE"),
         false,
         {{mb::Yes, QStringLiteral("Do you wish to proceed?")},
          {mb::Yes, QStringLiteral("Do you want to replace it with the exported file?")},
          {mb::OK, QStringLiteral("Export Completed!")}},
         QStringLiteral("TVKV200alice.eud")},
        {QStringLiteral("bob"),
         true,
         {{mb::Yes, QStringLiteral("Do you wish to proceed?")},
          {mb::OK, QStringLiteral("Error while creating new folder. Export Aborted!")}},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString());
        // Read before the export, since these bytes serve twice: as the expected contents of the
        // copy and as proof that the original was not altered.
        const QByteArray source = readFile(databaseFileOf(c.account));
        // Read anew for each case, because the third one replaces this file: in the fourth,
        // "before" holds alice's exported database and no longer "an older export".
        const QByteArray before = readFile(local(QStringLiteral("exports/TVKV200alice.eud")));
        frmExportUserDB dialog;
        dialog.cmbUsername->setEditText(c.account);
        dialog.chkAutoSelectFilename->setChecked(false);
        dialog.chkCreateExportFolder->setChecked(c.newFolder);
        // The name is set in every case but matters only when a new folder is asked for; the third
        // case expects its file directly in exports.
        dialog.txtExportFolderFileName->setText(QStringLiteral("fresh"));
        dialog.txtExportLocation->setText(local(QStringLiteral("exports")));
        for (const auto& [answer, text] : c.answers)
            user.answerNextBox(answer, text);
        dialog.cmdExport_Click();
        EXPECT_TRUE(user.allAnswersUsed());
        if (!c.expectedFile.isEmpty()) {
            EXPECT_EQ(readFile(local(QStringLiteral("exports/") + c.expectedFile)), source);
            // Octal 0600: only the owner may read or write the copy. This holds also where it
            // replaced a file that was already there.
            EXPECT_EQ(permissionsOf(local(QStringLiteral("exports/") + c.expectedFile)), 0600);
        } else {
            EXPECT_EQ(readFile(local(QStringLiteral("exports/TVKV200alice.eud"))), before);
        }
        EXPECT_EQ(readFile(databaseFileOf(c.account)), source);
    }
    EXPECT_EQ(permissionsOf(local(QStringLiteral("exports/fresh"))), 0700);
    // Checked after the loop, so it also covers the last case: the aborted export added nothing to
    // the existing folder.
    EXPECT_EQ(entriesOf(local(QStringLiteral("exports/fresh"))), QStringList({QStringLiteral("TVKV200bob.eud")}));
    expectAccountsRead({Alice, Bob});
}

// Exporting into the folder the file is kept in, however that folder is spelled, keeps the file.
TEST_F(ExportUserDBTest, AnExportIntoTheAccountsOwnFolderKeepsTheFile) {
    const QString own = local(QStringLiteral("databasesV2/sub"));
    // The second spelling leaves sub and enters it again, the third ends in a backslash. Comparing
    // the text of the paths would take them for different folders, so the dialog has to recognise
    // the folder itself.
    for (const QString& spelled : {own, own + QStringLiteral("/../sub/."), own + QStringLiteral("\\")}) {
        SCOPED_TRACE(spelled.toStdString());
        const QByteArray source = readFile(databaseFileOf(Bob.name));
        frmExportUserDB dialog;
        dialog.cmbUsername->setEditText(Bob.name);
        dialog.chkCreateExportFolder->setChecked(false);
        dialog.txtExportLocation->setText(spelled);
        // No Yes is queued for a confirmation, as the refusal is the only box expected.
        user.answerNextBox(mb::OK, QStringLiteral("the folder the User Database of this account is kept in"));
        dialog.cmdExport_Click();
        EXPECT_EQ(readFile(databaseFileOf(Bob.name)), source);
    }
    expectAccountsRead({Alice, Bob});
}

TEST_F(ExportUserDBTest, RefusesIncompleteEntriesBeforeWritingAnything) {
    makeFolder(local(QStringLiteral("exports")));
    struct Case {
        QString account;
        QString location;
        bool newFolder;
        QString folderName;
        QString message;
    };
    // Each case has a single fault and is otherwise acceptable, so the message shows which check
    // stopped it. The "a b" case asks for no new folder, yet its name is still refused, and for a
    // space, which is among the listed characters.
    const QList<Case> cases = {
        {QString(), local(QStringLiteral("exports")), true, QStringLiteral("f"),
         QStringLiteral("You have not entered a valid Username to export.")},
        {QStringLiteral("bob"), QString(), true, QStringLiteral("f"),
         QStringLiteral("You have not entered a valid Folder Path Location to export to.")},
        {QStringLiteral("bob"), local(QStringLiteral("missing")), true, QStringLiteral("f"),
         QStringLiteral("is invalid. Please select a different folder.")},
        {QStringLiteral("bob"), local(QStringLiteral("exports")), true, QString(),
         QStringLiteral("You have not selected a name for the folder")},
        {QStringLiteral("bob"), local(QStringLiteral("exports")), false, QStringLiteral("a b"),
         QStringLiteral("A folder name cannot contain the following characters:\r\n\\/: *?\"<>|\r\n")},
        {QStringLiteral("nobody"), local(QStringLiteral("exports")), true, QStringLiteral("f"),
         QStringLiteral("Error while retrieving details from the Master Database on User:nobody Export will be "
                        "aborted!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        frmExportUserDB dialog;
        dialog.cmbUsername->setEditText(c.account);
        dialog.chkAutoSelectFilename->setChecked(false);
        dialog.chkCreateExportFolder->setChecked(c.newFolder);
        dialog.txtExportFolderFileName->setText(c.folderName);
        dialog.txtExportLocation->setText(c.location);
        user.answerNextBox(mb::OK, c.message);
        dialog.cmdExport_Click();
        EXPECT_TRUE(user.allAnswersUsed());
        // An empty listing also rules out a new folder "f" created before the refusal.
        EXPECT_TRUE(entriesOf(local(QStringLiteral("exports"))).isEmpty());
    }
}
