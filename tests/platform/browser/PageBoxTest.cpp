/*
 * Opens pages whose scripts raise an alert, confirm or prompt and checks what goes on meanwhile:
 * clicks elsewhere, closing the window, requests to pages and the script itself. A timer plays the
 * user or the program: started before the click that raises the box, it looks every 50 ms for the
 * active modal widget, acts on it and notes what it saw. The test body waits for that note and
 * then compares.
 */
#include "platform/browser/BrowserTesting.h"
#include "platform/browser/PageBoxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <memory>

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
            // Without the test of seen, a later tick could click and reject a second time and
            // spoil the counts.
            if (!box || seen)
                return;
            seen = box;
            // Both clicks come before reject(), while the box still waits; after it, a click on
            // the page's own button would prove nothing.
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
    // A QPointer turns null when its object is destroyed, so the wait below tells a window that is
    // gone from one merely hidden.
    QPointer<BrowserWindow> window = openWindow(server.url("/hello"));
    QPointer<BrowserWindow> other = openWindow(server.url("/hello"));
    bool closed = false;
    QTimer program;
    QObject::connect(&program, &QTimer::timeout, [&] {
        if (closed || !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            return;
        // Set before close(), so that a later tick finds the flag and does not close again or
        // touch a window already destroyed.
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

// While one page's box waits, another window's page answers a read: an alert holds up nothing else; a confirm or
// a prompt, which the engine waits for, has every request answered at once, naming the window to answer first.
// Nothing is written into the page under the box.
TEST_F(PageBoxes, WhileAPagesBoxWaitsTheOtherPagesAnswerOrTheBoxIsNamedAtOnce) {
    struct Case {
        const char* script;
        PageReadStatus otherRead;
    };
    const Case cases[] = {{"alert('Hello')", PageReadStatus::Ok},
                          {"confirm('Sure?')", PageReadStatus::BoxOpen},
                          {"prompt('Name?', 'ann')", PageReadStatus::BoxOpen}};
    server.addPage("/other", "<html><head><title>Other</title></head><body><form><input name=a></form></body></html>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        server.addPage("/ask", QByteArray("<html><head><title>Asking</title></head><body><form><input name=a></form>"
                                          "<button id=ask onclick=\"") +
                                   c.script + "\">Ask</button></body></html>");
        BrowserWindow* asking = openWindow(server.url("/ask"));
        BrowserWindow* other = openWindow(server.url("/other"));
        struct Seen {
            bool started = false;
            bool done = false;
            std::optional<PageReadStatus> read;
            std::optional<PageReadStatus> written;
            qint64 readMs = -1;
            QString named;
            bool boxStillOpen = false;
        };
        // Shared with the callbacks, which hold a copy: an answer that comes after the iteration
        // has ended, for instance when an assertion has left the test early, still has somewhere
        // to write.
        auto seen = std::make_shared<Seen>();
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&, seen] {
            const QPointer<QDialog> box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || seen->started)
                return;
            // Set before the wait below, during which the timer keeps ticking: a nested call sees
            // the flag and returns instead of sending the requests again. The test waits for done,
            // which is set only at the end.
            seen->started = true;
            QElapsedTimer clock;
            clock.start();
            other->readPage(
                [seen, other = QPointer<BrowserWindow>(other), clock](PageReadStatus status, const PageSnapshot&) {
                    seen->read = status;
                    seen->readMs = clock.elapsed();
                    if (BrowserWindow* shown = other ? windowWithBox(other) : nullptr)
                        seen->named = answerBoxFirst(*shown);
                });
            // The list of actions is empty: the status alone tells whether the page would take a
            // write.
            asking->applyActions(
                {}, QUrl(asking->LocationURL()),
                [seen](PageReadStatus status, const QList<PageActionResult>&) { seen->written = status; });
            (void)QTest::qWaitFor([&] { return seen->read && seen->written; }, BrowserWindow::answerLimit() / 2);
            // Recorded before reject(): a box still visible here means the answers did not come
            // from its having been closed.
            seen->boxStillOpen = box && box->isVisible();
            if (box)
                box->reject();
            seen->done = true;
        });
        user.start(50);
        clickOn(asking, "ask");
        ASSERT_TRUE(waitFor([&] { return seen->done; }));
        user.stop();
        EXPECT_TRUE(seen->boxStillOpen);
        ASSERT_TRUE(seen->read.has_value()) << "the other page's read was answered while the box waited";
        EXPECT_EQ(*seen->read, c.otherRead);
        // Half the limit separates an answer given at once from a request that ran into the limit:
        // with a limit of 1000 ms, it has to come in under 500.
        EXPECT_LT(seen->readMs, BrowserWindow::answerLimit() / 2);
        if (c.otherRead == PageReadStatus::BoxOpen) {
            EXPECT_EQ(seen->named, QStringLiteral("Answer the box in the window \"Asking\" first"));
        }
        EXPECT_EQ(seen->written, std::optional(PageReadStatus::BoxOpen)) << "nothing is written under the box";
        closeAllWindows();
    }
}

// A page's alerts show one after another while the page goes on; once the program ends one (as a close or a
// lock does), the rest are dropped.
TEST_F(PageBoxes, APagesAlertsFollowOneAnotherUntilTheProgramEndsOne) {
    // The title is set after the last alert, so "Went on" can only appear once all three calls
    // have returned.
    server.addPage("/ask", "<html><head><title>Asking</title></head><body><button id=ask onclick=\""
                           "alert('one'); alert('two'); alert('three'); document.title = 'Went on'\">Ask</button>"
                           "</body></html>");
    BrowserWindow* window = openWindow(server.url("/ask"));
    QStringList seen;
    bool wentOn = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box is told from the previous one by its text: while "one" is still up, later ticks,
        // also those during the wait below, see the same text and return. This works because the
        // three texts differ.
        if (!box || (!seen.isEmpty() && seen.last() == box->text()))
            return;
        seen.append(box->text());
        if (seen.size() == 1) {
            // The first box stays open during this wait, so the new title shows that alert() did
            // not hold up the script. The box may go in the meantime, hence the test of the
            // pointer afterwards.
            wentOn = QTest::qWaitFor([&] { return window->windowTitle() == "Went on"; }, PatienceMs / 3);
            if (box)
                box->button(QMessageBox::Ok)->click();
        } else if (box) {
            // The second box is ended by reject() and not by its button; this stands for the
            // program ending it.
            box->reject();
        }
    });
    user.start(50);
    clickOn(window, "ask");
    ASSERT_TRUE(waitFor([&] { return seen.size() >= 2; }));
    // The timer runs on for about ten more ticks; a third alert would be caught in that time and
    // turn the result into "one,two,three".
    QTest::qWait(500);
    user.stop();
    EXPECT_TRUE(wentOn) << "the page went on while its alert waited";
    EXPECT_EQ(seen.join(u','), QStringLiteral("one,two"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    closeAllWindows();
}

} // namespace
