#include "MaintenanceFixture.h"
#include "NextStart.h"

#include "maintenance/RecoverUnfinishedWork.h"
#include "maintenance/frmExportUserDB.h"
#include "maintenance/frmManageBackups.h"
#include "maintenance/frmMasterDBChoice.h"
#include "maintenance/frmMoveUserDB.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// A maintenance operation killed at any of its steps leaves, once the program has started again, the state
// before it or the finished one, nothing half made and no file of its own lying about.

namespace {

struct KillCase {
    FileCallPoint point;
    bool finished; // the state the next start must leave
};

std::string describe(const FileCallPoint& point) {
    return std::string(point.after ? "after " : "before ") + point.call + " of ..." + point.pathEnd;
}

class InterruptedWorkTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAccount(Alice);
        createAccount(Bob, QStringLiteral("\\elsewhere\\"));
    }

    // The operation killed at the case's point, and the next start; then no journal, temporary copy or
    // unfinished folder is left anywhere in the program folder, and every account reads what it holds.
    void killAt(const KillCase& c, const std::function<void()>& operation) {
        ASSERT_TRUE(killedRunThenNextStart(c.point, operation)) << "the operation never reached that point";
        EXPECT_EQ(unfinishedWorkLeftIn(folder.path()), QStringList());
        expectAccountsRead({Alice, Bob});
    }

    const TestAccount Alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
    const TestAccount Bob{QStringLiteral("bob"), QStringLiteral("Bob-pw22"), {QStringLiteral("mail")}};
};

} // namespace

TEST_F(InterruptedWorkTest, AKilledMoveOfTheMasterDatabaseLeavesOneMasterAndDoesNotBlockTheNextMove) {
    const QString old = OpenMasterDBPath();
    const QString moved = local(QStringLiteral("new/TVKV2MasterDB.emd"));
    makeFolder(local(QStringLiteral("new")));
    const KillCase cases[] = {
        {{"renameat2", "/new/TVKV2MasterDB.emd", false}, false},
        {{"renameat2", "/new/TVKV2MasterDB.emd", true}, false},
        {{"rename", "/TVKV2.ini", false}, false},
        {{"rename", "/TVKV2.ini", true}, true},
    };
    // Each move after the first is a retry of one that was killed.
    for (const KillCase& c : cases) {
        SCOPED_TRACE(describe(c.point));
        killAt(c, [this] {
            frmMoveMasterDB dialog;
            dialog.txtImportLocation->setText(local(QStringLiteral("new")));
            user.answerNextBox(mb::Yes, QStringLiteral("The Master Database will be moved from,"));
            dialog.cmdImport->click();
        });
        EXPECT_EQ(OpenMasterDBPath(), c.finished ? moved : old);
        EXPECT_EQ(recordedMasterDB(), c.finished ? moved : old);
        EXPECT_EQ(QFile::exists(old), !c.finished);
        EXPECT_EQ(entriesOf(local(QStringLiteral("new"))),
                  c.finished ? QStringList{QStringLiteral("TVKV2MasterDB.emd")} : QStringList());
    }
}

// Killed between the sync of the moved copy's journal and the end of its commit: the journal of a copy that is
// gone must not be rolled into the next move's copy, which then lacks what was written in between.
TEST_F(InterruptedWorkTest, AKilledMoveOfTheMasterDatabaseLeavesNoJournalForTheNextMove) {
    const QString moved = local(QStringLiteral("new/TVKV2MasterDB.emd"));
    makeFolder(local(QStringLiteral("new")));
    const auto moveMaster = [this](int boxes) {
        frmMoveMasterDB dialog;
        dialog.txtImportLocation->setText(local(QStringLiteral("new")));
        user.answerNextBox(mb::Yes, QStringLiteral("The Master Database will be moved from,"));
        if (boxes > 1)
            user.answerNextBox(mb::OK, QStringLiteral("Master Database moved to:"));
        dialog.show();
        QTest::mouseClick(dialog.cmdImport, Qt::LeftButton);
    };
    ASSERT_TRUE(killedRunThenNextStart({"fsync", "/new/TVKV2MasterDB.emd", false}, [&] { moveMaster(1); }))
        << "the move never wrote its copy";
    EXPECT_EQ(entriesOf(local(QStringLiteral("new"))), QStringList());

    const TestAccount carol{QStringLiteral("carol"), QStringLiteral("Carol-pw3"), {QStringLiteral("shop")}};
    createAccount(carol);
    moveMaster(2);
    restart();
    EXPECT_EQ(OpenMasterDBPath(), moved);
    EXPECT_EQ(entriesOf(local(QStringLiteral("new"))), QStringList{QStringLiteral("TVKV2MasterDB.emd")});
    expectAccountsRead({Alice, Bob, carol});
}

