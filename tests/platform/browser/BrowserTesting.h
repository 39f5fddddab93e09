#pragma once

#include "base/ProgramFolder.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/browser/ShellWindows.h"
#include "support/TempProgramFolder.h"
#include "support/TestHttpServer.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

// Helpers of the tests that drive real browser windows against their own web server on 127.0.0.1.
namespace browsertesting {

// Long enough for a slow machine; a test fails rather than waits for ever.
constexpr int PatienceMs = 30000;

inline bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, PatienceMs);
}

// A page with a form whose button, once clicked, tells the server CrashStarted and then nests elements
// deeper than the page's process can lay out: the process crashes a few seconds later. Until then it
// answers nothing.
inline constexpr char CrashButton[] = "deep";
inline constexpr char CrashStarted[] = "/building";
inline constexpr char CrashingPage[] = R"page(<!DOCTYPE html>
<html><head><title>Deep</title></head><body>
<form><table><tr><td>First name</td><td><input name="first"></td></tr></table></form>
<button id="deep" onclick="deep()">Deep</button>
<script>
function deep() {
  var started = new XMLHttpRequest();
  started.open('GET', '/building', false);
  started.send();
  var parent = document.body;
  for (var i = 0; i < 10000; i++) {
    var child = document.createElement('div');
    parent.appendChild(child);
    parent = child;
  }
  parent.textContent = 'deep';
  return document.body.offsetHeight;
}
</script>
</body></html>
)page";

// Ends the process of the window's page at once, as a crash of the browser engine would.
inline void crashPage(BrowserWindow* window) {
    window->page()->load(QUrl(QStringLiteral("chrome://crash")));
}

// Closes every browser window and lets them go with their profile, as a log-out does, so that no test sees
// another's windows or the site logins they were answered with.
inline void closeAllWindows() {
    ForgetSiteLogins();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Goes to an address and waits until its top document has loaded.
inline bool navigateAndWait(BrowserWindow* window, const QString& url) {
    bool loaded = false;
    const QMetaObject::Connection connection = QObject::connect(
        window, &BrowserWindow::DocumentComplete, [&loaded](const QString&, int frame) { loaded |= frame == 0; });
    const bool navigating = window->Navigate(url);
    const bool done = navigating && waitFor([&] { return loaded; });
    QObject::disconnect(connection);
    return done;
}

// A new window at the address, its page loaded.
inline BrowserWindow* openWindow(const QString& url) {
    auto* window = new BrowserWindow;
    EXPECT_TRUE(navigateAndWait(window, url)) << url.toStdString();
    return window;
}

inline PageSnapshot snapshotOf(BrowserWindow* window) {
    std::optional<PageSnapshot> snapshot;
    window->readPage([&](PageReadStatus status, const PageSnapshot& read) {
        EXPECT_EQ(status, PageReadStatus::Ok);
        snapshot = read;
    });
    EXPECT_TRUE(waitFor([&] { return snapshot.has_value(); }));
    return snapshot.value_or(PageSnapshot());
}

// Applies the actions as values of a site: by default the site of the page shown.
inline QList<PageActionResult> apply(BrowserWindow* window, const QList<PageAction>& actions, QUrl site = QUrl()) {
    if (site.isEmpty())
        site = QUrl(window->LocationURL());
    std::optional<QList<PageActionResult>> results;
    window->applyActions(actions, site, [&](PageReadStatus status, const QList<PageActionResult>& answered) {
        EXPECT_EQ(status, PageReadStatus::Ok);
        results = answered;
    });
    EXPECT_TRUE(waitFor([&] { return results.has_value(); }));
    return results.value_or(QList<PageActionResult>());
}

// Runs a script as the page's own scripts would, where the tests play the page or the user.
inline QVariant runAsPage(BrowserWindow* window, const QString& script) {
    std::optional<QVariant> result;
    window->page()->runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant& value) { result = value; });
    EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
    return result.value_or(QVariant());
}

// The centre of an element of the top document (frame 0) or of a readable frame's document, in the
// coordinates of the window's view.
inline QPoint centreOf(BrowserWindow* window, const QString& elementId, int frame = 0) {
    const QString script =
        QStringLiteral("(function () {"
                       "  var doc = document, x = 0, y = 0;"
                       "  if (%1 > 0) {"
                       "    var f = document.querySelectorAll('iframe,frame')[%1 - 1], r = f.getBoundingClientRect();"
                       "    x = r.x + f.clientLeft; y = r.y + f.clientTop; doc = f.contentDocument;"
                       "  }"
                       "  var e = doc.getElementById('%2').getBoundingClientRect();"
                       "  return JSON.stringify({x: x + e.x + e.width / 2, y: y + e.y + e.height / 2});"
                       "})()")
            .arg(frame)
            .arg(elementId);
    const QJsonObject at = QJsonDocument::fromJson(runAsPage(window, script).toString().toUtf8()).object();
    return QPoint(int(at.value("x").toDouble()), int(at.value("y").toDouble()));
}

