/*
 * Runs the start-up of the master database from the data file to the open account list, with the
 * user's answers scripted. Start-up reads the recorded path, tests the file there, lets the user
 * choose or build another if it is unusable, records the result, then opens it and loads the
 * preferences. Each test sets up the disk first, queues boxes and file dialogs in the order they
 * will appear, and then makes one start-up call. The outcome is read from the number of accounts,
 * the recorded path and the requests to end the program. Later tests take the location functions
 * and the file checks by themselves.
 */
#include "StorageFixtures.h"
#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Recordset.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

namespace {

// The open database, its account list and the cached location are global, so they are reset on
// both sides of each test. TearDown runs before the folder member is destroyed, so the reset
// happens while the files are still there.
class StartUp : public testing::Test {
protected:
    void SetUp() override { resetMasterDBState(); }
    void TearDown() override { resetMasterDBState(); }

    // A master database at a local path, with one account row so it can be told from a new one.
    void makeMaster(const QString& localPath) {
        QDir().mkpath(QFileInfo(localPath).path());
        ScriptedDesktop quiet;
        // A failed ASSERT in a helper leaves only the helper, not the test, so later failures in
        // the same test may just follow from this one.
        ASSERT_TRUE(CreateMasterDatabase(stored(QFileInfo(localPath).path()) + "\\", QFileInfo(localPath).fileName(),
                                         MasterDBPassword));
        openForTest(localPath, MasterDBPassword)
            ->Execute("INSERT INTO Users (Username) VALUES (?)", {QString("existing")});
    }
    // A database of another program: another password, no Users table.
    void makeForeignDatabase(const QString& localPath, const QString& password) {
        // The caller picks the password. With MasterDBPassword the file opens normally, and only
        // the lack of a Users table gives it away.
        auto db = jet::Database::Create(localPath, password);
        db->AppendTableDef({"Other", {{"Name", jet::FieldType::Text, 10}}, {}});
    }
    void recordMaster(const QString& storedPath) {
        ScriptedDesktop quiet;
        ASSERT_EQ(WriteDataFile(storedPath, NotDefinedLocation, NotDefinedLocation), 0);
    }
    QString recordedMaster() {
        QString master, local, network;
        // This desktop lives only inside the helper, so answers queued on the test's own desktop
        // are not used up, and the test can go on queuing there afterwards.
        ScriptedDesktop quiet;
        ReadDataFile(master, local, network, true);
        return master;
    }
    QString defaultMaster() const { return folder.file("databasesV2/TVKV2MasterDB.emd"); }
    // -1 means no account list is open, which differs from 0, an open but empty one.
    int accountsInOpenMaster() const { return gRsUsers ? gRsUsers->RecordCount() : -1; }

    TempProgramFolder folder;
};

TEST_F(StartUp, FirstUseBuildsAnInstallationFromNothing) {
    // The mere presence of this empty file selects the first-use path; it is removed afterwards so
    // that the next start is a normal one.
    writeFile(folder.file("firstuse.txt"), "");
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "Initialising Tarvik for first time use.");
    OpenMasterDBAndLoadGlobalPrefs();
    ASSERT_TRUE(gMasterDB && gRsUsers);
    EXPECT_EQ(accountsInOpenMaster(), 0);
    EXPECT_EQ(user.boxes().size(), 1);
    EXPECT_FALSE(QFile::exists(folder.file("firstuse.txt")));
    EXPECT_EQ(recordedMaster(), DefaultMasterDBPath());
    // Only the end is compared, because the first line holds the path of the temporary folder.
    EXPECT_TRUE(readFile(folder.file("TVKdata/TVKV2.ini"))
                    .endsWith("\r\nMDBLocalBULoc=!NOTDEFINED!\r\nMDBNetBULoc=!NOTDEFINED!\r\n"));
    EXPECT_EQ(gGlobalPrefs.Complete_Backup_File_Name, "None");

