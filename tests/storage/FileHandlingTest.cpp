/*
 * Exercises the file helpers against real files in a temporary folder: existence checks, path
 * text, free names, relative paths, copying, moving, renaming and the data folder. Paths are
 * passed both plain and through stored(), and both spellings must reach the same file. Where a
 * helper shows a message box, the answer is queued on a ScriptedDesktop before the call, in the
 * order the boxes appear. After a refusal the tests also look at the disk, because a right return
 * code with lost data would still be a failure.
 */
#include "StorageFixtures.h"
#include "base/ProgramFolder.h"
#include "base/RuntimeError.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basFileHandling.h"
#include "support/ScriptedDesktop.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(FileExists, FindsFilesAndFoldersButNotBlanks) {
    TempProgramFolder folder;
    writeFile(folder.file("a.txt"), "x");
    EXPECT_TRUE(FileExists(folder.file("a.txt")));
    EXPECT_TRUE(FileExists(stored(folder.file("a.txt"))));
    // A folder counts as existing here, so a true result does not mean the path can be opened as a
    // file; FolderExists makes that distinction.
    EXPECT_TRUE(FileExists(folder.path()));
    EXPECT_FALSE(FileExists(folder.file("b.txt")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("   "));
}

TEST(FolderExists, TellsFoldersFromFilesAndKnowsTheRoot) {
    TempProgramFolder folder;
    writeFile(folder.file("a.txt"), "x");
    EXPECT_TRUE(FolderExists(folder.path()));
    EXPECT_TRUE(FolderExists(stored(folder.path()) + "\\"));
    EXPECT_FALSE(FolderExists(folder.file("a.txt")));
    EXPECT_FALSE(FolderExists(folder.file("missing")));
    EXPECT_FALSE(FolderExists(""));
    EXPECT_TRUE(FolderExists("/"));
    // A lone backslash is the root, just like "/", while a drive letter such as "C:" is no drive
    // in this port of the path rules.
    EXPECT_TRUE(FolderExists("\\"));
    EXPECT_TRUE(DriveExists("/"));
    EXPECT_FALSE(DriveExists("C:"));
    EXPECT_FALSE(DriveExists(""));
}

TEST(TrailingBackslash, StripsAndAdds) {
    // Blanks go before the backslash is looked for, otherwise the trailing ones would hide it.
    // Just one backslash is removed, so the doubled one in the next check keeps its first.
    EXPECT_EQ(StripTrailingBackslash("  C:\\data\\  "), "C:\\data");
    EXPECT_EQ(StripTrailingBackslash("C:\\data\\\\"), "C:\\data\\");
    // An empty folder text becomes "\", which FolderExists takes for the root, so callers must
    // rule out empty text beforehand if they mean "no folder".
    EXPECT_EQ(AddTrailingBackslash(QString()), "\\");
    EXPECT_EQ(AddTrailingBackslash(QString("a\\")), "a\\");
    // The second argument decides whether the caller's variable changes: false only returns the
    // result, true also writes it back.
    QString path = "a";
    EXPECT_EQ(AddTrailingBackslash(path, false), "a\\");
    EXPECT_EQ(path, "a");
    EXPECT_EQ(AddTrailingBackslash(path, true), "a\\");
    EXPECT_EQ(path, "a\\");
    // The joined text is five characters long with the NUL inside it, so the cut has to come from
    // TrimAtNul and not from building the string.
    EXPECT_EQ(TrimAtNul(QString("ab") + QChar(0) + "cd"), "ab");
    EXPECT_EQ(TrimAtNul("abc"), "abc");
}

