#include "app/ProgramWindows.h"
#include "base/ProgramFolder.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/BenchCases.h"
#include "support/BenchData.h"
#include "support/BenchSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>

// The whole log-in as the user sees it, in the program's own windows (offscreen): from the click on Login
// to the password screen painted.
namespace {

// Notes the first paint of the password screen's window.
class PasswordScreenPainted : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            watched->inherits("frmISPDetails"))
            painted = true;
        return false;
    }
};

void registerWindows() {
    static const bool registered = (RegisterProgramWindows(), true);
    (void)registered;
}

void logInToPaintedScreen(benchmark::State& state) {
    bench::releaseAccount();
    setProgramFolder(bench::accountFolder(int(state.range(0))));
    gLocationCache = {};
    registerWindows();
    frmLogin& login = LoginWindow();
    login.Form_Load();
    login.show();
    PasswordScreenPainted watch;
    qApp->installEventFilter(&watch);
    for (auto _ : state) {
        state.PauseTiming();
        // The login window settles (it empties the password box when it becomes active), then is typed into.
        QApplication::processEvents();
        login.cmbUsername->setEditText(bench::AccountName);
        login.txtPassword->setText(bench::AccountPassword);
        watch.painted = false;
        const QDeadlineTimer deadline(10000);
        state.ResumeTiming();
        login.cmdOK->click();
        while (!watch.painted && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        if (!watch.painted)
            state.SkipWithError("the password screen was not painted");
        LogOutUser();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&watch);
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