    user.answerNextBox(mb::OK, "New User account Created!");
    QString location, fileName;
    // Creating an account shows that the new installation can really be used, not just opened. The
    // user database gets its name from the account: "first" gives TVKV200first.eud.
    EXPECT_EQ(CreateNewUserAccount("first", "password", location, fileName, false, "\\databasesV2\\"), AccountCreated);
    EXPECT_TRUE(UserExists("first"));
    EXPECT_TRUE(QFile::exists(folder.file("databasesV2/TVKV200first.eud")));
}

TEST_F(StartUp, AMissingDataFileLeadsToANewMasterDatabase) {
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "The required Tarvik data file which should be located at,\r\n\r\n" + DataFilePath());
    // No default file exists, so the question about adopting one is skipped and this more general
    // one comes first. Answering No means building a new database.
    user.answerNextBox(mb::No, "We need to establish the location of the Master Database.");
    user.answerNextBox(mb::OK, "A new Master Database will be created in the default location, therefore");
    user.answerNextBox(mb::OK, "A new Tarvik data file has been created.");
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(user.boxes()[1].style, 547);
    EXPECT_EQ(accountsInOpenMaster(), 0);
    EXPECT_EQ(recordedMaster(), DefaultMasterDBPath());
}

TEST_F(StartUp, AMissingDataFileAdoptsTheDefaultMasterDatabase) {
    makeMaster(defaultMaster());
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "The required Tarvik data file");
    user.answerNextBox(mb::Yes, "A Master Database has been found at the default location,");
    user.answerNextBox(mb::OK, "New Data file has been created!");
    OpenMasterDBAndLoadGlobalPrefs();
    // One account proves that the existing file was adopted; a newly built one would have none.
    EXPECT_EQ(accountsInOpenMaster(), 1);
    EXPECT_EQ(recordedMaster(), DefaultMasterDBPath());
}

TEST_F(StartUp, TheDataFileChoiceAsksUntilAGoodFileIsChosen) {
    const QString other = folder.file("elsewhere/mine.emd");
    makeMaster(other);
    writeFile(folder.file("junk.emd"), "not a database at all");
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "The required Tarvik data file");
    // Cancel is not an answer here: the user is told so and the same question returns.
    user.answerNextBox(mb::Cancel, "We need to establish");
    user.answerNextBox(mb::OK, "In the former dialog box you need to select either Yes or No.");
    user.answerNextBox(mb::Yes, "We need to establish");
    // An empty result stands for a cancelled dialog. It brings two boxes where an unusable file
    // brings one, and both lead back to the question.
    user.answerNextFileDialog("");
    user.answerNextBox(mb::OK, "You have not selected a valid Master Database.In the following dialogue");
    user.answerNextBox(mb::OK, "The file you have selected is not a valid Master Database.");
    user.answerNextBox(mb::Yes, "We need to establish");
    user.answerNextFileDialog(folder.file("junk.emd"));
    user.answerNextBox(mb::OK, "The file you have selected is not a valid Master Database.");
    user.answerNextBox(mb::Yes, "We need to establish");
    user.answerNextFileDialog(other);
    user.answerNextBox(mb::OK, "A new Tarvik data file has been created.");
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(user.fileDialogTitles(), QStringList(3, "Open"));
    EXPECT_EQ(recordedMaster(), other);
    EXPECT_EQ(accountsInOpenMaster(), 1);
    // Choosing a file elsewhere must not also build one at the default place.
    EXPECT_FALSE(QFile::exists(defaultMaster()));
}

TEST_F(StartUp, TheDataFileChoiceMayReplaceTheDefaultMasterDatabase) {
    makeMaster(defaultMaster());
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "The required Tarvik data file");
    user.answerNextBox(mb::No, "A Master Database has been found at the default location,");
    user.answerNextBox(mb::No, "We need to establish");
    // Refusing to replace the default file changes nothing and goes back to the question, so the
    // user can still pick a file. Only the later Yes renames the old one and builds the new.
    user.answerNextBox(mb::No, "A Master Database already exists at the default location.");
    user.answerNextBox(mb::No, "We need to establish");
    user.answerNextBox(mb::Yes, "A Master Database already exists at the default location.");
    user.answerNextBox(mb::OK, "The old Master Database has been renamed to,");
    user.answerNextBox(mb::OK, "A new Master Database will be created in the default location");
    user.answerNextBox(mb::OK, "A new Tarvik data file has been created.");
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(user.boxes()[3].style, 292);
    EXPECT_EQ(accountsInOpenMaster(), 0);
    const QStringList old = QDir(folder.file("databasesV2")).entryList({"TVKV2MasterDB-OldOn*.emd"});
    ASSERT_EQ(old.size(), 1);
    // The replaced database must survive under its new name with its account still in it.
    EXPECT_EQ(
        openForTest(folder.file("databasesV2/") + old[0], MasterDBPassword)->OpenRecordset("Users")->RecordCount(), 1);
}

