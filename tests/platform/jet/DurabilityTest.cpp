/*
 * Counts disk syncs around single commits, and ends child processes at chosen moments to see what
 * their files hold afterwards. Children open the database, switch on the write-ahead log and add
 * rows through addPerson, one transaction each; the parent then reopens the file and reads it back
 * with namesIn. Pipes tell the parent how far a child has come. Each file is created and closed
 * before the fork, so that no SQLite connection crosses into the child. Folder listings show
 * whether the log files beside the database are gone.
 */
#include "JetTestSupport.h"

#include "platform/jet/Recordset.h"
#include "support/DiskSyncCounter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

// A commit reaches the disk before it is reported done, with few syncs, and a process killed at any moment
// leaves a file that opens with every committed write.

using namespace jet;

namespace {

// Each call is one transaction with one row, so the number of calls equals the number of commits.
// An exception on the way leaves the transaction open; callers here let it end the test or the
// child.
void addPerson(Database& db, Recordset& people, const QString& name, int count) {
    db.BeginTrans();
    people.AddNew();
    people.SetField(QStringLiteral("Name"), name);
    people.SetField(QStringLiteral("Count"), count);
    people.Update();
    db.CommitTrans();
}

// The rows come ordered by Count, not by insertion, so writers give rising counts to get their
// names back in the order written.
QStringList namesIn(Database& db) {
    QStringList names;
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT Name FROM People ORDER BY Count"), RecordsetType::Snapshot);
         !rs->IsEOF(); rs->MoveNext())
        names << rs->Field(0).toText();
    return names;
}

} // namespace

TEST_F(JetTest, ACommitSyncsTheDiskOnceOrTwice) {
    auto db = createPeople(QStringLiteral("syncs.db"));
    db->UseWriteAheadLog();
    auto people = db->OpenRecordset(QStringLiteral("People"));
    // The first commit into a new log also writes the log's header, so it is made before the
    // counting starts.
    addPerson(*db, *people, QStringLiteral("first"), 0);
    for (int n = 1; n <= 20; ++n) {
        // The counter keeps running through the process, so the cost of one commit is the
        // difference between two readings.
        const int before = DiskSyncCount();
        addPerson(*db, *people, QStringLiteral("p%1").arg(n), n);
        const int syncs = DiskSyncCount() - before;
        EXPECT_GE(syncs, 1) << "commit " << n << " was not on the disk when reported done";
        EXPECT_LE(syncs, 2) << "commit " << n;
    }
    const int before = DiskSyncCount();
    people->MoveFirst();
    // No BeginTrans comes before this edit, so Update has to commit by itself, within the same
    // bounds of one to two syncs.
    people->Edit();
    people->SetField(QStringLiteral("Count"), 100);
    people->Update();
    const int syncs = DiskSyncCount() - before;
    EXPECT_GE(syncs, 1) << "a write outside a transaction commits as well";
    EXPECT_LE(syncs, 2);
}

TEST_F(JetTest, AKilledProcessLeavesEveryCommittedWrite) {
    const QString file = path(QStringLiteral("killed.db"));
    createPeople(QStringLiteral("killed.db"))->Close();
    // The rounds share one file, so later ones also start from a file that was recovered after a
    // kill. The round's number is part of each name, as in "w7-0", to tell its rows from earlier
    // ones.
    for (const int commits : {1, 7, 40}) {
        int announced[2];
        ASSERT_EQ(pipe(announced), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // Writes, announcing each commit, until killed.
            close(announced[0]);
            try {
                auto db = Database::Open(file, true, false, QStringLiteral(";PWD=pw"));
                db->UseWriteAheadLog();
                auto people = db->OpenRecordset(QStringLiteral("People"));
                for (int n = 0;; ++n) {
                    // In the round of 7 the counts run 7000, 7001 and so on, which makes namesIn
                    // return the round's names in the order of n.
                    addPerson(*db, *people, QStringLiteral("w%1-%2").arg(commits).arg(n), commits * 1000 + n);
                    // The byte goes out after CommitTrans has returned, so every byte in the pipe
                    // stands for a commit reported as done.
                    if (write(announced[1], "c", 1) != 1)
                        _exit(2);
                }
            } catch (...) {
                // An exit code instead of a signal makes the parent's WIFSIGNALED assertion fail,
                // so an error in the writer is not taken for the kill.
                _exit(3);
            }
        }
        // The parent must give up its own write end. Otherwise the pipe would not reach its end
        // when the writer dies, and the reads below would block.
        close(announced[1]);
        char done = 0;
        for (int n = 0; n < commits; ++n)
            ASSERT_EQ(read(announced[0], &done, 1), 1) << "the writer stopped";
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        int committed = commits;
        // The writer ran on until the kill, so announcements may still be in the pipe. If 7 were
        // read and 3 are left, committed becomes 10 and the file must hold 10 or 11 of the round's
        // names.
        while (read(announced[0], &done, 1) == 1)
            ++committed;
        close(announced[0]);

        // Opening the file after the kill makes SQLite recover the commits that are still in the
        // log.
        auto db = Database::Open(file, true, false, QStringLiteral(";PWD=pw"));
        QStringList written;
        for (const QString& name : namesIn(*db))
            if (name.startsWith(QStringLiteral("w%1-").arg(commits)))
                written << name;
        // The write under way when the kill came may be in the file too.
        EXPECT_GE(written.size(), committed) << commits;
        // The writer has one commit under way at a time, so at most one can be in the file without
        // having been announced.
        EXPECT_LE(written.size(), committed + 1) << commits;
        // The names must run from 0 without a gap: a lost commit in the middle would shift the
        // later ones.
        for (int n = 0; n < written.size(); ++n)
            EXPECT_EQ(written[n], QStringLiteral("w%1-%2").arg(commits).arg(n));
        db->Close();
        EXPECT_THAT(QDir(m_dir.path()).entryList(QDir::Files), testing::ElementsAre("killed.db"))
            << "closed, the file is one file again";
    }
}

