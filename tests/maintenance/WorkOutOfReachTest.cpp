/*
 * Kills a move, a backup or an export at chosen file-system calls, then starts the program twice:
 * first with the drive folder renamed away, then with it back. The two move tests kill at call 1,
 * 2, 3 and so on until a run gets through, note whether the move was undone or stood, and put the
 * database back before the next round. The last test kills at named rename calls instead. They
 * share startWithTheDriveOut for the first start; startAgain then has to settle the work and leave
 * both accounts readable.
 */
#include "MaintenanceFixture.h"
#include "NextStart.h"

#include "base/VbText.h"
#include "maintenance/RecoverUnfinishedWork.h"
#include "maintenance/frmExportMasterDB.h"
#include "maintenance/frmExportUserDB.h"
#include "maintenance/frmManageBackups.h"
#include "maintenance/frmMasterDBChoice.h"
#include "maintenance/frmMoveUserDB.h"
#include "platform/desktop/MsgBox.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <memory>

// Work killed on its way, then a start while the folder it moved, copied or exported to is out of reach (a drive not
// mounted): that start settles nothing of the work and tells the user once; the start once the folder is back
// settles it, with every account whole and nothing of the work left behind.

namespace {

class WorkOutOfReach : public MaintenanceTest {
protected:
    // The drive is an ordinary folder beside the program's own, so renaming it can stand for
    // unmounting. It starts out empty, which the later checks of its entries rely on.
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAccount(Alice);
        createAccount(Bob, QStringLiteral("\\elsewhere\\"));
        makeFolder(drive());
    }

    QString drive() const { return local(QStringLiteral("drive")); }

    // The start after the killed run, with the drive out: a journal left is kept and told of, naming the work and the
    // drive. The drive is back afterwards.
    void startWithTheDriveOut(const QString& work, const std::function<void()>& whileOut) {
        // A rename keeps the drive's contents as the killed run left them, while paths recorded
        // under drive() stop resolving.
        const QString unmounted = local(QStringLiteral("drive-unmounted"));
        ASSERT_TRUE(QDir().rename(drive(), unmounted));
        // Looked up before recovery runs. A kill that came before a journal was written leaves
        // nothing to tell, and an answer scripted for a box that does not open would make
        // allAnswersUsed fail.
        const bool journalLeft = !QDir(folder.path()).entryList({QStringLiteral("Unfinished-*.journal")}).isEmpty();
        if (journalLeft)
            user.answerNextBox(mb::OK, work + QStringLiteral(": ") + drive());
        RecoverUnfinishedWork();
        EXPECT_TRUE(user.allAnswersUsed()) << "the kept work is told of";
        // A journal that was told of must now carry ".told" in its name, and there must be exactly
        // one. Without a journal there must be none.
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("Unfinished-*.told.journal")}).size(),
                  journalLeft ? 1 : 0)
            << "the work is kept for the start that reaches the drive";
        // The caller's checks run before the rename back, so they see the state a user has while
        // the drive is missing.
        whileOut();
        ASSERT_TRUE(QDir().rename(unmounted, drive()));
    }

    const TestAccount Alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    const TestAccount Bob{QStringLiteral("bob"), QStringLiteral("Bob-pw22"), {QStringLiteral("mail")}};
};

