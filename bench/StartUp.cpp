#include "base/ProgramFolder.h"
#include "maintenance/ProgramStart.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/BenchCases.h"
#include "support/BenchData.h"
#include "support/BenchSession.h"
#include "support/WindowPaint.h"

#include <QApplication>

// The start as the user waits for it, in the program's own windows (offscreen): from the start routine, which
// settles what a killed run left (nothing here) and opens the master database, to the login window painted.
namespace {

// Each account holds a few services: the start reads the accounts' rows, not their records.
constexpr int Services = 10;

void startToPaintedLogin(benchmark::State& state) {
    bench::releaseAccount();
    setProgramFolder(bench::accountsFolder(int(state.range(0)), Services));
    bench::registerProgramWindows();
    bench::FirstPaint watch("frmLogin");
    for (auto _ : state) {
        gLocationCache = {};
        watch.painted = false;
        frmLogin& login = LoginWindow();
        if (!StartProgram(login))
            state.SkipWithError("the program did not start");
        login.show();
        const bool painted = watch.wait();
        state.PauseTiming();
        if (!painted)
            state.SkipWithError("the login window was not painted");
        // The next start begins as the program does, with no window and nothing open.
        delete &login;
        CloseMasterDatabase();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(startToPaintedLogin)
    ->Name("start to the login window painted, by accounts")
    ->Arg(1)
    ->Arg(20)
    ->Arg(100)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