TEST(MakeUniqueFileName, CountsUpBeforeTheExtension) {
    TempProgramFolder folder;
    const QString dir = stored(folder.path());
    // A free name comes back unchanged and without its folder. Once it is taken, a three-digit
    // counter goes before the extension, or at the end if there is none.
    EXPECT_EQ(MakeUniqueFileName(dir, "TVKV200bob.eud", 999), "TVKV200bob.eud");
    writeFile(folder.file("TVKV200bob.eud"), "x");
    EXPECT_EQ(MakeUniqueFileName(dir, "TVKV200bob.eud", 999), "TVKV200bob-001.eud");
    writeFile(folder.file("TVKV200bob-001.eud"), "x");
    EXPECT_EQ(MakeUniqueFileName(dir + "\\", "TVKV200bob.eud", 999), "TVKV200bob-002.eud");
    writeFile(folder.file("noext"), "x");
    EXPECT_EQ(MakeUniqueFileName(dir, "noext", 999), "noext-001");
    // With a limit of 2 the plain name, -001 and -002 are now all taken. The result is then no
    // proof that a name is free, so a caller that must not overwrite has to check again.
    writeFile(folder.file("TVKV200bob-002.eud"), "x");
    // Every try taken: the first candidate, although it is taken.
    EXPECT_EQ(MakeUniqueFileName(dir, "TVKV200bob.eud", 2), "TVKV200bob-001.eud");
}

TEST(GetRelativePath, LeadsFromOneFolderToAnother) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // The shared start is dropped, each remaining source folder gives one "..", and the rest of
    // the target follows: from /p/a/b/ to /p/x/y/ that is two steps up, then x\y. A target below
    // the source starts with ".\", and an empty source gives empty text.
    for (const Case& c : {Case{"/p/databasesV2/", "/p/databasesV2", "."},
                          Case{"/p\\databasesV2\\", "/p\\databasesV2\\users\\", ".\\users"},
                          Case{"/p/a", "/p/c", "..\\c"}, Case{"/p/a/b", "/p", "..\\.."},
                          Case{"/p/a/b/", "/p/x/y/", "..\\..\\x\\y"}, Case{"/", "/p", ".\\p"}, Case{"", "/p", ""}})
        EXPECT_EQ(GetRelativePath(c.from, c.to), c.expected) << c.from << " -> " << c.to;
}

TEST(CopyFileChecked, CopiesOverAnExistingFile) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    writeFile(folder.file("a"), "new");
    // The old text is longer on purpose: a copy that did not cut the target first would leave "new
    // and longer".
    writeFile(folder.file("b"), "old and longer");
    EXPECT_EQ(CopyFileChecked(folder.file("a"), stored(folder.file("b"))), 0);
    EXPECT_EQ(readFile(folder.file("b")), "new");
    EXPECT_EQ(readFile(folder.file("a")), "new");
}

TEST(CopyFileChecked, RefusesTheSourceUnderAnotherSpelling) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    writeFile(folder.file("dir/a"), "keep me");
    ASSERT_TRUE(QFile::link(folder.file("dir"), folder.file("alias")));
    // A hard link is one file under a name no path cleaning can map back to the first.
    ASSERT_EQ(::link(QFile::encodeName(folder.file("dir/a")).constData(),
                     QFile::encodeName(folder.file("dir/hard")).constData()),
              0);
    // Opening the target for writing would empty the source if both are one file, so the refusal
    // must come before any write. The linked names show that comparing path text is not enough.
    for (const QString& other : {folder.file("dir/./a"), folder.file("alias/a"), stored(folder.file("dir/../dir/a")),
                                 folder.file("dir/hard")}) {
        user.answerNextBox(mb::OK, "Error while copying file.");
        EXPECT_EQ(CopyFileChecked(folder.file("dir/a"), other), 3) << other.toStdString();
    }
    EXPECT_EQ(readFile(folder.file("dir/a")), "keep me");
}

TEST(CopyFileChecked, ReportsAMissingSource) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "Error while copying file.");
    EXPECT_EQ(CopyFileChecked(folder.file("missing"), folder.file("b")), 3);
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(folder.file("b")));
}

