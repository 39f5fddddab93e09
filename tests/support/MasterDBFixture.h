#pragma once

// For the tests of the folders that link storage: the master database as the start-up leaves it.

#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"

#include <gtest/gtest.h>

// Closes the master database and clears every cache of it, so no test sees another's state.
inline void resetMasterDBState() {
    gRsUsers.reset();
    gMasterDB.reset();
    gLocationCache = {};
    gGlobalPrefs = GlobalPrefsRecord();
    SetUnloadAuxiliaryForms(nullptr);
}

// A new master database at the default place of the program folder, named by a new data file and opened as
// the start-up opens it.
inline void openNewDefaultMasterDB() {
    MakeFolder(DefaultDatabaseFolder());
    ASSERT_TRUE(CreateMasterDatabase(DefaultDatabaseFolder(), MasterDBFileName, MasterDBPassword));
    ASSERT_EQ(WriteDataFile(DefaultMasterDBPath(), NotDefinedLocation, NotDefinedLocation), 0);
    OpenMasterDBAndLoadGlobalPrefs();
    ASSERT_TRUE(gMasterDB && gRsUsers);
}
