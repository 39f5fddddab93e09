#include "MaintenanceFixture.h"
#include "NextStart.h"

#include "base/VbText.h"
#include "maintenance/RecoverUnfinishedWork.h"
#include "maintenance/frmMasterDBChoice.h"
#include "maintenance/frmMoveUserDB.h"
#include "platform/desktop/MsgBox.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

// A move killed at any of its steps, then a start while the folder it moved to is out of reach (a drive not
// mounted): that start settles nothing of the move and tells the user once; the start once the folder is back
// settles it, with every account whole and nothing of the move left behind.

namespace {

class MoveOutOfReach : public MaintenanceTest {
protected:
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
        const QString unmounted = local(QStringLiteral("drive-unmounted"));
        ASSERT_TRUE(QDir().rename(drive(), unmounted));
        const bool journalLeft = !QDir(folder.path()).entryList({QStringLiteral("Unfinished-*.journal")}).isEmpty();
        if (journalLeft)
            user.answerNextBox(mb::OK, work + QStringLiteral(": ") + drive());
        RecoverUnfinishedWork();
        EXPECT_TRUE(user.allAnswersUsed()) << "the kept work is told of";
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("Unfinished-*.told.journal")}).size(),
                  journalLeft ? 1 : 0)
            << "the work is kept for the start that reaches the drive";
        whileOut();
        ASSERT_TRUE(QDir().rename(unmounted, drive()));
    }

    const TestAccount Alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    const TestAccount Bob{QStringLiteral("bob"), QStringLiteral("Bob-pw22"), {QStringLiteral("mail")}};
};

TEST_F(MoveOutOfReach, AKilledMasterDatabaseMoveIsSettledOnceItsDriveIsBack) {
    const QString old = OpenMasterDBPath();
    const QString moved = drive() + QStringLiteral("/TVKV2MasterDB.emd");
    // The dialog is opened before the kills count the move's calls; the child ends with it open, killed or not.
    const auto moveTo = [this](const QString& folder) {
        auto* dialog = new frmMoveMasterDB;
        dialog->txtImportLocation->setText(folder);
        user.answerNextBox(mb::Yes, QStringLiteral("The Master Database will be moved from,"));
        user.answerNextBox(mb::OK, QStringLiteral("Master Database moved to:"));
        return dialog;
    };
    frmMoveMasterDB* dialog = nullptr;
    const auto prepare = [&] { dialog = moveTo(drive()); };
    const auto move = [&dialog] { dialog->cmdImport->click(); };
    QList<int> undone;
    QList<int> finished;
    for (int call = 1; killedRun(call, prepare, move); ++call) {
        SCOPED_TRACE(QStringLiteral("killed before file-system call %1").arg(call).toStdString());
        startWithTheDriveOut(QStringLiteral("A move of the Master Database"), [&] {
            // The data file names where the master database is: the old file, or the moved one on the drive.
            const QString named = recordedMasterDB();
            EXPECT_TRUE(named == moved || (named == old && QFileInfo::exists(old))) << named.toStdString();
            if (named == old) {
                reopenMasterDBAsAtStart();
                EXPECT_EQ(OpenMasterDBPath(), old) << "the start opens it";
            }
        });

        startAgain();
        EXPECT_EQ(unfinishedWorkLeftIn(folder.path()), QStringList());
        expectAccountsRead({Alice, Bob});
        const bool moveStands = OpenMasterDBPath() == moved;
        (moveStands ? finished : undone).append(call);
        EXPECT_EQ(QFileInfo::exists(old), !moveStands) << "one master database, no stray copy";
        EXPECT_EQ(entriesOf(drive()), moveStands ? QStringList{QStringLiteral("TVKV2MasterDB.emd")} : QStringList());
        if (moveStands) {
            const std::unique_ptr<frmMoveMasterDB> back(moveTo(QFileInfo(old).absolutePath()));
            back->cmdImport->click();
        }
        ASSERT_EQ(OpenMasterDBPath(), old);
    }
    EXPECT_FALSE(undone.isEmpty());
    EXPECT_FALSE(finished.isEmpty());
}

TEST_F(MoveOutOfReach, AKilledUserDatabaseMoveIsSettledOnceItsDriveIsBack) {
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
        if (moveStands) {
            ASSERT_TRUE(QFile::rename(moved, old));
            ASSERT_EQ(SetUserDBLocation(Bob.name, oldLocation, QFileInfo(old).fileName()), vbTrue);
        }
    }
    EXPECT_FALSE(undone.isEmpty());
    EXPECT_FALSE(finished.isEmpty());
}

} // namespace
