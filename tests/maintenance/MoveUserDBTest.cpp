/*
 * Drives the dialog that moves an account's database file and checks the outcome on disk, in the
 * account's stored location and in the message boxes. Most tests go through move(), which fills in
 * a new dialog, queues the expected boxes and runs the button's handler; tests about the dialog's
 * own state build one themselves. Afterwards the state is read back from outside the dialog,
 * through databaseFileOf, storedLocationOf and expectAccountsRead, so a success message alone
 * proves nothing. Boxes come up while the handler runs, so their answers must be queued before it
 * is called.
 */
#include "MaintenanceFixture.h"

#include "base/ProgramFolder.h"
#include "maintenance/frmMoveUserDB.h"
#include "platform/desktop/MsgBox.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QFile>

namespace {

class MoveUserDBTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAccount(Alice);
        // The second account makes a bystander: when Alice is moved, expectAccountsRead({Alice,
        // Bob}) also shows that Bob's database still opens.
        createAccount(Bob);
    }

    // Moves the account's file through the dialog, answering the boxes in order.
    void move(const QString& account, const QString& newLocation, qint32 option,
              const QList<std::pair<int, QString>>& answers) {
        frmMoveUserDB dialog;
        dialog.cmbUsername->setEditText(account);
        // Called directly so that the account's current folder and file are looked up before the
        // move, as when a user picks the name.
        dialog.cmbUsername_Click();
        dialog.txtNewUserDBLocation->setText(newLocation);
        // Option 0 stores the new folder relative to databasesV2, such as ".\sub\"; option 1
        // stores it in full.
        dialog.OptRelativeOrAbsolutePath[option]->setChecked(true);
        for (const auto& [answer, text] : answers)
            user.answerNextBox(answer, text);
        dialog.cmdMove_Click();
        // An answer left over means that an expected box never came up, so the dialog stopped
        // early or took another path.
        EXPECT_TRUE(user.allAnswersUsed());
    }

    // The two boxes of a move that meets no obstacle, in the order they appear. The texts must
    // agree with the dialog's wording letter by letter, though a fragment is enough: the overwrite
    // test passes just "Move Completed".
    static QList<std::pair<int, QString>> confirmed() {
        return {{mb::Yes, QStringLiteral("Are you sure?")},
                {mb::OK, QStringLiteral("User Database Move Completed sucessfully.")}};
    }

    const TestAccount Alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    const TestAccount Bob{QStringLiteral("bob"), QStringLiteral("Bob-pw22"), {QStringLiteral("mail")}};
};

} // namespace

TEST_F(MoveUserDBTest, ShowsTheAccountsResolvedFolderAndFile) {
    frmMoveUserDB dialog;
    dialog.cmbUsername->setEditText(QStringLiteral("alice"));
    dialog.cmbUsername_Click();
    EXPECT_EQ(dialog.txtCurrentUserDBFilename->text(), QStringLiteral("TVKV200alice.eud"));
    // The folder box ends in a separator, so the two texts can simply be joined. The result is
    // then brought to a clean local path, the form it is compared in.
    EXPECT_EQ(
        QDir::cleanPath(toLocalPath(dialog.txtCurrentUserDBLocation->text() + dialog.txtCurrentUserDBFilename->text())),
        databaseFileOf(QStringLiteral("alice")));
    // Account names are matched with their case: "ALICE" is not "alice", and the folder box then
    // carries the message instead of a folder.
    dialog.cmbUsername->setEditText(QStringLiteral("ALICE"));
    dialog.cmbUsername_Click();
    EXPECT_EQ(dialog.txtCurrentUserDBLocation->text(), QStringLiteral("No Matching User Found."));
}

