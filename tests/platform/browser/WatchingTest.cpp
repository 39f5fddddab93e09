#include "platform/browser/BrowserTesting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineView>
#include <algorithm>

namespace {

using namespace browsertesting;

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
        QObject::connect(window, &BrowserWindow::UserHasActioned,
                         [this](const PageEvent& event) { events.append(event); });
    }

    bool waitForEvents(qsizetype count) {
        return waitFor([&] { return events.size() >= count; });
    }

    // The user's mouse click on an element of the top document. Input reaches the page in its own time,
    // so the window is shown and the page visible before the click.
    void clickOn(const QString& id) {
        if (!window->isVisible()) {
            window->resize(800, 600);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            ASSERT_TRUE(waitFor([&] { return runAsPage(window, "document.visibilityState").toString() == "visible"; }));
        }
        const QJsonObject box = QJsonDocument::fromJson(runAsPage(window, "JSON.stringify(document.getElementById('" +
                                                                              id + "').getBoundingClientRect())")
                                                            .toString()
                                                            .toUtf8())
                                    .object();
        const QPoint centre(box.value("x").toDouble() + box.value("width").toDouble() / 2,
                            box.value("y").toDouble() + box.value("height").toDouble() / 2);
        QTest::mouseMove(window->webView->focusProxy(), centre);
        QTest::mouseClick(window->webView->focusProxy(), Qt::LeftButton, {}, centre);
    }

    // A click the page's own script makes: it reaches the page in order with the program's scripts.
    void scriptClick(const QString& id) { runAsPage(window, "document.getElementById('" + id + "').click()"); }

    // An event the page itself raises on an element, as a browser does for a user's drop or choice.
    void raise(const QString& id, const QString& event) {
        runAsPage(window, "document.getElementById('" + id + "').dispatchEvent(new " + event +
                              ", {bubbles: true, cancelable: true}))");
    }

    BrowserWindow* window = nullptr;
    QList<PageEvent> events;
};

TEST_F(Watching, AClickIsReportedWithTheStateTheElementHasAtThatMoment) {
    window->setWatching(true);
    clickOn("keep");
    ASSERT_TRUE(waitForEvents(1));
    const PageEvent& click = events[0];
    EXPECT_EQ(click.kind, PageEvent::Kind::Click);
    EXPECT_EQ(click.frame, 0);
    EXPECT_EQ(click.address, server.url("/watch"));
    EXPECT_EQ(click.element.tag, "INPUT");
    EXPECT_EQ(click.element.type, "checkbox");
    EXPECT_EQ(click.element.id, "keep");
    EXPECT_EQ(click.element.value, "yes");
    EXPECT_TRUE(click.element.checked);
    ASSERT_FALSE(click.element.ancestors.isEmpty());
    EXPECT_EQ(click.element.ancestors.last().tag, "FORM");
    EXPECT_EQ(click.element.ancestors.last().action, "/sent");

    clickOn("btn");
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events[1].element.id, "btn");
    EXPECT_TRUE(waitFor([&] { return window->page()->title() == "page saw click"; }))
        << "the page's own handler still runs";
}

TEST_F(Watching, ADroppedOnBoxIsEmptiedBeforeThePageGoesOn) {
    window->setWatching(true);
    raise("user", "DragEvent('drop'");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events[0].kind, PageEvent::Kind::Drop);
    EXPECT_EQ(events[0].element.id, "user");
    EXPECT_EQ(events[0].element.value, "");
    EXPECT_EQ(element(snapshotOf(window).document(0), "user")->value, "");
    EXPECT_TRUE(waitFor([&] { return window->page()->title() == "page saw []"; }))
        << "the page's handler runs after the box was emptied";
}

TEST_F(Watching, OnlyADropDownReportsAChange) {
    window->setWatching(true);
    raise("user", "Event('change'");
    runAsPage(window, "document.getElementById('sel').selectedIndex = 1");
    raise("sel", "Event('change'");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events[0].kind, PageEvent::Kind::Change);
    EXPECT_EQ(events[0].element.id, "sel");
    EXPECT_EQ(events[0].element.selectedIndex, 1);
    EXPECT_EQ(events[0].element.value, "b");
}

TEST_F(Watching, AFrameReportsItsActionsWithItsNumber) {
    window->setWatching(true);
    const PageSnapshot snapshot = snapshotOf(window);
    const PageElement* send = element(snapshot.document(1), "send");
    ASSERT_NE(send, nullptr);
    apply(window, {PageAction{1, send->path, "INPUT", PageAction::Kind::Click, QString(), false, -1}});
    ASSERT_TRUE(waitFor(
        [&] { return std::any_of(events.cbegin(), events.cend(), [](const PageEvent& e) { return e.frame == 1; }); }));
    const auto click = std::find_if(events.cbegin(), events.cend(), [](const PageEvent& e) { return e.frame == 1; });
    EXPECT_EQ(click->kind, PageEvent::Kind::Click);
    EXPECT_EQ(click->element.id, "send");
    EXPECT_EQ(click->address, server.url("/inner"));
}

TEST_F(Watching, AnUnwatchedPageReportsNothingAndKeepsDroppedOnBoxes) {
    raise("user", "DragEvent('drop'");
    window->setWatching(true);
    window->setWatching(false);
    scriptClick("keep");
    window->setWatching(true);
    scriptClick("btn");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events[0].element.id, "btn");
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(element(snapshotOf(window).document(0), "user")->value, "typed");
}

TEST_F(Watching, LeavingThePageReportsItsUnload) {
    window->setWatching(true);
    ASSERT_TRUE(navigateAndWait(window, server.url("/next")));
    ASSERT_TRUE(waitFor(
        [&] { return std::any_of(events.cbegin(), events.cend(), [](const PageEvent& e) { return e.frame == 0; }); }));
    EXPECT_EQ(events[0].kind, PageEvent::Kind::Unload);
    EXPECT_EQ(events[0].address, server.url("/watch"));
}

TEST_F(Watching, ThePagesOwnScriptsCannotReachTheProgramsScripts) {
    window->setWatching(true);
    const char* const probes[] = {"typeof qt", "typeof QWebChannel", "typeof tarvikSetWatching",
                                  "typeof documentOfFrame", "typeof describer"};
    for (const char* probe : probes)
        EXPECT_EQ(runAsPage(window, probe).toString(), "undefined") << probe;
}

} // namespace
