/*
 * Runs first starts, account creation, copies, moves and data file rewrites in a temporary program
 * folder, then reads the results back from disk. One group compares permission bits, expecting
 * 0700 for folders and 0600 for files; the other puts backslashes into folder names and expects
 * the same files to be found on a second start. The master database is global state, so the
 * fixture resets it around each test.
 */
#include "StorageFixtures.h"

#include "base/FileIdentity.h"
#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gmock/gmock.h>
#include <sys/stat.h>

using testing::IsSupersetOf;
using testing::Pair;

namespace {

// The most permissive mask there is, for the life of the object: whatever is made private is made so by
// its own mode, not by the user's mask.
class OpenUmask {
public:
    // umask returns the mask it replaces, which the destructor puts back. The mask belongs to the
    // whole process, so leaving it at 0 would affect later tests.
    OpenUmask() : m_previous(::umask(0)) {}
    ~OpenUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

mode_t modeOf(const QString& path) {
    // Zeroed first, so a path that cannot be examined yields mode 0 and fails the comparison
    // instead of giving a random value.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // Drops the file type bits and keeps the permissions with the set-id and sticky bits.
    return info.st_mode & 07777;
}

// Every folder and file below root, by its path relative to root, with its mode.
std::map<std::string, mode_t> modesBelow(const QString& root) {
    std::map<std::string, mode_t> modes;
    // Hidden entries are included so that a leftover temporary file shows up in an exact
    // comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        modes[QDir(root).relativeFilePath(path).toStdString()] = modeOf(path);
    }
    return modes;
}

// A first start in a program folder that does not exist yet, and the first account.
void installWithAccount(const QString& account) {
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // an incomplete installation.
    ASSERT_TRUE(ensureProgramFolder());
    writeFile(toLocalPath(FirstUseMarkerPath()), "");
    ScriptedDesktop user;
    // The answer has to be queued before the call that shows the box.
    user.answerNextBox(mb::OK, "Initialising Tarvik for first time use.");
    OpenMasterDBAndLoadGlobalPrefs();
    ASSERT_TRUE(gMasterDB);
    QString location, fileName;
    ASSERT_EQ(CreateNewUserAccount(account, "pass word", location, fileName, true, "\\databasesV2\\"), AccountCreated);
}

class PrivateFiles : public testing::Test {
protected:
    // Resetting here as well as in TearDown keeps a database left open by an earlier test from
    // leaking into this one. TearDown runs before the temp member is destroyed.
    void SetUp() override { resetMasterDBState(); }
    void TearDown() override { resetMasterDBState(); }