TEST_F(StartUp, AFailedDataFileSetUpEndsTheProgram) {
    // A plain file under the folder's name makes it impossible to build the database, so the
    // failure climbs through three levels, each showing its own box.
    writeFile(folder.file("databasesV2"), "a file where the database folder should be");
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "The required Tarvik data file");
    user.answerNextBox(mb::No, "We need to establish");
    user.answerNextBox(mb::OK, "A new Master Database will be created");
    user.answerNextBox(mb::OK, "Error Handling Missing ini data file!");
    user.answerNextBox(mb::OK, "Error Reading from .ini file!");
    user.answerNextBox(mb::OK, "Fatal Error Retreiving Master Database Location! Program will now close");
    OpenMasterDBAndLoadGlobalPrefs();
    // The request to end is only recorded here and the call returns, so start-up must itself stop
    // before opening anything.
    EXPECT_EQ(user.programEndRequests(), 1);
    EXPECT_FALSE(gMasterDB);
}

TEST_F(StartUp, AnUndefinedLocationLetsTheUserChooseOrGiveUp) {
    recordMaster(NotDefinedLocation);
    bool unloaded = false;
    // The callback writes to a local by reference, so it must not be called once this test body
    // has returned.
    SetUnloadAuxiliaryForms([&] { unloaded = true; });
    ScriptedDesktop user;
    user.answerNextBox(mb::No, "Cannot find Master Database. Do you want to create a new one?\r\nIf you select No");
    user.answerNextBox(mb::OK, "In the next screen you will be prompted to select a Master Database file to use.");
    user.answerNextFileDialog("");
    // Cancel at this box is the way out of the choosing loop; the auxiliary forms are then
    // unloaded and the program is asked to end.
    user.answerNextBox(mb::Cancel, "You have not selected a valid Master Database. Select OK");
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(user.boxes()[0].style, 308);
    EXPECT_EQ(user.boxes()[2].style, 65);
    EXPECT_EQ(user.fileDialogTitles(), QStringList({"Select a Master Database to use"}));
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(user.programEndRequests(), 1);
    EXPECT_FALSE(gMasterDB);
}

TEST_F(StartUp, AFolderIsNoMasterDatabaseAndAChosenFileIsRecorded) {
    const QString chosen = folder.file("mine/m.emd");
    makeMaster(chosen);
    // The recorded path exists but is a folder, so a plain existence check would wrongly accept
    // it.
    recordMaster(stored(folder.path()));
    ScriptedDesktop user;
    user.answerNextBox(mb::No, "Cannot find Master Database.");
    user.answerNextBox(mb::OK, "In the next screen");
    user.answerNextFileDialog(chosen);
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(accountsInOpenMaster(), 1);
    EXPECT_EQ(recordedMaster(), chosen);
    // The folder part keeps its last separator, so a file name can be appended directly.
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartFolder, false), folder.file("mine/"));
}

TEST_F(StartUp, AMissingRecordedFileIsCreatedAtTheDefaultPlace) {
    // The new file is built at the default place and not at the lost path, so the record must
    // change as well.
    recordMaster(stored(folder.file("gone/m.emd")));
    ScriptedDesktop user;
    user.answerNextBox(mb::Yes, "Cannot find Master Database.");
    user.answerNextBox(mb::OK, "The Master Database will be built in the default location!");
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(accountsInOpenMaster(), 0);
    EXPECT_EQ(recordedMaster(), DefaultMasterDBPath());
}

