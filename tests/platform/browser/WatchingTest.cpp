/*
 * Drives a window with clicks, drops and key presses and checks which of them are reported as
 * events. The fixture opens a page with a frame in it and gathers reported events in a list, in
 * the order they arrive; watching is off until a test turns it on. Reports arrive with a delay, so
 * tests wait for an event before looking at the list. Where something must not be reported, a
 * later action that is reported marks the point by which it would have shown up.
 */
#include "platform/browser/BrowserTesting.h"

#include <QMimeData>
#include <QWebEngineView>
#include <algorithm>
#include <iterator>

namespace {

using namespace browsertesting;

// The handlers put what they see into the title. The one for a drop includes the box's value at
// that moment, which shows whether the box was emptied before the handler ran. The inner page
// becomes frame 1.
const QByteArray WatchedPage = R"html(<html><head><title>Watch</title></head><body>
<form name="w" id="wf" action="/sent">
<input name="user" id="user" value="typed" ondrop="document.title = 'page saw [' + this.value + ']'">
<input type="checkbox" id="keep" name="keep" value="yes">
<select id="sel" name="sel"><option value="a">A</option><option value="b">B</option></select>
<button type="button" id="btn" onclick="document.title = 'page saw click'">Press</button>
</form>
<iframe src="/inner"></iframe>
</body></html>)html";

class Watching : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        server.addPage("/watch", WatchedPage);
        server.addPage("/inner",
                       "<html><body><form name=fi><input type=submit id=send value=Send></form></body></html>");
        server.addPage("/next", "<html><body>next</body></html>");
        window = openWindow(server.url("/watch"));
        // Events are only appended, so an index in the list stays valid for the rest of a test.
        QObject::connect(window, &BrowserWindow::UserHasActioned,
                         [this](const PageEvent& event) { events.append(event); });
    }

    // Waits for at least this many events. A test that allows no more has to compare the size
    // itself.
    bool waitForEvents(qsizetype count) {
        return waitFor([&] { return events.size() >= count; });
    }

    // The user's drop of a text onto an element.
    void dropText(const QString& id, const QString& text) {
        // The data lives only until this function returns, so the drop has to be finished by then.
        QMimeData data;
        data.setText(text);
        dropOn(window, id, &data);
    }

    // The user's key press in the element that has the focus of the page.
    void press(Qt::Key key) { QTest::keyClick(window->webView->focusProxy(), key); }

    // The program's click on an element: a page's own script clicks the same way.
    void scriptClick(const QString& id) { runAsPage(window, "document.getElementById('" + id + "').click()"); }

    BrowserWindow* window = nullptr;
    QList<PageEvent> events;
};

TEST_F(Watching, AClickIsReportedWithTheStateTheElementHasAtThatMoment) {
    window->setWatching(true);
    clickOn(window, "keep");
    ASSERT_TRUE(waitForEvents(1));
    const PageEvent& click = events[0];
    EXPECT_EQ(click.kind, PageEvent::Kind::Click);
    EXPECT_EQ(click.frame, 0);
    EXPECT_EQ(click.address, server.url("/watch"));
    EXPECT_EQ(click.element.tag, "INPUT");
    EXPECT_EQ(click.element.type, "checkbox");
    EXPECT_EQ(click.element.id, "keep");
    EXPECT_EQ(click.element.value, "yes");
    // The box starts unticked, so a tick in the report shows the state after the click took
    // effect, not before.
    EXPECT_TRUE(click.element.checked);
    ASSERT_FALSE(click.element.ancestors.isEmpty());
    EXPECT_EQ(click.element.ancestors.last().tag, "FORM");
    EXPECT_EQ(click.element.ancestors.last().action, "/sent");

    clickOn(window, "btn");
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events[1].element.id, "btn");
    EXPECT_TRUE(waitFor([&] { return window->page()->title() == "page saw click"; }))
        << "the page's own handler still runs";
}

TEST_F(Watching, ADroppedOnBoxIsEmptiedBeforeThePageGoesOn) {
    window->setWatching(true);
    dropText("user", "dropped");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events[0].kind, PageEvent::Kind::Drop);
    EXPECT_EQ(events[0].element.id, "user");
    EXPECT_EQ(events[0].element.value, "");
    // The box starts with "typed". It is emptied, the page's handler sees "", and only then does
    // the browser insert the dropped text, so the box ends as "dropped" and not "typeddropped".
    EXPECT_TRUE(waitFor([&] { return window->page()->title() == "page saw []"; }))
        << "the page's handler runs after the box was emptied";
    EXPECT_TRUE(waitFor([&] { return element(snapshotOf(window).document(0), "user")->value == "dropped"; }))
        << "the box holds the dropped text alone";
}