// A program that ends with the database still open leaves it whole and one file, as a closed one.
TEST_F(JetTest, AProgramEndingWithTheDatabaseOpenLeavesOneFile) {
    const QString file = path(QStringLiteral("left.db"));
    createPeople(QStringLiteral("left.db"))->Close();
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        try {
            // Never closed: the program's end finds it open.
            Database* db = Database::Open(file, true, false, QStringLiteral(";PWD=pw")).release();
            db->UseWriteAheadLog();
            // The record set is a local of the try block and is destroyed there. The released
            // database is what remains open when the program ends.
            auto people = db->OpenRecordset(QStringLiteral("People"));
            addPerson(*db, *people, QStringLiteral("last"), 1);
        } catch (...) {
            _exit(3);
        }
        // std::exit runs exit handlers and static destructors, which _exit would skip, so the open
        // database can still be closed. It does not unwind the stack, so the fixture's temporary
        // folder stays for the parent.
        std::exit(0);
    }
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the program did not end normally";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_THAT(QDir(m_dir.path()).entryList(QDir::Files), testing::ElementsAre("left.db"));
    auto db = Database::Open(file, true, false, QStringLiteral(";PWD=pw"));
    EXPECT_THAT(namesIn(*db), testing::ElementsAre("last"));
}

// The log a killed process left is written into the file without the password, so that the main file alone,
// copied, holds every commit.
TEST_F(JetTest, TheLogAKilledProcessLeftIsWrittenIntoTheFileWithoutThePassword) {
    const QString file = path(QStringLiteral("left.db"));
    createPeople(QStringLiteral("left.db"))->Close();
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        try {
            auto db = Database::Open(file, true, false, QStringLiteral(";PWD=pw"));
            db->UseWriteAheadLog();
            auto people = db->OpenRecordset(QStringLiteral("People"));
            for (int n = 0; n < 300; ++n)
                addPerson(*db, *people, QStringLiteral("p%1").arg(n), n);
            // SIGKILL cannot be caught, so neither destructors nor exit handlers get to write the
            // log back. The exit code below is reached after an exception.
            raise(SIGKILL);
        } catch (...) {
        }
        _exit(3);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Without a filled log the rest would prove nothing about writing it back.
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);

    // The call gets the path and no password: encrypted pages can be moved from the log into the
    // file as they are.
    Database::WriteLogIntoFile(file);
    EXPECT_THAT(QDir(m_dir.path()).entryList(QDir::Files), testing::ElementsAre("left.db"));
    const QString copy = path(QStringLiteral("copy.db"));
    // Only the main file is copied. A commit left behind in the log would be missing from the 300
    // rows counted in the copy.
    ASSERT_TRUE(QFile::copy(file, copy));
    auto db = Database::Open(copy, true, false, QStringLiteral(";PWD=pw"));
    EXPECT_EQ(namesIn(*db).size(), 300);
}

// A file another process holds is left to it.
TEST_F(JetTest, TheLogOfAFileAnotherProcessHoldsIsLeftToIt) {
    const QString file = path(QStringLiteral("held.db"));
    createPeople(QStringLiteral("held.db"))->Close();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(ready[0]);
        try {
            auto db = Database::Open(file, true, false, QStringLiteral(";PWD=pw"));
            db->UseWriteAheadLog();
            auto people = db->OpenRecordset(QStringLiteral("People"));
            addPerson(*db, *people, QStringLiteral("held"), 1);
            // The signal follows a commit, so by the time the parent goes on the file is held and
            // the log has content.
            if (write(ready[1], "r", 1) != 1)
                _exit(2);
            // The holder sleeps with the database open until the parent kills it.
            pause();
        } catch (...) {
            _exit(3);
        }
    }
    // With the parent's write end closed, a holder that fails early ends the pipe, and the read
    // below returns 0 instead of blocking.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    try {
        Database::WriteLogIntoFile(file);
        ADD_FAILURE() << "the log of a file in use was written back";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InUseExclusively);
    }
    // The refused call must leave the log in place, since the holder still depends on it.
    EXPECT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    kill(holder, SIGKILL);
    // The holder is reaped before the test ends, so it no longer uses the folder when the fixture
    // removes it.
    waitpid(holder, nullptr, 0);
}