TEST_F(StartUp, AMissingRecordedFileMayReplaceTheDefaultOne) {
    makeMaster(defaultMaster());
    recordMaster(stored(folder.file("gone/m.emd")));
    ScriptedDesktop user;
    user.answerNextBox(mb::Yes, "Cannot find Master Database.");
    // Yes to creating a database is not yet consent to replace one. As a default file exists, a
    // second question follows, and No there means rename the old file and build a new one.
    user.answerNextBox(mb::No, "Do you want to use this as your Master Database (Select Yes), or would you rather");
    user.answerNextBox(mb::OK, "The old Master Database has been renamed to,");
    user.answerNextBox(mb::OK, "The Master Database will now be built in the default location!");
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(accountsInOpenMaster(), 0);
    EXPECT_EQ(recordedMaster(), DefaultMasterDBPath());
    EXPECT_EQ(QDir(folder.file("databasesV2")).entryList({"TVKV2MasterDB-OldOn*.emd"}).size(), 1);
}

struct UnusableCase {
    const char* what;
    // The button for the first box; Yes goes on to a file dialog, No gives up.
    int answer;
    bool ends;
};

// GoogleTest finds this function by the parameter's type and uses it to describe a failing case;
// otherwise it would print raw bytes.
void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << c.what << (c.ends ? ", the user gives up" : ", the user chooses another");
}

class UnusableRecordedFile : public StartUp, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableRecordedFile, OffersAnotherFileOrEnds) {
    const QString recorded = folder.file("recorded.emd");
    // The text selects the kind of damage and the last branch takes whatever is left, so a
    // misspelt case would silently test a damaged master.
    const QString what = GetParam().what;
    if (what == "not a database") {
        writeFile(recorded, QByteArray(4096, 'x'));
    } else if (what == "another password") {
        makeForeignDatabase(recorded, "another program's password");
    } else if (what == "no Users table") {
        makeForeignDatabase(recorded, MasterDBPassword);
    } else {
        // Damaged past its first page: it opens, but its tables cannot be read.
        makeMaster(recorded);
        QByteArray bytes = readFile(recorded);
        // The first 1024 bytes stay intact so that the file still opens. The pattern depends only
        // on the position, for example 0 at byte 1024 and 31 at 1025, so the damage is the same in
        // every run.
        for (qsizetype i = 1024; i < bytes.size(); ++i)
            bytes[i] = char(i * 31);
        writeFile(recorded, bytes);
    }
    const QString other = folder.file("other.emd");
    makeMaster(other);
    recordMaster(recorded);
    ScriptedDesktop user;
    user.answerNextBox(GetParam().answer, "Selected MasterDB file is not a valid Master Db file!");
    // The dialog is queued only if the user goes on, since giving up must not open one.
    if (!GetParam().ends)
        user.answerNextFileDialog(other);
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(user.boxes()[0].style, 20);
    EXPECT_EQ(user.programEndRequests(), GetParam().ends ? 1 : 0);
    EXPECT_EQ(accountsInOpenMaster(), GetParam().ends ? -1 : 1);
    // Giving up leaves the record as it was, so the next start meets the same file again; a good
    // choice replaces it.
    EXPECT_EQ(recordedMaster(), GetParam().ends ? recorded : other);
}

// Each kind of unusable file appears once with Yes and once with No, because all four must lead to
// the same question.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableRecordedFile,
    testing::Values(UnusableCase{"not a database", mb::Yes, false}, UnusableCase{"not a database", mb::No, true},
                    UnusableCase{"another password", mb::Yes, false}, UnusableCase{"another password", mb::No, true},
                    UnusableCase{"no Users table", mb::Yes, false}, UnusableCase{"no Users table", mb::No, true},
                    UnusableCase{"damaged", mb::Yes, false}, UnusableCase{"damaged", mb::No, true}));

