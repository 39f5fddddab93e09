/*
 * Exercises placing a copy of a file, creating a folder and deleting a database file, directly and
 * without a dialog. PlacedCopy::place puts the copy at its target at once and returns an object
 * that decides its fate: keep makes it final, while undo, or leaving scope without either, brings
 * the former file back. Refusals come as RuntimeError, after which the tests check that the files
 * involved are unchanged.
 */
#include "MaintenanceFixture.h"

#include "base/RuntimeError.h"
#include "maintenance/FileTransfer.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"

#include <QFile>
#include <unistd.h>

namespace {

using FileTransferTest = MaintenanceTest;

} // namespace

TEST_F(FileTransferTest, ACopyReplacesAFileOnlyWhenKeptAndPutsItBackWhenUndone) {
    const QString source = local(QStringLiteral("source.eud"));
    const QString target = local(QStringLiteral("target.eud"));
    writeFile(source, "new contents");
    writeFile(target, "old contents");

    PlacedCopy::place(source, target, true).undo();
    EXPECT_EQ(readFile(target), QByteArray("old contents"));
    {
        // Neither keep nor undo is called: the new contents are visible inside the block, and the
        // destructor at its end restores the old ones.
        PlacedCopy forgotten = PlacedCopy::place(source, target, true);
        EXPECT_EQ(readFile(target), QByteArray("new contents"));
    }
    EXPECT_EQ(readFile(target), QByteArray("old contents"));

    PlacedCopy::place(source, target, true).keep();
    EXPECT_EQ(readFile(target), QByteArray("new contents"));
    EXPECT_EQ(permissionsOf(target), 0600);
    EXPECT_EQ(readFile(source), QByteArray("new contents"));
    // The full listing shows that no set-aside original or temporary file remains after the three
    // rounds.
    EXPECT_EQ(entriesOf(folder.path()), QStringList({QStringLiteral("TVKdata"), QStringLiteral("databasesV2"),
                                                     QStringLiteral("source.eud"), QStringLiteral("target.eud")}));
}

TEST_F(FileTransferTest, RefusedCopiesLeaveEveryFileAsItWas) {
    const QString source = local(QStringLiteral("source.eud"));
    writeFile(source, "only copy");
    writeFile(local(QStringLiteral("taken.eud")), "someone else's");
    // A hard link gives the same file a second name. No comparison of paths can reveal that, and
    // writing a copy over link.eud could destroy the only contents there are.
    ASSERT_EQ(
        ::link(QFile::encodeName(source).constData(), QFile::encodeName(local(QStringLiteral("link.eud"))).constData()),
        0);
    // The first two cases allow replacing and must still fail, since source and target are one
    // file. The others fail on a taken name, a missing source and a missing target folder.
    const struct {
        QString from;
        QString to;
        bool replace;
    } cases[] = {
        {source, local(QStringLiteral("./source.eud")), true},
        {source, local(QStringLiteral("link.eud")), true},
        {source, local(QStringLiteral("taken.eud")), false},
        {local(QStringLiteral("missing.eud")), local(QStringLiteral("new.eud")), false},
        {source, local(QStringLiteral("no-folder/new.eud")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        EXPECT_THROW(PlacedCopy::place(c.from, c.to, c.replace), RuntimeError);
    }
    EXPECT_EQ(readFile(source), QByteArray("only copy"));
    EXPECT_EQ(readFile(local(QStringLiteral("taken.eud"))), QByteArray("someone else's"));
    EXPECT_EQ(entriesOf(folder.path()),
              QStringList({QStringLiteral("TVKdata"), QStringLiteral("databasesV2"), QStringLiteral("link.eud"),
                           QStringLiteral("source.eud"), QStringLiteral("taken.eud")}));
}

TEST_F(FileTransferTest, ANewFolderIsPrivateAndNeverAnExistingOne) {
    CreateNewFolder(local(QStringLiteral("fresh")));
    EXPECT_EQ(permissionsOf(local(QStringLiteral("fresh"))), 0700);
    EXPECT_THROW(CreateNewFolder(local(QStringLiteral("fresh"))), RuntimeError);
    // A missing parent folder is an error; it is not created along the way.
    EXPECT_THROW(CreateNewFolder(local(QStringLiteral("missing/fresh"))), RuntimeError);
}

// A file that stays open, or beside which a log holds commits made since its copy, is kept whole; an empty log
// goes with its file.
TEST_F(FileTransferTest, ADatabaseFileIsDeletedOnlyWhenNothingSinceItsCopyIsBesideIt) {
    const QString open = local(QStringLiteral("open.eud"));
    // The handle lives until the test ends, which keeps open.eud in use while its deletion is
    // tried.
    const auto db = jet::Database::Create(open, QStringLiteral("pw"));
    const QString logged = local(QStringLiteral("logged.eud"));
    writeFile(logged, "main file");
    writeFile(logged + QStringLiteral("-wal"), "commits since the copy");
    for (const QString& path : {open, logged}) {
        SCOPED_TRACE(path.toStdString());
        // Caught by hand, because EXPECT_THROW would not check the error number; both reasons for
        // refusal must report CurrentlyLocked.
        try {
            DeleteDatabaseFile(path);
            ADD_FAILURE() << "deleted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), jet::err::CurrentlyLocked);
        }
    }
    EXPECT_TRUE(QFile::exists(open));
    EXPECT_EQ(readFile(logged), QByteArray("main file"));
    EXPECT_EQ(readFile(logged + QStringLiteral("-wal")), QByteArray("commits since the copy"));

    const QString settled = local(QStringLiteral("settled.eud"));
    writeFile(settled, "main file");
    // A log of zero length holds no commits, so it does not block the deletion.
    writeFile(settled + QStringLiteral("-wal"), "");
    DeleteDatabaseFile(settled);
    EXPECT_FALSE(QFile::exists(settled));
    EXPECT_FALSE(QFile::exists(settled + QStringLiteral("-wal")));
}