    TempProgramFolder temp;
};

TEST_F(PrivateFiles, AnInstallationItsAccountsAndCopiesAreTheOwnersAlone) {
    OpenUmask open;
    // Neither share nor Tarvik exists yet, so both must be created, and both are expected to be
    // private.
    setProgramFolder(temp.file("share/Tarvik"));
    installWithAccount("bob");
    ScriptedDesktop user;
    MakeFolder(programFolder() + "\\DBV2Backup\\2026");
    ASSERT_EQ(CopyFileChecked(DefaultMasterDBPath(), programFolder() + "\\DBV2Backup\\2026\\master.emd"), 0);
    writeFile(temp.file("share/Tarvik/DBV2Backup/2026/old.eud"), "an earlier copy");
    ::chmod(QFile::encodeName(temp.file("share/Tarvik/DBV2Backup/2026/old.eud")).constData(), 0644);
    // The target already exists with mode 0644. Copying over it must tighten the mode to 0600, not
    // just replace the contents.
    ASSERT_EQ(
        CopyFileChecked(DefaultDatabaseFolder() + "TVKV200bob.eud", programFolder() + "\\DBV2Backup\\2026\\old.eud"),
        0);
    ASSERT_EQ(MoveFile(programFolder() + "\\DBV2Backup\\2026\\master.emd", programFolder() + "\\moved.emd"), 0);
    resetMasterDBState();

    // The match is exact: an extra file fails it just as a wrong mode does.
    EXPECT_THAT(modesBelow(temp.path()),
                testing::UnorderedElementsAre(
                    Pair("share", 0700), Pair("share/Tarvik", 0700), Pair("share/Tarvik/TVKdata", 0700),
                    Pair("share/Tarvik/TVKdata/TVKV2.ini", 0600), Pair("share/Tarvik/databasesV2", 0700),
                    Pair("share/Tarvik/databasesV2/TVKV2MasterDB.emd", 0600),
                    Pair("share/Tarvik/databasesV2/TVKV200bob.eud", 0600), Pair("share/Tarvik/DBV2Backup", 0700),
                    Pair("share/Tarvik/DBV2Backup/2026", 0700), Pair("share/Tarvik/DBV2Backup/2026/old.eud", 0600),
                    Pair("share/Tarvik/moved.emd", 0600)));
}

TEST_F(PrivateFiles, ARewrittenDataFileStaysPrivate) {
    OpenUmask open;
    ScriptedDesktop user;
    writeFile(toLocalPath(DataFilePath()), "MasterDBMainLoc=x\r\n");
    ::chmod(QFile::encodeName(toLocalPath(DataFilePath())).constData(), 0644);
    // Both the old contents and the readable mode 0644 have to be replaced.
    ASSERT_EQ(WriteDataFile("a", "b", "c"), 0);
    EXPECT_EQ(modeOf(toLocalPath(DataFilePath())), 0600u);
    EXPECT_EQ(readFile(toLocalPath(DataFilePath())), "MasterDBMainLoc=a\r\nMDBLocalBULoc=b\r\nMDBNetBULoc=c\r\n");
    // No temporary file may stay behind next to the rewritten one.
    EXPECT_THAT(QDir(toLocalPath(DataFolder())).entryList(QDir::Files | QDir::Hidden),
                testing::ElementsAre("TVKV2.ini"));
}

TEST_F(PrivateFiles, ACopyOntoALinkWritesTheLinkedFile) {
    ScriptedDesktop user;
    writeFile(temp.file("source"), "new");
    writeFile(temp.file("kept/target"), "old");
    ASSERT_TRUE(QFile::link(temp.file("kept/target"), temp.file("link")));
    // The copy must go through the link. Replacing the link itself would leave the target with its
    // old contents.
    ASSERT_EQ(CopyFileChecked(temp.file("source"), temp.file("link")), 0);
    EXPECT_TRUE(QFileInfo(temp.file("link")).isSymLink());
    EXPECT_EQ(readFile(temp.file("kept/target")), "new");
    EXPECT_EQ(modeOf(temp.file("kept/target")), 0600u);
}

// A backslash is an ordinary character of a folder name here; only the stored locations use it as a separator.
class BackslashInProgramFolder : public PrivateFiles, public testing::WithParamInterface<const char*> {};

TEST_P(BackslashInProgramFolder, IsKeptAndFoundAgain) {
    const QString odd = temp.file(GetParam());
    setProgramFolder(odd);
    installWithAccount("carol");
    EXPECT_TRUE(QFileInfo(odd + "/databasesV2/TVKV2MasterDB.emd").isFile());
    EXPECT_TRUE(QFileInfo(odd + "/databasesV2/TVKV200carol.eud").isFile());
    EXPECT_TRUE(QFileInfo(odd + "/TVKdata/TVKV2.ini").isFile());
    // The first path component must be the sole entry: had "a\b" been split at the backslash, a
    // folder "a" would appear instead.
    EXPECT_THAT(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                testing::ElementsAre(QString(GetParam()).section(u'/', 0, 0)));

    // The next start finds everything again.
    resetMasterDBState();
    ScriptedDesktop user;
    // Unlike the first start, this one has no box scripted.
    OpenMasterDBAndLoadGlobalPrefs();
    ASSERT_TRUE(gMasterDB);
    const QList<UsernameLocationEntry> accounts = GetUsernameLocationList();
    ASSERT_EQ(accounts.size(), 1);
    // The listed location carries stored separators, so it is converted before the two files are
    // compared.
    EXPECT_TRUE(isSameFile(toLocalPath(accounts[0].Main_File_Location + accounts[0].Main_File_Name),
                           odd + "/databasesV2/TVKV200carol.eud"));
}

INSTANTIATE_TEST_SUITE_P(Folders, BackslashInProgramFolder,
                         testing::Values("a\\b/Tarvik", "share/Tarvik\\", "\\lead/Tarvik"));

} // namespace
