#include "base/ProgramFolder.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/BenchCases.h"
#include "support/BenchData.h"
#include "support/BenchSession.h"
#include "support/WindowPaint.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The whole log-in as the user sees it, in the program's own windows (offscreen): from the click on Login
// to the password screen painted.
namespace {

void logInToPaintedScreen(benchmark::State& state) {
    bench::releaseAccount();
    setProgramFolder(bench::accountFolder(int(state.range(0))));
    gLocationCache = {};
    bench::registerProgramWindows();
    frmLogin& login = LoginWindow();
    login.Form_Load();
    login.show();
    bench::FirstPaint watch("frmISPDetails");
    for (auto _ : state) {
        state.PauseTiming();
        // The login window settles (it empties the password box when it becomes active), then is typed into.
        QApplication::processEvents();
        login.cmbUsername->setEditText(bench::AccountName);
        login.txtPassword->setText(bench::AccountPassword);
        watch.painted = false;
        state.ResumeTiming();
        login.cmdOK->click();
        const bool painted = watch.wait();
        state.PauseTiming();
        if (!painted)
            state.SkipWithError("the password screen was not painted");
        LogOutUser();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    CloseMasterDatabase();
    // The next case starts without a login window, as the harness began.
    delete &login;
}

} // namespace

BENCHMARK(logInToPaintedScreen)
    ->Name("log in to the password screen painted")
    ->Apply(bench::atEverySize)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
