#pragma once

#include "base/ProgramFolder.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/browser/ShellWindows.h"
#include "support/TempProgramFolder.h"
#include "support/TestHttpServer.h"

#include <QCoreApplication>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <functional>
#include <gtest/gtest.h>

// Helpers of the tests that drive real browser windows against their own web server on 127.0.0.1.
namespace browsertesting {

// Long enough for a slow machine; a test fails rather than waits for ever.
constexpr int PatienceMs = 30000;

inline bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, PatienceMs);
}

// Closes every browser window and lets them go, so that no test sees another's windows.
inline void closeAllWindows() {
    ShellWindows::CloseAll();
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

inline QList<PageActionResult> apply(BrowserWindow* window, const QList<PageAction>& actions) {
    std::optional<QList<PageActionResult>> results;
    window->applyActions(actions, [&](PageReadStatus status, const QList<PageActionResult>& answered) {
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
        closeAllWindows();
        setProgramFolder(QString());
    }

    TestHttpServer server;
};

} // namespace browsertesting
