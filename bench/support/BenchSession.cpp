/*
 * Opens and closes accounts for the cases, remembering which size is open so that repeated
 * useAccount calls cost nothing.
 */
#include "support/BenchSession.h"

#include "base/ProgramFolder.h"
#include "shell/VerifyLogin.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/BenchData.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <cstdio>

namespace bench {

namespace {

// Set by useAccount alone; a direct logIn leaves it at -1, and releaseAccount then does nothing.
int gOpenAccount = -1;

} // namespace

bool logIn(const QString& account, const QString& typed) {
    if (!gMasterDB)
        OpenMasterDBAndLoadGlobalPrefs();
    QString name = account;
    QString password = typed;
    if (VerifyLoginAndOpenUserDB(name, password) != LoginDone || OpenServiceRecordsets() != 0)
        return false;
    LoadCurrentServiceRecord(gCurrentServiceRecord);
    return true;
}

bool logIn(const QString& typed) {
    return logIn(AccountName, typed);
}

bool logIn() {
    return logIn(AccountPassword);
}

void logOut() {
    CloseServiceRecordsets();
    CloseUserDatabase();
}

void releaseAccount() {
    if (gOpenAccount < 0)
        return;
    logOut();
    CloseMasterDatabase();
    gOpenAccount = -1;
}

void useAccount(int services) {
    if (gOpenAccount == services)
        return;
    // Comes before accountFolder, which may build the account and for that logs in and out through
    // the same global state.
    releaseAccount();
    const QString folder = accountFolder(services);
    setProgramFolder(folder);
    gLocationCache = {};
    if (!logIn()) {
        std::fprintf(stderr, "Could not log in to the account of %d services\n", services);
        std::exit(2);
    }
    gOpenAccount = services;
}

} // namespace bench