TEST_F(Watching, OnlyADropDownReportsAChange) {
    window->setWatching(true);
    clickOn(window, "user");
    // The letter alters the text box, and the first Tab leaves it, which raises its change event.
    // The second Tab goes on from the check box to the list, where Down moves from the first
    // option to the second, "b".
    press(Qt::Key_X);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Down);
    QList<PageEvent> changes;
    // The click on the text box may be reported too, so changes are filtered out of all events,
    // afresh on each try.
    ASSERT_TRUE(waitFor([&] {
        changes.clear();
        std::copy_if(events.cbegin(), events.cend(), std::back_inserter(changes),
                     [](const PageEvent& e) { return e.kind == PageEvent::Kind::Change; });
        return !changes.isEmpty();
    }));
    // The text box's change came before the list's, so had it been reported it would be in the
    // list by now.
    ASSERT_EQ(changes.size(), 1) << "the text box's change is not reported";
    EXPECT_EQ(changes[0].element.id, "sel");
    EXPECT_EQ(changes[0].element.selectedIndex, 1);
    EXPECT_EQ(changes[0].element.value, "b");
}

TEST_F(Watching, AFrameReportsItsActionsWithItsNumber) {
    window->setWatching(true);
    // The last argument is the frame the element is in. The event has to carry that number and the
    // address of the frame's own page.
    clickOn(window, "send", 1);
    ASSERT_TRUE(waitFor(
        [&] { return std::any_of(events.cbegin(), events.cend(), [](const PageEvent& e) { return e.frame == 1; }); }));
    const auto click = std::find_if(events.cbegin(), events.cend(), [](const PageEvent& e) { return e.frame == 1; });
    EXPECT_EQ(click->kind, PageEvent::Kind::Click);
    EXPECT_EQ(click->element.id, "send");
    EXPECT_EQ(click->address, server.url("/inner"));
}

TEST_F(Watching, AnUnwatchedPageReportsNothingAndKeepsDroppedOnBoxes) {
    // Dropped while watching is off, so the text joins what the box holds: "typed" becomes
    // "typeddropped", as checked at the end.
    dropText("user", "dropped");
    // Turning watching on and off again tests that it really stops, not just that it starts out
    // off.
    window->setWatching(true);
    window->setWatching(false);
    clickOn(window, "keep");
    // The click must have reached the page before watching resumes; otherwise it could still be
    // reported and spoil the count.
    ASSERT_TRUE(waitFor([&] { return runAsPage(window, "document.getElementById('keep').checked").toBool(); }));
    window->setWatching(true);
    clickOn(window, "btn");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events[0].element.id, "btn");
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(element(snapshotOf(window).document(0), "user")->value, "typeddropped");
}

TEST_F(Watching, EventsThePageMakesUpAreNotTheUsers) {
    window->setWatching(true);
    // Events made by script, in the page and in its frame, for each kind that is reported: click,
    // drop, change and leaving the page.
    const char* const madeUp[] = {
        "document.getElementById('btn').click()",
        "document.getElementById('keep').dispatchEvent(new MouseEvent('click', {bubbles: true}))",
        "document.getElementById('user').dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true}))",
        "document.getElementById('sel').dispatchEvent(new Event('change', {bubbles: true}))",
        "window.dispatchEvent(new PageTransitionEvent('pagehide'))",
        "frames[0].dispatchEvent(new PageTransitionEvent('pagehide'))",
        "frames[0].document.body.dispatchEvent(new MouseEvent('click', {bubbles: true}))",
    };
    for (const char* script : madeUp)
        runAsPage(window, script);
    // The user's click comes last and serves as the marker: anything reported for the scripts
    // would stand before it in the list.
    clickOn(window, "keep");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].kind, PageEvent::Kind::Click);
    EXPECT_EQ(events[0].element.id, "keep") << "only the user's click";
    EXPECT_EQ(element(snapshotOf(window).document(0), "user")->value, "typed") << "a made-up drop empties nothing";
}

TEST_F(Watching, LeavingThePageReportsItsUnload) {
    window->setWatching(true);
    ASSERT_TRUE(navigateAndWait(window, server.url("/next")));
    // The wait is for an event of the top page, which must also be the first in the list. Its
    // address is that of the page being left, not of the one arrived at.
    ASSERT_TRUE(waitFor(
        [&] { return std::any_of(events.cbegin(), events.cend(), [](const PageEvent& e) { return e.frame == 0; }); }));
    EXPECT_EQ(events[0].kind, PageEvent::Kind::Unload);
    EXPECT_EQ(events[0].address, server.url("/watch"));
}

TEST_F(Watching, ThePagesOwnScriptsCannotReachTheProgramsScripts) {
    // Watching is turned on first, so the names are probed while the program's scripts are at work
    // in the page.
    window->setWatching(true);
    // typeof gives "undefined" for a name that does not exist, where using the name itself would
    // throw.
    const char* const probes[] = {"typeof qt",
                                  "typeof QWebChannel",
                                  "typeof tarvikSetWatching",
                                  "typeof window[Symbol.for('tarvik')]",
                                  "typeof documentOfFrame",
                                  "typeof describer"};
    for (const char* probe : probes)
        EXPECT_EQ(runAsPage(window, probe).toString(), "undefined") << probe;
}

} // namespace