TEST_F(InterruptedWorkTest, AKilledMoveOfAUserDatabaseLeavesItsFileInOnePlace) {
    const QString old = databaseFileOf(Bob.name);
    const QString moved = local(QStringLiteral("newhome/TVKV200bob.eud"));
    makeFolder(local(QStringLiteral("newhome")));
    const struct {
        KillCase kill;
        bool occupied; // a file of that name is at the destination, and the user agrees to replace it
    } cases[] = {
        {{{"renameat2", "/newhome/TVKV200bob.eud", false}, false}, false},
        {{{"renameat2", "/newhome/TVKV200bob.eud", true}, false}, false},
        {{{"renameat2", ".replaced", true}, false}, true},
        {{{"renameat2", "/newhome/TVKV200bob.eud", true}, false}, true},
        {{{"unlink", "/elsewhere/TVKV200bob.eud", false}, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.kill.point) + (c.occupied ? " replacing a file" : ""));
        if (c.occupied)
            writeFile(moved, "a file the user agreed to replace");
        killAt(c.kill, [&] {
            frmMoveUserDB dialog;
            dialog.cmbUsername->setEditText(Bob.name);
            dialog.cmbUsername_Click();
            dialog.txtNewUserDBLocation->setText(local(QStringLiteral("newhome")));
            user.answerNextBox(mb::Yes, QStringLiteral("Are you sure?"));
            if (c.occupied)
                user.answerNextBox(mb::Yes, QStringLiteral("continue with this database move?"));
            dialog.cmdMove->click();
        });
        EXPECT_EQ(databaseFileOf(Bob.name), c.kill.finished ? moved : old);
        EXPECT_EQ(QFile::exists(old), !c.kill.finished);
        if (c.occupied) {
            EXPECT_EQ(readFile(moved), QByteArray("a file the user agreed to replace"));
        } else if (!c.kill.finished) {
            EXPECT_FALSE(QFile::exists(moved));
        }
        if (!c.kill.finished)
            QFile::remove(moved);
    }
}

TEST_F(InterruptedWorkTest, AKilledBackupLeavesNoFolderThatLooksFinished) {
    makeFolder(local(QStringLiteral("backups")));
    const QString backup = local(QStringLiteral("backups/nightly"));
    const KillCase cases[] = {
        {{"renameat2", "/TVKV2MasterDB.emd", true}, false},
        {{"renameat2", "/databasesV2/TVKV200alice.eud", true}, false},
        {{"renameat2", "/databasesV2/TVKV200bob.eud", true}, false},
        {{"renameat2", "/backups/nightly", true}, true},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(describe(c.point));
        killAt(c, [this] {
            frmManageBackups window;
            window.txtNewBackupLocation->setText(local(QStringLiteral("backups")));
            window.txtBackupFolderName->setText(QStringLiteral("nightly"));
            user.answerNextBox(mb::Yes, QStringLiteral("Continue with this action?"));
            window.cmdOneButtonBackupOpts->click();
        });
        EXPECT_EQ(entriesOf(local(QStringLiteral("backups"))),
                  c.finished ? QStringList{QStringLiteral("nightly")} : QStringList());
    }
    EXPECT_EQ(entriesOf(backup), QStringList({QStringLiteral("TVKV2MasterDB.emd"), QStringLiteral("databasesV2")}));
    EXPECT_EQ(entriesOf(backup + QStringLiteral("/databasesV2")),
              QStringList({QStringLiteral("TVKV200alice.eud"), QStringLiteral("TVKV200bob.eud")}));
    EXPECT_EQ(TestMasterDatabase(backup + QStringLiteral("/TVKV2MasterDB.emd"), QString::fromLatin1(MasterDBPassword)),
              0);
}

TEST_F(InterruptedWorkTest, AKilledExportOfAUserDatabaseLeavesTheFileThatWasThereOrTheExport) {
    const QString exports = local(QStringLiteral("exports"));
    makeFolder(exports);
    writeFile(exports + QStringLiteral("/TVKV200alice.eud"), "an older export");
    const struct {
        KillCase kill;
        bool newFolder;
    } cases[] = {
        {{{"mkdir", "/exports/fresh/", true}, false}, true},
        {{{"renameat2", "/exports/fresh/TVKV200alice.eud", false}, false}, true},
        {{{"renameat2", ".replaced", true}, false}, false},
        {{{"renameat2", "/exports/TVKV200alice.eud", true}, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.kill.point));
        killAt(c.kill, [&] {
            frmExportUserDB dialog;
            dialog.cmbUsername->setEditText(Alice.name);
            dialog.chkAutoSelectFilename->setChecked(false);
            dialog.chkCreateExportFolder->setChecked(c.newFolder);
            dialog.txtExportFolderFileName->setText(QStringLiteral("fresh"));
            dialog.txtExportLocation->setText(exports);
            user.answerNextBox(mb::Yes, QStringLiteral("Do you wish to proceed?"));
            if (!c.newFolder)
                user.answerNextBox(mb::Yes, QStringLiteral("Do you want to replace it with the exported file?"));
            dialog.cmdExport->click();
        });
        EXPECT_EQ(entriesOf(exports), QStringList{QStringLiteral("TVKV200alice.eud")});
        EXPECT_EQ(readFile(exports + QStringLiteral("/TVKV200alice.eud")),
                  c.kill.finished ? readFile(databaseFileOf(Alice.name)) : QByteArray("an older export"));
    }
}