TEST_F(StartUp, AMasterDatabaseHeldByAnotherProcessCanBeLeftOrReplaced) {
    makeMaster(defaultMaster());
    const QString other = folder.file("other.emd");
    makeMaster(other);
    recordMaster(DefaultMasterDBPath());
    HeldByOtherProcess holder(defaultMaster(), MasterDBPassword);
    // Without a real lock the start-up would simply open the file and the rest would prove
    // nothing.
    ASSERT_TRUE(holder.holding());
    {
        // The inner block ends this desktop before the second run creates its own, so the two
        // scripts cannot mix.
        ScriptedDesktop user;
        user.answerNextBox(mb::No, "The Selected Master DB is already in use.");
        user.answerNextBox(mb::OK, "Tarvik will now close. Thank you!");
        OpenMasterDBAndLoadGlobalPrefs();
        EXPECT_EQ(user.programEndRequests(), 1);
        EXPECT_FALSE(gMasterDB);
    }
    // The second run has to begin like a new program start, without anything the first one left in
    // the globals.
    resetMasterDBState();
    ScriptedDesktop user;
    user.answerNextBox(mb::Yes, "The Selected Master DB is already in use.");
    user.answerNextBox(mb::OK, "You will now be prompted to select a Master Database to use.");
    user.answerNextFileDialog(defaultMaster()); // still held: refused by the test
    user.answerNextBox(mb::OK, "You have not selected a valid Master Database.");
    // A refused choice leads to another dialog and not to the end, so the second file can still be
    // taken and recorded.
    user.answerNextFileDialog(other);
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(user.programEndRequests(), 0);
    EXPECT_EQ(accountsInOpenMaster(), 1);
    EXPECT_EQ(recordedMaster(), other);
}

TEST_F(StartUp, UnreadablePreferencesAreReportedAndTheStartUpGoesOn) {
    makeMaster(defaultMaster());
    // Loading needs exactly one preferences row. With none it shows its own box, then start-up
    // adds a second one and still leaves the database open.
    openForTest(defaultMaster(), MasterDBPassword)->Execute("DELETE FROM GlobalPrefsAndSettings");
    recordMaster(DefaultMasterDBPath());
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "Error With Global Prefs DB!");
    user.answerNextBox(mb::OK, "Error Obtaining Global Preferences!");
    OpenMasterDBAndLoadGlobalPrefs();
    EXPECT_EQ(accountsInOpenMaster(), 1);
}

TEST_F(StartUp, TheMasterDatabaseIsHeldExclusivelyAndCanBeClosedAndReopened) {
    makeMaster(defaultMaster());
    recordMaster(DefaultMasterDBPath());
    ScriptedDesktop user;
    OpenMasterDBAndLoadGlobalPrefs();
    ASSERT_TRUE(gMasterDB);
    // The program's own exclusive hold makes the test fail with 6, so a file must be tested before
    // it is opened or after it is closed.
    EXPECT_EQ(TestMasterDatabase(DefaultMasterDBPath(), MasterDBPassword), 6);
    CloseMasterDatabase();
    // Both globals must be empty; an account list left behind would refer to a closed database.
    EXPECT_FALSE(gMasterDB || gRsUsers);
    EXPECT_EQ(TestMasterDatabase(DefaultMasterDBPath(), MasterDBPassword), 0);
    OpenMasterDatabase(DefaultDatabaseFolder(), MasterDBFileName, MasterDBPassword);
    EXPECT_EQ(accountsInOpenMaster(), 1);
}

// ---- The recorded location ----

TEST_F(StartUp, TheLocationIsServedInParts) {
    // The separators are mixed on purpose: the last one of either kind ends the folder, so the
    // parts are "/data/dbs\" and "TVKV2MasterDB.emd".
    recordMaster("/data/dbs\\TVKV2MasterDB.emd");
    ScriptedDesktop user;
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartWhole, false), "/data/dbs\\TVKV2MasterDB.emd");
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartFileName, false), "TVKV2MasterDB.emd");
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartFolder, false), "/data/dbs\\");
    // An unknown part number gives empty text without a box.
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, 3, false), "");
    // The backup places hold the "not defined" marker in the data file, yet are served as empty
    // text.
    EXPECT_EQ(GetMasterDBLocation(LocLocalBackup, PartWhole, false), "");
    EXPECT_EQ(GetMasterDBLocation(LocNetworkBackup, PartWhole, false), "");
    recordMaster("/chosen/in/a/dialog.emd");
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartFolder, false), "/data/dbs\\") << "cached until reloaded";
    // Only true as the last argument reads the data file again; without it, a change made directly
    // to the file stays unseen.
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartFolder, true), "/chosen/in/a/");
    recordMaster(NotDefinedLocation);
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartFolder, true), "");
    // The marker has no separator, so it has an empty folder and comes back whole as the file
    // name. Callers must compare with NotDefinedLocation and not just test for empty text.
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartFileName, false), NotDefinedLocation);
}

