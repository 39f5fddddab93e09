#include "platform/browser/BrowserTesting.h"

#include <QSet>

namespace {

using namespace browsertesting;

const QByteArray InnerPage = R"html(<html><head><title>Inner</title></head><body>
<form name="fi" action="/inner-go"><input name="a" id="a" value="in frame"></form></body></html>)html";

class Frames : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        otherSite.addPage("/other",
                          "<html><head><title>Other</title></head><body><form><input name=b></form></body></html>");
        server.addPage("/inner", InnerPage);
        server.addPage("/frames", "<html><head><title>Frames</title></head><body><iframe src=\"/inner\"></iframe>"
                                  "<iframe src=\"" +
                                      otherSite.url("/other").toUtf8() + "\"></iframe></body></html>");
        server.addPage("/frameset", "<html><head><title>Set</title></head><frameset cols=\"50%,50%\">"
                                    "<frame src=\"/inner\"><frame src=\"/inner\"></frameset></html>");
    }

    // The second port is another site.
    TestHttpServer otherSite;
};

struct FrameCase {
    const char* page;
    QList<bool> readable; // per document, top first
};

TEST_F(Frames, EveryFrameIsReadExceptAnotherSitesWhichIsAnEmptyEntry) {
    const FrameCase cases[] = {
        {"/frames", {true, true, false}},
        {"/frameset", {true, true, true}},
        {"/inner", {true}},
    };
    auto* window = new BrowserWindow;
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(navigateAndWait(window, server.url(c.page)));
        const PageSnapshot snapshot = snapshotOf(window);
        ASSERT_EQ(snapshot.documents.size(), c.readable.size());
        for (int frame = 0; frame < c.readable.size(); ++frame) {
            EXPECT_EQ(snapshot.documents[frame].frame, frame);
            EXPECT_EQ(snapshot.documents[frame].readable, c.readable[frame]) << frame;
            EXPECT_EQ(snapshot.document(frame) != nullptr, c.readable[frame]) << frame;
        }
        for (int frame = 1; frame < c.readable.size(); ++frame) {
            if (!c.readable[frame])
                continue;
            const PageDocument* inner = snapshot.document(frame);
            EXPECT_EQ(inner->title, "Inner");
            EXPECT_EQ(inner->address, server.url("/inner"));
            ASSERT_EQ(inner->forms.size(), 1);
            EXPECT_EQ(inner->forms[0].action, "/inner-go");
            ASSERT_NE(element(inner, "a"), nullptr);
            EXPECT_EQ(element(inner, "a")->value, "in frame");
        }
        if (c.readable.size() == 3 && !c.readable[2]) {
            EXPECT_TRUE(snapshot.documents[2].elements.isEmpty());
        }
    }
}

TEST_F(Frames, NavigationEventsTellTheTopDocumentFromItsFrames) {
    auto* window = new BrowserWindow;
    QSet<QPair<QString, bool>> starting;
    QSet<QPair<QString, int>> complete;
    QObject::connect(window, &BrowserWindow::BeforeNavigate2, [&](const QString& url, bool top) {
        starting.insert({url, top});
    });
    QObject::connect(window, &BrowserWindow::DocumentComplete, [&](const QString& url, int frame) {
        complete.insert({url, frame});
    });
    window->Navigate(server.url("/frames"));
    const QSet<QPair<QString, int>> expected{
        {server.url("/frames"), 0}, {server.url("/inner"), 1}, {otherSite.url("/other"), 2}};
    EXPECT_TRUE(waitFor([&] { return complete.contains(expected); }));
    EXPECT_EQ(complete, expected);
    EXPECT_TRUE(starting.contains({server.url("/frames"), true}));
    EXPECT_TRUE(starting.contains({server.url("/inner"), false}));
    EXPECT_TRUE(starting.contains({otherSite.url("/other"), false}));
    EXPECT_FALSE(starting.contains({server.url("/inner"), true}));
    EXPECT_EQ(window->ReadyState(), BrowserWindow::READYSTATE_COMPLETE);
    EXPECT_EQ(window->LocationURL(), server.url("/frames"));
}

TEST_F(Frames, ActionsReachTheDocumentOfAFrame) {
    BrowserWindow* window = openWindow(server.url("/frames"));
    const PageSnapshot before = snapshotOf(window);
    const PageElement* box = element(before.document(1), "a");
    ASSERT_NE(box, nullptr);
    PageAction fill{1, box->path, "INPUT", PageAction::Kind::SetValue, "typed", false, -1};
    PageAction elsewhere = fill;
    elsewhere.frame = 2;
    PageAction missing = fill;
    missing.frame = 7;
    const QList<PageActionResult> results = apply(window, {fill, elsewhere, missing});
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].outcome, PageActionOutcome::Done);
    EXPECT_EQ(results[1].outcome, PageActionOutcome::NoDocument) << "another site's frame is out of reach";
    EXPECT_EQ(results[2].outcome, PageActionOutcome::NoDocument);
    EXPECT_EQ(element(snapshotOf(window).document(1), "a")->value, "typed");
}

} // namespace