// The file goes to the new folder, the account points at it there, and the old file is gone.
TEST_F(MoveUserDBTest, MovesTheFileAndStoresTheNewFolderRelativeOrInFull) {
    struct Case {
        QString folder;
        qint32 option;
        QString expectedLocation; // "" for the folder in full
    };
    // The cases build on each other, each moving the file from where the one before left it: to
    // sub, to sibling, to absolute and back to databasesV2. Relative locations count from
    // databasesV2, so its neighbour "sibling" becomes ".\..\sibling\" and the folder itself ".\".
    const QList<Case> cases = {
        {QStringLiteral("databasesV2/sub"), 0, QStringLiteral(".\\sub\\")},
        {QStringLiteral("sibling"), 0, QStringLiteral(".\\..\\sibling\\")},
        {QStringLiteral("absolute"), 1, QString()},
        {QStringLiteral("databasesV2"), 0, QStringLiteral(".\\")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        makeFolder(local(c.folder));
        // Looked up again in each round, since the previous round changed the answer.
        const QString oldFile = databaseFileOf(Alice.name);
        const QByteArray contents = readFile(oldFile);
        move(Alice.name, local(c.folder), c.option, confirmed());

        const QString newFile = local(c.folder + QStringLiteral("/TVKV200alice.eud"));
        EXPECT_EQ(databaseFileOf(Alice.name), newFile);
        // For "absolute" the expected text is empty, so the stored location must be the whole path
        // with a closing backslash.
        EXPECT_EQ(storedLocationOf(Alice.name),
                  c.expectedLocation.isEmpty() ? local(c.folder) + u'\\' : c.expectedLocation);
        EXPECT_EQ(readFile(newFile), contents);
        // The file holds an account's data, so after the move only its owner may read and write
        // it.
        EXPECT_EQ(permissionsOf(newFile), 0600);
        EXPECT_FALSE(QFile::exists(oldFile));
        expectAccountsRead({Alice, Bob});
    }
}

// However the current folder is spelled, a move onto the file itself is refused and the file kept.
TEST_F(MoveUserDBTest, AMoveOntoTheFileItselfIsRefused) {
    const QString folder = local(QStringLiteral("databasesV2"));
    const QString file = databaseFileOf(Alice.name);
    // All three spellings lead to databasesV2 but differ from it as text, so comparing the strings
    // would miss them. A move carried out here would have the same file as source and destination,
    // and deleting the old file would then lose the database.
    for (const QString& spelled :
         {folder + QStringLiteral("/../databasesV2"), folder + QStringLiteral("/./"), folder + QStringLiteral("//")}) {
        SCOPED_TRACE(spelled.toStdString());
        move(Alice.name, spelled, 0,
             {{mb::Yes, QStringLiteral("Are you sure?")},
              {mb::OK, QStringLiteral("The new location is the same as the old location. Move not necessary.")}});
        EXPECT_TRUE(QFile::exists(file));
    }
    expectAccountsRead({Alice, Bob});
}

TEST_F(MoveUserDBTest, AFileAlreadyAtTheDestinationIsReplacedOnlyWhenTheUserAgrees) {
    makeFolder(local(QStringLiteral("target")));
    const QString occupied = local(QStringLiteral("target/TVKV200alice.eud"));
    writeFile(occupied, "someone's old file");
    const QString oldFile = databaseFileOf(Alice.name);

    move(Alice.name, local(QStringLiteral("target")), 0,
         {{mb::Yes, QStringLiteral("Are you sure?")}, {mb::No, QStringLiteral("A file already exists with the same")}});
    // The second button, No, is the default, so pressing Enter without reading keeps the existing
    // file. The question is also the last box: after No the move ends without another message.
    EXPECT_EQ(user.boxes().last().style, mb::YesNo + mb::Question + mb::DefaultButton2);
    EXPECT_EQ(readFile(occupied), QByteArray("someone's old file"));
    EXPECT_EQ(databaseFileOf(Alice.name), oldFile);

    move(Alice.name, local(QStringLiteral("target")), 0,
         {{mb::Yes, QStringLiteral("Are you sure?")},
          {mb::Yes, QStringLiteral("overwrite this file")},
          {mb::OK, QStringLiteral("Move Completed")}});
    EXPECT_EQ(databaseFileOf(Alice.name), occupied);
    // A single entry shows that neither the replaced file nor a partial copy stays behind under
    // another name.
    EXPECT_EQ(entriesOf(local(QStringLiteral("target"))), QStringList({QStringLiteral("TVKV200alice.eud")}));
    expectAccountsRead({Alice, Bob});
}

TEST_F(MoveUserDBTest, AnotherAccountsDatabaseAtTheDestinationIsNeverReplaced) {
    makeFolder(local(QStringLiteral("target")));
    // Bob's file takes the very name Alice's would get in the target folder. The rename comes
    // before the row is changed, because databaseFileOf finds the file through that row.
    ASSERT_TRUE(QFile::rename(databaseFileOf(Bob.name), local(QStringLiteral("target/TVKV200alice.eud"))));
    ASSERT_EQ(SetUserDBLocation(Bob.name, local(QStringLiteral("target")), QStringLiteral("TVKV200alice.eud")), -1);

    // No overwrite question is queued: a database in use is refused outright, so the user cannot
    // agree to lose it.
    move(Alice.name, local(QStringLiteral("target")), 0,
         {{mb::Yes, QStringLiteral("Are you sure?")},
          {mb::OK, QStringLiteral("is a database this Master Database uses")}});
    expectAccountsRead({Alice, Bob});
}

// The account's row cannot take a location this long: the copy is removed and the account left as it was.
TEST_F(MoveUserDBTest, AFailedUpdateOfTheAccountUndoesTheMove) {
    QString deep = local(QStringLiteral("deep"));
    // Each round adds 26 characters until the path has at least 300. The single folder names stay
    // short, so the file system takes the path and the copy can be made; the failure then comes
    // from the account's row.
    while (deep.size() < 300)
        deep += QStringLiteral("/a-rather-long-folder-name");
    makeFolder(deep);
    const QString oldFile = databaseFileOf(Alice.name);
    const QString oldLocation = storedLocationOf(Alice.name);

    // Option 1 stores the path in full, so its whole length reaches the row.
    move(Alice.name, deep, 1,
         {{mb::Yes, QStringLiteral("Are you sure?")},
          {mb::OK, QStringLiteral("Error Editng User Row!")},
          {mb::OK, QStringLiteral("The move has been undone")}});

    // The folder was made empty for this test, so anything found in it would be a copy that the
    // undo missed.
    EXPECT_TRUE(entriesOf(deep).isEmpty());
    EXPECT_TRUE(QFile::exists(oldFile));
    EXPECT_EQ(storedLocationOf(Alice.name), oldLocation);
    expectAccountsRead({Alice, Bob});
}

TEST_F(MoveUserDBTest, RefusesIncompleteEntries) {
    struct Case {
        QString account;
        QString location;
        // Whether "Are you sure?" comes before the refusal. A missing name or an unchanged
        // location is refused before the question, an unknown account or a missing folder after
        // it.
        bool asked;
        QString message;
    };
    // The order of the checks shows here too: "nobody" is sent to the folder "x", which is made
    // only further down, and the complaint is about the user, not the folder.
    const QList<Case> cases = {
        {QString(), local(QStringLiteral("x")), false, QStringLiteral("You have not selected a User.")},
        {QStringLiteral("nobody"), QString(), false, QStringLiteral("The new location is the same as the old")},
        {QStringLiteral("nobody"), local(QStringLiteral("x")), true,
         QStringLiteral("You have not selected a valid user.")},
        {QStringLiteral("alice"), local(QStringLiteral("missing")), true,
         QStringLiteral("Your chosen location to move the file to does not exist")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        frmMoveUserDB dialog;
        dialog.cmbUsername->setEditText(c.account);
        dialog.txtNewUserDBLocation->setText(c.location);
        if (c.asked)
            user.answerNextBox(mb::Yes, QStringLiteral("Are you sure?"));
        user.answerNextBox(mb::OK, c.message);
        // cmbUsername_Click is not called in this loop, so the button's handler has to judge a
        // name that was typed but not looked up.
        dialog.cmdMove_Click();
        EXPECT_TRUE(user.allAnswersUsed());
    }
    // The row stays while its file is gone. The folder "x" must exist by now, or the refusal would
    // be about the folder. Bob's database is lost for good, so this step comes last and only Alice
    // is read afterwards.
    QFile::remove(databaseFileOf(Bob.name));
    makeFolder(local(QStringLiteral("x")));
    move(Bob.name, local(QStringLiteral("x")), 0,
         {{mb::Yes, QStringLiteral("Are you sure?")},
          {mb::OK, QStringLiteral("The User Database for the selected User does not exist")}});
    expectAccountsRead({Alice});
}

// The dialog stays open after a move; the account then shows where its file lies now.
TEST_F(MoveUserDBTest, AfterAMoveTheAccountShowsItsNewFolder) {
    makeFolder(local(QStringLiteral("sibling")));
    frmMoveUserDB dialog;
    // The dialog has to be shown first, or the later check that it is still visible would mean
    // nothing.
    dialog.show();
    dialog.cmbUsername->setEditText(Alice.name);
    dialog.cmbUsername_Click();
    dialog.txtNewUserDBLocation->setText(local(QStringLiteral("sibling")));
    for (const auto& [answer, text] : confirmed())
        user.answerNextBox(answer, text);
    dialog.cmdMove_Click();
    EXPECT_TRUE(dialog.isVisible());
    // The boxes are emptied after the move, so the old folder is not left on show as if it were
    // current.
    EXPECT_TRUE(dialog.cmbUsername->currentText().isEmpty());
    EXPECT_TRUE(dialog.txtCurrentUserDBLocation->text().isEmpty());

    // Choosing the account again in the same dialog must look the folder up afresh instead of
    // repeating what was shown before the move.
    dialog.cmbUsername->setEditText(Alice.name);
    dialog.cmbUsername_Click();
    EXPECT_EQ(QDir::cleanPath(toLocalPath(dialog.txtCurrentUserDBLocation->text())), local(QStringLiteral("sibling")));
    expectAccountsRead({Alice, Bob});
}
