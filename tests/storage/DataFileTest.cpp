/*
 * Checks how the three-entry ini file is read and written, using real files in a temporary program
 * folder. A table of file contents drives the reading tests, and the writing tests compare the
 * resulting file or read it back through ReadDataFile. In each test the folder is set up before
 * the first storage call, and a message box has to be announced to the ScriptedDesktop before the
 * call that raises it.
 */
#include "StorageFixtures.h"
#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basFileHandling.h"
#include "support/ScriptedDesktop.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

struct DataFileCase {
    const char* what;
    QByteArray contents;
    QString master;
    QString local;
    QString network;
};

// Only line masterLine, counted from 1, holds an entry, and its value ends in its own number:
// lines(60, 50) has to read back as "/line/50".
QByteArray lines(int count, int masterLine) {
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += i == masterLine ? QByteArray("MasterDBMainLoc=/line/") + QByteArray::number(i) + "\r\n"
                                : QByteArray("Comment line\r\n");
    return text;
}

void PrintTo(const DataFileCase& c, std::ostream* os) {
    *os << c.what;
}

class ReadDataFileTable : public testing::TestWithParam<DataFileCase> {};

TEST_P(ReadDataFileTable, ReadsTheThreeEntries) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    writeFile(toLocalPath(DataFilePath()), GetParam().contents);
    // No case expects "x", so an output that ReadDataFile leaves untouched fails the comparison.
    QString master = "x", local = "x", network = "x";
    EXPECT_EQ(ReadDataFile(master, local, network, false), 0);
    EXPECT_EQ(master, GetParam().master);
    EXPECT_EQ(local, GetParam().local);
    EXPECT_EQ(network, GetParam().network);
}

const QString ND = NotDefinedLocation;

// A blank before the equals sign makes the key unknown, while blanks before the key and around the
// value are dropped. The value starts after the first equals sign, so "a=b==c" stays whole.
INSTANTIATE_TEST_SUITE_P(
    OddFiles, ReadDataFileTable,
    testing::Values(DataFileCase{"written form",
                                 "MasterDBMainLoc=/a/TVKV2MasterDB.emd\r\nMDBLocalBULoc=L\r\nMDBNetBULoc=N\r\n",
                                 "/a/TVKV2MasterDB.emd", "L", "N"},
                    DataFileCase{"case and blanks", "   masterdbmainloc=   /db/m.emd   \r\n", "/db/m.emd", ND, ND},
                    DataFileCase{"equals in value", "MDBLocalBULoc=a=b==c\r\n", ND, "a=b==c", ND},
                    DataFileCase{"later line wins", "MDBNetBULoc=first\r\nMDBNetBULoc=second\r\n", ND, ND, "second"},
                    DataFileCase{"blank before equals", "MasterDBMainLoc =/x\r\n", ND, ND, ND},
                    DataFileCase{"no keys at all", "nothing here\r\n[section]\r\n", ND, ND, ND},
                    DataFileCase{"unix line ends", "MasterDBMainLoc=/u/m.emd\nMDBNetBULoc=n\n", "/u/m.emd", ND, "n"},
                    DataFileCase{"line 50 is read", lines(60, 50), "/line/50", ND, ND},
                    DataFileCase{"line 55 is past the limit", lines(60, 55), ND, ND, ND},
                    DataFileCase{"empty file", "", ND, ND, ND}),
    [](const testing::TestParamInfo<DataFileCase>& info) {
        return QString(info.param.what).replace(' ', '_').toStdString();
    });

TEST(ReadDataFile, MissingFileWithoutCreationGivesNotDefined) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    QString master, local, network;
    EXPECT_EQ(ReadDataFile(master, local, network, true), 0);
    EXPECT_EQ(master, ND);
    EXPECT_EQ(local, ND);
    EXPECT_EQ(network, ND);
    EXPECT_TRUE(user.boxes().isEmpty());
}

TEST(WriteDataFile, WritesThreeLinesAndCreatesTheDataFolder) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    EXPECT_EQ(WriteDataFile("/m/TVKV2MasterDB.emd", ND, "net"), 0);
    EXPECT_EQ(readFile(folder.file("TVKdata/TVKV2.ini")),
              "MasterDBMainLoc=/m/TVKV2MasterDB.emd\r\nMDBLocalBULoc=!NOTDEFINED!\r\nMDBNetBULoc=net\r\n");
    QString master, local, network;
    EXPECT_EQ(ReadDataFile(master, local, network, true), 0);
    EXPECT_EQ(master, "/m/TVKV2MasterDB.emd");
    EXPECT_EQ(network, "net");
}

TEST(WriteDataFile, RefusesALocationWithALineBreakAndKeepsTheOldFile) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    ASSERT_EQ(WriteDataFile("/old.emd", ND, ND), 0);
    user.answerNextBox(mb::OK, "Error Writing to .ini file!");
    // Written as it stands, this value would add a second MasterDBMainLoc line, and since a later
    // line wins, the reader would take the second path.
    EXPECT_EQ(WriteDataFile("/x.emd\r\nMasterDBMainLoc=/evil.emd", ND, ND), 1);
    EXPECT_TRUE(readFile(folder.file("TVKdata/TVKV2.ini")).startsWith("MasterDBMainLoc=/old.emd\r\n"));
}

TEST(WriteDataFile, ReportsAFolderThatCannotBeMade) {
    TempProgramFolder folder;
    ScriptedDesktop user;
    // A plain file under the folder's name makes creating the folder fail without touching any
    // permissions.
    writeFile(folder.file("TVKdata"), "a file where the folder should be");
    user.answerNextBox(mb::OK, "Error Writing to .ini file!");
    EXPECT_EQ(WriteDataFile("/m.emd", ND, ND), 1);
}

} // namespace