TEST_F(StartUp, SetMasterDBLocationRecordsAndReloads) {
    ScriptedDesktop user;
    QString folderText = "/x/dbs";
    EXPECT_EQ(SetMasterDBLocation(LocMasterDB, folderText, "m.emd", false), 0);
    // The folder argument is also an output: it gets the missing backslash before the file name is
    // joined to it.
    EXPECT_EQ(folderText, "/x/dbs\\");
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartWhole, false), "/x/dbs\\m.emd");
    QString whole = "/y/whole.emd";
    // With true the text is already a whole path, so nothing is appended and the variable stays as
    // it was.
    EXPECT_EQ(SetMasterDBLocation(LocMasterDB, whole, "", true), 0);
    EXPECT_EQ(whole, "/y/whole.emd");
    // No reload is asked for, yet the new path is served, so setting the location also refreshes
    // the cached one.
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartWhole, false), "/y/whole.emd");
    EXPECT_EQ(readFile(folder.file("TVKdata/TVKV2.ini")),
              "MasterDBMainLoc=/y/whole.emd\r\nMDBLocalBULoc=!NOTDEFINED!\r\nMDBNetBULoc=!NOTDEFINED!\r\n");
}

TEST_F(StartUp, SetMasterDBLocationFailsWhenTheDataFileCannotBeWritten) {
    ScriptedDesktop user;
    QString good = "/good.emd";
    ASSERT_EQ(SetMasterDBLocation(LocMasterDB, good, "", true), 0);
    // The data file keeps one entry per line, so a line break inside a path would split the entry;
    // the write is refused.
    QString bad = "/bad\nname.emd";
    user.answerNextBox(mb::OK, "Error Writing to .ini file!");
    EXPECT_EQ(SetMasterDBLocation(LocMasterDB, bad, "", true), 1);
    user.answerNextBox(mb::OK, "Undefined file write type 350543!");
    user.answerNextBox(mb::OK, "Error setting Master Database Location.");
    EXPECT_EQ(SetMasterDBLocation(7, good, "", true), 1);
    // The forced reload shows that neither failed call damaged the entry on disk.
    EXPECT_EQ(GetMasterDBLocation(LocMasterDB, PartWhole, true), "/good.emd");
}

TEST_F(StartUp, TestMasterDatabaseAndIsJetDatabaseFileTellFilesApart) {
    makeMaster(folder.file("master.emd"));
    makeForeignDatabase(folder.file("foreign.db"), "another password");
    makeForeignDatabase(folder.file("sameKey.db"), MasterDBPassword);
    writeFile(folder.file("junk"), QByteArray(1000, 'j')); // not a whole number of pages
    writeFile(folder.file("empty"), "");
    struct Case {
        const char* file;
        qint16 test;
        bool isJet;
    };
    ScriptedDesktop user;
    // The test gives 0 for a usable master, 1 for a missing file and 6 for other failures. The
    // second check is only about the format: a wrong password or a missing file still counts as
    // true, so true must not be read as "this file can be opened".
    for (const Case c :
         {Case{"master.emd", 0, true}, Case{"missing", 1, true}, Case{"", 6, true}, Case{"foreign.db", 6, true},
          Case{"sameKey.db", 6, true}, Case{"junk", 6, false}, Case{"empty", 6, false}}) {
        const QString path = stored(folder.file(c.file));
        EXPECT_EQ(TestMasterDatabase(path, MasterDBPassword), c.test) << c.file;
        EXPECT_EQ(IsJetDatabaseFile(path, MasterDBPassword), c.isJet) << c.file;
    }
    // Both functions report only through their results; the boxes come from the start-up code that
    // calls them.
    EXPECT_TRUE(user.boxes().isEmpty());
}

} // namespace