TEST(MoveFile, MovesAndDeletesTheSource) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    writeFile(folder.file("a"), "data");
    EXPECT_EQ(MoveFile(folder.file("a"), stored(folder.file("b"))), 0);
    EXPECT_FALSE(QFile::exists(folder.file("a")));
    EXPECT_EQ(readFile(folder.file("b")), "data");
}

TEST(MoveFile, OntoItselfIsRefusedBeforeAnythingIsDeleted) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    writeFile(folder.file("a"), "data");
    ASSERT_EQ(::link(QFile::encodeName(folder.file("a")).constData(), QFile::encodeName(folder.file("b")).constData()),
              0);
    for (const QString& other : {folder.file("./a"), folder.file("b")}) {
        // The copy step refuses first with its own box, then the move reports its failure. The
        // source may be deleted only after a successful copy, or "./a" would destroy the data it
        // names.
        user.answerNextBox(mb::OK, "Error while copying file.");
        user.answerNextBox(mb::OK, "Error while moving file.");
        EXPECT_EQ(MoveFile(folder.file("a"), other), 3) << other.toStdString();
        EXPECT_EQ(readFile(folder.file("a")), "data");
    }
}

TEST(RenameFileNoReplace, NeverOverwrites) {
    TempProgramFolder folder;
    writeFile(folder.file("a"), "a");
    writeFile(folder.file("b"), "b");
    try {
        RenameFileNoReplace(folder.file("a"), stored(folder.file("b")));
        // Reached only if nothing was thrown; this helper reports a taken name by exception, not
        // by a return code.
        ADD_FAILURE() << "the rename replaced an existing file";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), rterr::FileAlreadyExists);
    }
    EXPECT_EQ(readFile(folder.file("a")), "a");
    EXPECT_EQ(readFile(folder.file("b")), "b");
    RenameFileNoReplace(folder.file("a"), folder.file("c"));
    EXPECT_EQ(readFile(folder.file("c")), "a");
    EXPECT_FALSE(QFile::exists(folder.file("a")));
}

TEST(RenameOldMasterDB, RenamesToAStampedNameAndTellsIt) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    writeFile(folder.file("databasesV2/TVKV2MasterDB.emd"), "old master");
    // The queued text stops before the time stamp, which cannot be known in advance; the pattern
    // below checks its two groups of six digits.
    user.answerNextBox(mb::OK, "The old Master Database has been renamed to,\r\n" + DefaultDatabaseFolder() +
                                   "TVKV2MasterDB-OldOn");
    EXPECT_TRUE(RenameOldMasterDB());
    EXPECT_FALSE(QFile::exists(folder.file("databasesV2/TVKV2MasterDB.emd")));
    const QStringList left = QDir(folder.file("databasesV2")).entryList(QDir::Files);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(QRegularExpression("^TVKV2MasterDB-OldOn\\d{6}-\\d{6}\\.emd$").match(left[0]).hasMatch())
        << left[0].toStdString();
    EXPECT_EQ(readFile(folder.file("databasesV2/") + left[0]), "old master");
}

TEST(RenameOldMasterDB, WarnsWhenThereIsNothingToRename) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "Error renaming old Master Database File");
    EXPECT_FALSE(RenameOldMasterDB());
    EXPECT_EQ(user.boxes().first().style, mb::Critical);
}

TEST(EnsureDataFolder, CreatesTheFolderOrWarns) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    EXPECT_TRUE(EnsureDataFolder());
    EXPECT_TRUE(QDir(folder.file("TVKdata")).exists());
    // A folder that already exists is a success too, so the call can be repeated.
    EXPECT_TRUE(EnsureDataFolder());
    QDir(folder.file("TVKdata")).removeRecursively();
    // A plain file of the same name blocks the folder, which forces the failure without changing
    // permissions.
    writeFile(folder.file("TVKdata"), "in the way");
    user.answerNextBox(mb::OK, "Error Creating Data Directory.");
    EXPECT_FALSE(EnsureDataFolder());
}

} // namespace