TEST_F(WorkOutOfReach, AKilledMasterDatabaseMoveIsSettledOnceItsDriveIsBack) {
    const QString old = OpenMasterDBPath();
    const QString moved = drive() + QStringLiteral("/TVKV2MasterDB.emd");
    // The dialog is opened before the kills count the move's calls; the child ends with it open, killed or not.
    const auto moveTo = [this](const QString& folder) {
        // Made with new because the dialog must outlive this lambda: the click comes later, from
        // another one. Both boxes get their answers here, before the click that opens them.
        auto* dialog = new frmMoveMasterDB;
        dialog->txtImportLocation->setText(folder);
        user.answerNextBox(mb::Yes, QStringLiteral("The Master Database will be moved from,"));
        user.answerNextBox(mb::OK, QStringLiteral("Master Database moved to:"));
        return dialog;
    };
    // Shared by reference between the two lambdas below: prepare has to run first to fill it, then
    // move clicks it.
    frmMoveMasterDB* dialog = nullptr;
    const auto prepare = [&] { dialog = moveTo(drive()); };
    const auto move = [&dialog] { dialog->cmdImport->click(); };
    QList<int> undone;
    QList<int> finished;
    // The loop ends at the first run that finishes unkilled. If the move made 12 file-system
    // calls, rounds 1 to 12 would be killed and call 13 would end it.
    for (int call = 1; killedRun(call, prepare, move); ++call) {
        SCOPED_TRACE(QStringLiteral("killed before file-system call %1").arg(call).toStdString());
        startWithTheDriveOut(QStringLiteral("A move of the Master Database"), [&] {
            // The data file names where the master database is: the old file, or the moved one on the drive.
            const QString named = recordedMasterDB();
            // Existence is checked for the old file alone, since a file on the drive cannot be
            // seen while the drive is out.
            EXPECT_TRUE(named == moved || (named == old && QFileInfo::exists(old))) << named.toStdString();
            if (named == old) {
                // Reopening is tried just in this case; with the moved path recorded, the database
                // is out of reach until the drive returns.
                reopenMasterDBAsAtStart();
                EXPECT_EQ(OpenMasterDBPath(), old) << "the start opens it";
            }
        });

        startAgain();
        EXPECT_EQ(unfinishedWorkLeftIn(folder.path()), QStringList());
        expectAccountsRead({Alice, Bob});
        // Either outcome is accepted, but the rest must agree with it: a move that stands leaves
        // no old file and one file on the drive, an undone one leaves the old file and an empty
        // drive.
        const bool moveStands = OpenMasterDBPath() == moved;
        (moveStands ? finished : undone).append(call);
        EXPECT_EQ(QFileInfo::exists(old), !moveStands) << "one master database, no stray copy";
        EXPECT_EQ(entriesOf(drive()), moveStands ? QStringList{QStringLiteral("TVKV2MasterDB.emd")} : QStringList());
        // A move that stood is reversed through the same dialog, this time in the test's own
        // process and with no kill.
        if (moveStands) {
            const std::unique_ptr<frmMoveMasterDB> back(moveTo(QFileInfo(old).absolutePath()));
            back->cmdImport->click();
        }
        // Stops the test if the database is not back, because the next round would count the calls
        // of a different move.
        ASSERT_EQ(OpenMasterDBPath(), old);
    }
    // Both lists need entries to show that the kills fell on both sides of the point where the
    // move takes hold. A loop that ended at call 1 would fail both checks.
    EXPECT_FALSE(undone.isEmpty());
    EXPECT_FALSE(finished.isEmpty());
}

TEST_F(WorkOutOfReach, AKilledUserDatabaseMoveIsSettledOnceItsDriveIsBack) {
    // Two forms are kept for the way back: the full path to rename the file to, and the location
    // as the master database stores it.
    const QString old = databaseFileOf(Bob.name);
    const QString oldLocation = storedLocationOf(Bob.name);
    const QString moved = drive() + QStringLiteral("/TVKV200bob.eud");
    frmMoveUserDB* dialog = nullptr;
    const auto prepare = [this, &dialog] {
        dialog = new frmMoveUserDB;
        dialog->cmbUsername->setEditText(Bob.name);
        dialog->cmbUsername_Click();
        dialog->txtNewUserDBLocation->setText(drive());
        user.answerNextBox(mb::Yes, QStringLiteral("Are you sure?"));
        user.answerNextBox(mb::OK, QStringLiteral("User Database Move Completed sucessfully."));
    };
    const auto move = [&dialog] { dialog->cmdMove->click(); };
    QList<int> undone;
    QList<int> finished;
    for (int call = 1; killedRun(call, prepare, move); ++call) {
        SCOPED_TRACE(QStringLiteral("killed before file-system call %1").arg(call).toStdString());
        startWithTheDriveOut(QStringLiteral("A move of the User Database of the account bob"), [&] {
            // The master database stays off the drive in this test, so it can be reopened
            // whichever way the move went, and it then says where Bob's database is.
            reopenMasterDBAsAtStart();
            const QString named = databaseFileOf(Bob.name);
            EXPECT_TRUE(named == moved || (named == old && QFileInfo::exists(old))) << named.toStdString();
            if (named == old)
                expectAccountsRead({Bob});
        });

        startAgain();
        EXPECT_EQ(unfinishedWorkLeftIn(folder.path()), QStringList());
        expectAccountsRead({Alice, Bob});
        const bool moveStands = databaseFileOf(Bob.name) == moved;
        (moveStands ? finished : undone).append(call);
        EXPECT_EQ(QFileInfo::exists(old), !moveStands) << "one database, no stray copy";
        EXPECT_EQ(entriesOf(drive()), moveStands ? QStringList{QStringLiteral("TVKV200bob.eud")} : QStringList());
        // Undone by hand in two steps that belong together: the file goes back to its old path,
        // then the record gets its old location and bare file name. The next round needs both.
        if (moveStands) {
            ASSERT_TRUE(QFile::rename(moved, old));
            ASSERT_EQ(SetUserDBLocation(Bob.name, oldLocation, QFileInfo(old).fileName()), vbTrue);
        }
    }
    EXPECT_FALSE(undone.isEmpty());
    EXPECT_FALSE(finished.isEmpty());
}

