#include "base/ProgramFolder.h"
#include "platform/browser/BrowserWindow.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

// A page of 1,000 fields in a real offscreen browser window: its snapshot and the actions that fill every
// field, whose answer reads back what they wrote, as the form filler goes through a page.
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

QList<PageActionResult> applyActions(BrowserWindow& window, const QList<PageAction>& actions, const QUrl& site) {
    QList<PageActionResult> results;
    bool done = false;
    QEventLoop loop;
    window.applyActions(actions, site, [&](PageReadStatus, const QList<PageActionResult>& answered) {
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

// Serves the form page to every request, on 127.0.0.1 at a port the system chooses: the page belongs to a site,
// as the form filler's pages do, and the fill is written into that site only.
class FormPageServer {
public:
    FormPageServer() {
        const QByteArray body = QStringLiteral("<!DOCTYPE html><html><body>%1</body></html>").arg(formPage()).toUtf8();
        m_answer =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body;
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().isEmpty() && socket->property("answered").isNull()) {
                        socket->setProperty("answered", true);
                        socket->write(m_answer);
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/form").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
    QByteArray m_answer;
};

// A window for one case, shown as the user sees it and opened at the form page; closed when the case ends.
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
        window->Navigate(server.url().toString());
        loop.exec();
    }
    ~FormPageWindow() { delete window; }

    FormPageServer server;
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

// Reads the page and fills every field, reading back what was written from the answer; true when the values
// arrived.
bool roundTrip(BrowserWindow& window, int round) {
    const PageSnapshot snapshot = readPage(window);
    const QList<PageAction> actions = fillEveryField(snapshot, round);
    const QList<PageActionResult> results = applyActions(window, actions, QUrl(snapshot.documents.value(0).address));
    return results.size() == FieldCount && results.last().outcome == PageActionOutcome::Done &&
           results.first().value == QStringLiteral("f0-%1").arg(round);
}

// The page lays out and paints what the last round filled before the next round starts, as it does while the
// user looks at the filled page.
void roundTripOfAThousandFields(benchmark::State& state) {
    FormPageWindow page;
    int round = 0;
    for (int i = 0; i < WarmUpRounds; ++i)
        roundTrip(*page.window, ++round);
    for (auto _ : state) {
        state.PauseTiming();
        readPage(*page.window);
        state.ResumeTiming();
        if (!roundTrip(*page.window, ++round))
            state.SkipWithError("the fields were not filled");
    }
}

// A person takes at least this long to see a page that has loaded and ask for it to be filled; meanwhile the
// browser draws it.
constexpr int SeeingThePage = 250;

// The first fill of a page just loaded, as the user meets it: no round before it, the page new each time.
void firstRoundTripOfAFreshPage(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<FormPageWindow>();
        QEventLoop looking;
        QTimer::singleShot(SeeingThePage, &looking, &QEventLoop::quit);
        looking.exec();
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