// Shows the window and waits until its page is visible: input reaches a page in its own time.
inline void showForInput(BrowserWindow* window) {
    if (window->isVisible())
        return;
    window->resize(800, 600);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(waitFor([&] { return runAsPage(window, "document.visibilityState").toString() == "visible"; }));
}

// The user's mouse click on an element, through the window's view as the window system delivers it.
inline void clickOn(BrowserWindow* window, const QString& elementId, int frame = 0) {
    showForInput(window);
    const QPoint centre = centreOf(window, elementId, frame);
    QTest::mouseMove(window->webView->focusProxy(), centre);
    QTest::mouseClick(window->webView->focusProxy(), Qt::LeftButton, {}, centre);
}

// The user's drop of the data onto an element of the top document, as a real drag brings it.
inline void dropOn(BrowserWindow* window, const QString& elementId, const QMimeData* data) {
    showForInput(window);
    const QPoint at = centreOf(window, elementId);
    QWidget* view = window->webView;
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
}

// Answers every network password dialog that opens, as the user would, counts them and keeps their prompts:
// with the login given, or by cancelling when there is none; or with the logins given, one a dialog in turn,
// cancelling those that come after.
class NetworkDialogAnswerer {
public:
    explicit NetworkDialogAnswerer(std::optional<NetworkLogin> answer = std::nullopt) : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenDialog(); });
        m_timer.start(20);
    }
    explicit NetworkDialogAnswerer(QList<NetworkLogin> inTurn) : NetworkDialogAnswerer() {
        m_inTurn = std::move(inTurn);
    }

    int shown = 0;
    QStringList prompts;

private:
    void answerOpenDialog() {
        auto* dialog = qobject_cast<NetworkLoginDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++shown;
        prompts.append(dialog->lblPrompt->text());
        const std::optional<NetworkLogin> answer =
            m_inTurn.isEmpty() ? m_answer : std::optional<NetworkLogin>(m_inTurn.takeFirst());
        if (!answer) {
            dialog->reject();
            return;
        }
        dialog->txtUserName->setText(answer->user);
        dialog->txtPassword->setText(answer->password);
        dialog->accept();
    }

    std::optional<NetworkLogin> m_answer;
    QList<NetworkLogin> m_inTurn;
    QTimer m_timer;
};

// Another window of the program, such as the password screen, with a button the user clicks while a box waits.
class OtherProgramWindow {
public:
    OtherProgramWindow() : m_button(new QPushButton(QStringLiteral("Copy"), &m_window)) {
        QObject::connect(m_button, &QPushButton::clicked, [this] { ++clicks; });
    }

    bool show() {
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window);
    }
    // Through the window system, where a modal box blocks what it covers.
    void clickButton() { userinput::clickInto(*m_button); }

    int clicks = 0;

private:
    QWidget m_window;
    QPushButton* m_button;
};

// A page that keeps asking for the address as images ("?image=n") and as fetches with credentials ("?fetch=n").
inline QByteArray greedyPage(const QString& address) {
    const QByteArray target = address.toUtf8();
    return "<html><head><title>Greedy</title></head><body><script>var n = 0; setInterval(function () {"
           "  new Image().src = '" +
           target + "?image=' + (++n);  fetch('" + target +
           "?fetch=' + n, {credentials: 'include'}).catch(function () {});"
           "}, 100);</script></body></html>";
}

// True when none of the server's requests made by a greedy page carried an Authorization header; counts them.
inline bool greedyRequestsCarriedNoLogin(const TestHttpServer& server, qsizetype& count) {
    const QStringList requests = server.requests();
    const QList<QByteArray> authorizations = server.authorizationsSent();
    bool none = true;
    count = 0;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        if (!requests[i].contains(QLatin1String("image=")) && !requests[i].contains(QLatin1String("fetch=")))
            continue;
        ++count;
        none = none && authorizations[i].isEmpty();
    }
    return none;
}

// The element of a document's snapshot with that id or, failing that, that name.
inline const PageElement* element(const PageDocument* document, const QString& idOrName) {
    if (!document)
        return nullptr;
    for (const PageElement& element : document->elements) {
        if (element.id == idOrName)
            return &element;
    }
    for (const PageElement& element : document->elements) {
        if (element.name == idOrName)
            return &element;
    }
    return nullptr;
}

// One program folder for every browser test of the test program: the browser profile is made once per
// process, in the program folder of that moment.
inline void useBrowserProgramFolder() {
    static TempProgramFolder folder;
    setProgramFolder(folder.path());
}

class BrowserTest : public testing::Test {
protected:
    void SetUp() override { useBrowserProgramFolder(); }
    void TearDown() override {
        // The next test starts with a fresh profile without an owner: its sites ask for their logins again.
        ForgetSiteLogins();
        SetBrowserDataOwner(QString());
        setProgramFolder(QString());
    }

    TestHttpServer server;
};

} // namespace browsertesting