// Everything under the folder, as paths relative to it with each file's contents.
QStringList contentsOf(const QString& localFolder) {
    QStringList contents;
    // Without Hidden and System the walk would pass over dot files and broken links, and a change
    // to one of them would go unnoticed.
    QDirIterator entries(localFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        QFile file(path);
        // A folder, or a file that cannot be opened, is hashed as no data and so counts by its
        // path alone.
        const QByteArray data = entries.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "";
        contents.append(QDir(localFolder).relativeFilePath(path) + u' ' + QString::number(qHash(data)));
    }
    // The iterator promises no order, so the list is sorted to make two of them comparable.
    contents.sort();
    return contents;
}

// A backup or an export killed just before its last steps, while what it made is all there, unfinished, beside an
// older export on the drive.
TEST_F(WorkOutOfReach, AKilledBackupOrExportIsSettledOnceItsDriveIsBack) {
    const QString export_ = drive() + QStringLiteral("/TVKV200alice.eud");
    // With newFolder the export goes into a folder "fresh" on the drive. Without it the export
    // lands on the older file, which brings a second question about replacing it.
    const auto exportAlice = [this](bool newFolder) {
        frmExportUserDB dialog;
        chooseAccount(dialog, *dialog.cmbUsername, Alice.name);
        dialog.chkAutoSelectFilename->setChecked(false);
        dialog.chkCreateExportFolder->setChecked(newFolder);
        dialog.txtExportFolderFileName->setText(QStringLiteral("fresh"));
        dialog.txtExportLocation->setText(drive());
        user.answerNextBox(mb::Yes, QStringLiteral("Do you wish to proceed?"));
        if (!newFolder)
            user.answerNextBox(mb::Yes, QStringLiteral("Do you want to replace it with the exported file?"));
        dialog.cmdExport->click();
    };
    // The work text must match the start of the box's message; the point names the call, and the
    // end of its path, at which the run is killed.
    const struct {
        const char* work;
        FileCallPoint point;
        std::function<void()> operation;
    } cases[] = {
        {"A backup or export of the Master Database",
         {"renameat2", "/drive/nightly", false},
         [this] {
             frmManageBackups window;
             window.txtNewBackupLocation->setText(drive());
             window.txtBackupFolderName->setText(QStringLiteral("nightly"));
             user.answerNextBox(mb::Yes, QStringLiteral("Continue with this action?"));
             window.cmdOneButtonBackupOpts->click();
         }},
        {"A backup or export of the Master Database",
         {"renameat2", "/drive/whole", false},
         [this] {
             frmExportMasterDB dialog;
             dialog.txtExportLocation->setText(drive());
             dialog.txtExportNewFolderName->setText(QStringLiteral("whole"));
             dialog.cmdExport->click();
         }},
        {"An export of a User Database",
         {"renameat2", "/drive/fresh/TVKV200alice.eud", false},
         [&exportAlice] { exportAlice(true); }},
        {"An export of a User Database", {"renameat2", ".replaced", true}, [&exportAlice] { exportAlice(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.pathEnd);
        // Written anew for each case, because the drive is emptied at the end of the loop.
        writeFile(export_, "an older export");
        // A false result means the operation ended without meeting the named call, and the checks
        // below would then prove nothing.
        ASSERT_TRUE(killedRun(c.point, c.operation)) << "the work never reached that point";
        // Taken with the drive in place, before and after the start without it, so a difference
        // would come from that start.
        const QStringList killedLeft = contentsOf(drive());
        startWithTheDriveOut(QString::fromLatin1(c.work), [] {});
        EXPECT_EQ(contentsOf(drive()), killedLeft) << "nothing settled while the drive was out";

        startAgain();
        EXPECT_EQ(unfinishedWorkLeftIn(folder.path()), QStringList());
        // Unlike the moves, these cases allow one outcome: the unfinished work is removed and the
        // older export keeps its bytes.
        EXPECT_EQ(entriesOf(drive()), QStringList{QStringLiteral("TVKV200alice.eud")});
        EXPECT_EQ(readFile(export_), QByteArray("an older export"));
        expectAccountsRead({Alice, Bob});
        QDir(drive()).removeRecursively();
        makeFolder(drive());
    }
}

} // namespace
