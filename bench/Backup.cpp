#include "base/ProgramFolder.h"
#include "maintenance/ExportMasterDatabase.h"
#include "maintenance/FolderNames.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/BenchCases.h"
#include "support/BenchData.h"
#include "support/BenchSession.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int Accounts = 10;

// The complete backup of the backups window: the master database and every account's database copied
// into a new dated folder. Every account can be reached, so the routine has nothing to ask.
void backUpEveryAccount(benchmark::State& state) {
    bench::releaseAccount();
    setProgramFolder(bench::accountsFolder(Accounts, int(state.range(0))));
    gLocationCache = {};
    OpenMasterDBAndLoadGlobalPrefs();
    QTemporaryDir backups;
    for (auto _ : state) {
        QString destination = backups.path();
        QString folderName = SuggestedBackupFolderName();
        if (ExportMasterDatabase(destination, folderName) != ExportDone)
            state.SkipWithError("backup failed");
        state.PauseTiming();
        // The stamp has whole seconds: the next backup may get the same name.
        QDir(backups.filePath(folderName)).removeRecursively();
        state.ResumeTiming();
    }
    CloseMasterDatabase();
}

} // namespace

BENCHMARK(backUpEveryAccount)->Name("complete backup of 10 accounts")->Arg(1000)->UseRealTime();