// Nothing is made before its journal is whole, so a journal cut short is all there is to remove.
TEST_F(InterruptedWorkTest, AJournalCutShortWhileItWasWrittenIsRemovedAndNothingElse) {
    const QStringList before = entriesOf(folder.path());
    writeFile(local(QStringLiteral("Unfinished-Ab12Cd.journal")), R"({"from":"/somewhere/TVKV2MasterDB.e)");
    RecoverUnfinishedWork();
    EXPECT_EQ(entriesOf(folder.path()), before);
    reopenMasterDBAsAtStart();
    expectAccountsRead({Alice, Bob});
}

// A journal that was written whole but cannot be read, or whose work this version does not know, describes
// work that may have been left half done: it is kept, and the user told once what it names.
TEST_F(InterruptedWorkTest, AJournalThatCannotBeSettledIsKeptAndTheUserToldOnce) {
    const QString stray = local(QStringLiteral("stray-folder"));
    makeFolder(stray);
    const QString unknown = local(QStringLiteral("Unfinished-Ab12Cd.journal"));
    const QString garbled = local(QStringLiteral("Unfinished-Ef34Gh.journal"));
    writeFile(unknown, R"({"folder":")" + stray.toUtf8() + R"(","kind":"copy-to-cloud"})");
    writeFile(garbled, "\x01\x02 this is no journal }");
    // One that cannot be opened at all.
    ASSERT_TRUE(QFile::link(local(QStringLiteral("gone")), local(QStringLiteral("Unfinished-Ij56Kl.journal"))));
    user.answerNextBox(mb::OK,
                       QStringLiteral("Work of the kind \"copy-to-cloud\": this version of Tarvik does not know it"));
    RecoverUnfinishedWork();
    const QString told = user.boxes().isEmpty() ? QString() : user.boxes().constLast().prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("Unfinished work: its record cannot be read"))) << told.toStdString();
    EXPECT_TRUE(told.contains(stray)) << told.toStdString();
    const QStringList kept{QStringLiteral("Unfinished-Ab12Cd.told.journal"),
                           QStringLiteral("Unfinished-Ef34Gh.told.journal")};
    const QString keptLink = local(QStringLiteral("Unfinished-Ij56Kl.told.journal"));
    EXPECT_EQ(entriesOf(folder.path()).filter(QStringLiteral(".journal")), kept);
    EXPECT_TRUE(QFileInfo(keptLink).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(stray));

    // Tried again at the next start, without telling again.
    RecoverUnfinishedWork();
    EXPECT_EQ(entriesOf(folder.path()).filter(QStringLiteral(".journal")), kept);
    EXPECT_TRUE(QFileInfo(keptLink).isSymLink());
    reopenMasterDBAsAtStart();
    expectAccountsRead({Alice, Bob});
}

// A journal of a master move that an earlier start kept: the program ran on since, and the master database the
// user chose meanwhile, with the accounts made in it, is not the move's to undo or delete.
TEST_F(InterruptedWorkTest, AKeptJournalOfAMasterMoveLeavesTheMasterDatabasesUsedSince) {
    const QString live = OpenMasterDBPath();
    const QString other = local(QStringLiteral("other/TVKV2MasterDB.emd"));
    makeFolder(local(QStringLiteral("new")));
    makeFolder(local(QStringLiteral("other")));
    ASSERT_TRUE(CreateMasterDatabase(local(QStringLiteral("other/")), MasterDBFileName, MasterDBPassword));
    const auto chooseMaster = [](const QString& path) {
        QString chosen = path;
        ASSERT_EQ(SetMasterDBLocation(LocMasterDB, chosen, QString(), true), 0);
        restart();
    };
    const struct {
        const char* what;
        QString from;
        QString to;
        QStringList chosenSince; // the account is made in the first
        TestAccount account;
    } cases[] = {
        {"another master chosen since",
         live,
         local(QStringLiteral("new/TVKV2MasterDB.emd")),
         {other},
         {QStringLiteral("carol"), QStringLiteral("Carol-pw3"), {QStringLiteral("shop")}}},
        {"the old master used again since",
         other,
         live,
         {other, live},
         {QStringLiteral("dave"), QStringLiteral("Dave-pw44"), {QStringLiteral("forum")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(local(QStringLiteral("Unfinished-Ab12Cd.told.journal")),
                  R"({"from":")" + c.from.toUtf8() + R"(","kind":"master-move","to":")" + c.to.toUtf8() + R"("})");
        for (const QString& master : c.chosenSince) {
            chooseMaster(master);
            if (master == c.chosenSince.constFirst())
                createAccount(c.account);
        }

        startAgain();
        EXPECT_EQ(recordedMasterDB(), c.chosenSince.constLast());
        EXPECT_EQ(unfinishedWorkLeftIn(folder.path()), QStringList());
        chooseMaster(c.chosenSince.constFirst());
        expectAccountsRead({c.account});
    }
}
