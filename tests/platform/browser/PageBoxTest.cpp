#include "platform/browser/BrowserTesting.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace browsertesting;

// A page's alert, confirm or prompt box waits for its answer over its own window only.
class PageBoxes : public BrowserTest {};

TEST_F(PageBoxes, APagesBoxBlocksOnlyItsOwnWindow) {
    struct Case {
        const char* script;
        const char* name;
    };
    const Case cases[] = {{"alert('Hello')", "alert"},
                          {"document.title = confirm('Sure?') ? 'yes' : 'no'", "confirm"},
                          {"document.title = prompt('Name?', 'ann') || 'none'", "prompt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.addPage("/ask", QByteArray("<html><head><title>Ask</title></head><body>"
                                          "<button id=ask onclick=\"") +
                                   c.script + "\">Ask</button></body></html>");
        OtherProgramWindow otherWindow;
        ASSERT_TRUE(otherWindow.show());

        BrowserWindow* window = openWindow(server.url("/ask"));
        int reloaded = 0;
        QObject::connect(window->cmdReloadStop, &QToolButton::clicked, [&] { ++reloaded; });
        QDialog* seen = nullptr;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || seen)
                return;
            seen = box;
            otherWindow.clickButton();
            userinput::clickInto(*window->cmdReloadStop);
            box->reject();
        });
        user.start(50);
        clickOn(window, "ask");
        ASSERT_TRUE(waitFor([&] { return seen != nullptr; }));
        EXPECT_EQ(otherWindow.clicks, 1) << "the program's other window answers the click";
        EXPECT_EQ(reloaded, 0) << "the page's own window waits for the box";
        user.stop();
        closeAllWindows();
    }
}

TEST_F(PageBoxes, AWindowClosedUnderItsPagesBoxGoesOnceTheBoxHasEnded) {
    server.addPage("/hello", "<html><head><title>Hello</title></head><body>"
                             "<button id=hello onclick=\"alert('Hello')\">Hello</button></body></html>");
    QPointer<BrowserWindow> window = openWindow(server.url("/hello"));
    QPointer<BrowserWindow> other = openWindow(server.url("/hello"));
    bool closed = false;
    QTimer program;
    QObject::connect(&program, &QTimer::timeout, [&] {
        if (closed || !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            return;
        closed = true;
        // While the box waits, the program closes the window, as the recording wizard's Cancel does.
        window->close();
    });
    program.start(50);
    clickOn(window, "hello");
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_TRUE(waitFor([&] { return window.isNull(); })) << "the window has gone";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "its box has ended";
    ASSERT_TRUE(other);
    EXPECT_EQ(ShellWindows::All(), QList<BrowserWindow*>{other.data()});
    EXPECT_EQ(runAsPage(other, "document.title").toString(), "Hello") << "the other window's page still answers";
}

} // namespace
