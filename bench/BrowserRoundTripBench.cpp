#include "base/ProgramFolder.h"
#include "platform/browser/BrowserWindow.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

// A page of 1,000 fields in a real offscreen browser window: its snapshot, the actions that fill every
// field, and the snapshot that reads them back, as the form filler goes through a page.
namespace {

constexpr int FieldCount = 1000;

// Label cells beside the fields, every tenth field a drop-down list.
QString formPage() {
    QString rows;
    for (int i = 0; i < FieldCount; ++i) {
        const QString field = i % 10 == 9
                                  ? QStringLiteral("<select name=\"s%1\"><option>Mr</option><option>Mrs</option>"
                                                   "<option>Miss</option></select>")
                                        .arg(i)
                                  : QStringLiteral("<input type=\"text\" name=\"f%1\" id=\"f%1\">").arg(i);
        rows += QStringLiteral("<tr><td>Field number %1</td><td>%2</td></tr>").arg(i).arg(field);
    }
    return QStringLiteral("<form name=\"big\" action=\"/send\"><table>") + rows + QStringLiteral("</table></form>");
}

void wait(QEventLoop& loop, const bool& done) {
    if (!done)
        loop.exec();
}

PageSnapshot readPage(BrowserWindow& window) {
    PageSnapshot snapshot;
    bool done = false;
    QEventLoop loop;
    window.readPage([&](PageReadStatus, const PageSnapshot& read) {
        snapshot = read;
        done = true;
        loop.quit();
    });
    wait(loop, done);
    return snapshot;
}

QList<PageActionResult> applyActions(BrowserWindow& window, const QList<PageAction>& actions) {
    QList<PageActionResult> results;
    bool done = false;
    QEventLoop loop;
    window.applyActions(actions, [&](PageReadStatus, const QList<PageActionResult>& answered) {
        results = answered;
        done = true;
        loop.quit();
    });
    wait(loop, done);
    return results;
}

QList<PageAction> fillEveryField(const PageSnapshot& snapshot, int round) {
    QList<PageAction> actions;
    for (const PageElement& element : snapshot.documents.value(0).elements) {
        PageAction action{0, element.path, element.tag, PageAction::Kind::SetValue, QString(), false, -1};
        if (element.tag == QLatin1String("SELECT")) {
            action.kind = PageAction::Kind::SelectIndex;
            action.index = round % 3;
        } else {
            action.text = element.name + QLatin1Char('-') + QString::number(round);
        }
        actions.append(action);
    }
    return actions;
}

// A window for one case, shown as the user sees it and opened at a blank page into which the page's markup is put, as a
// site's own script would put it; closed when the case ends.
class FormPageWindow {
public:
    FormPageWindow() {
        static QTemporaryDir folder;
        setProgramFolder(folder.path());
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        window = new BrowserWindow;
        window->show();
        QEventLoop loop;
        QObject::connect(window, &BrowserWindow::DocumentComplete, &loop, &QEventLoop::quit);
        window->GoHome();
        loop.exec();
        const QString markup = QString::fromUtf8(QJsonDocument(QJsonArray{formPage()}).toJson(QJsonDocument::Compact));
        bool filled = false;
        window->page()->runJavaScript(QStringLiteral("document.body.innerHTML = ") + markup + QStringLiteral("[0]"),
                                      [&](const QVariant&) {
                                          filled = true;
                                          loop.quit();
                                      });
        wait(loop, filled);
    }
    ~FormPageWindow() { delete window; }

    BrowserWindow* window = nullptr;
};

// The page's scripts are compiled and warmed up before the timing starts, as in a window the user has
// worked in for a while.
constexpr int WarmUpRounds = 3;

// Runs a script as the page's own would.
void runAsPage(BrowserWindow& window, const QString& script) {
    bool done = false;
    QEventLoop loop;
    window.page()->runJavaScript(script, [&](const QVariant&) {
        done = true;
        loop.quit();
    });
    wait(loop, done);
}

// A page read for the first time since its markup changed, or again with nothing changed.
void snapshotOfAThousandFields(benchmark::State& state, bool markupChanged) {
    FormPageWindow page;
    for (int i = 0; i < WarmUpRounds; ++i)
        readPage(*page.window);
    int round = 0;
    for (auto _ : state) {
        if (markupChanged) {
            state.PauseTiming();
            runAsPage(*page.window, QStringLiteral("document.forms[0].setAttribute('data-round', '%1')").arg(++round));
            state.ResumeTiming();
        }
        if (readPage(*page.window).documents.value(0).elements.size() != FieldCount)
            state.SkipWithError("the page was not read whole");
    }
}

// Reads the page, fills every field and reads the page again; true when the values arrived.
bool roundTrip(BrowserWindow& window, int round) {
    const QList<PageAction> actions = fillEveryField(readPage(window), round);
    const QList<PageActionResult> results = applyActions(window, actions);
    const PageSnapshot readBack = readPage(window);
    return results.size() == FieldCount && results.last().outcome == PageActionOutcome::Done &&
           readBack.documents.value(0).elements.value(0).value == QStringLiteral("f0-%1").arg(round);
}

void roundTripOfAThousandFields(benchmark::State& state) {
    FormPageWindow page;
    int round = 0;
    for (int i = 0; i < WarmUpRounds; ++i)
        roundTrip(*page.window, ++round);
    for (auto _ : state) {
        if (!roundTrip(*page.window, ++round))
            state.SkipWithError("the fields were not filled");
    }
}

// The first fill of a page just loaded, as the user meets it: no round before it, the page new each time.
void firstRoundTripOfAFreshPage(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<FormPageWindow>();
        state.ResumeTiming();
        if (!roundTrip(*page->window, ++round))
            state.SkipWithError("the fields were not filled");
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(snapshotOfAThousandFields, changed, true)
    ->Name("browser: snapshot of a 1,000-field page")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(snapshotOfAThousandFields, unchanged, false)
    ->Name("browser: snapshot of an unchanged 1,000-field page")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(firstRoundTripOfAFreshPage)
    ->Name("browser: first snapshot, fill and read back of a freshly loaded 1,000-field page")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(roundTripOfAThousandFields)
    ->Name("browser: snapshot, fill and read back of a 1,000-field page")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
