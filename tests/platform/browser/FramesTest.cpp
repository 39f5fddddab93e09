/*
 * Loads pages with frames from two local servers, which differ by port and so count as two sites,
 * and checks what can be read, announced and written per document. A test opens a page, takes a
 * snapshot and addresses its documents by number: 0 is the top one, and the frames follow in the
 * order of the markup. Writes take an element's path from a snapshot, and a second snapshot shows
 * whether the value arrived.
 */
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
        // The order of the two frames fixes their numbers: /inner is document 1 and the other
        // site's /other is document 2, as the tests expect.
        server.addPage("/frames", "<html><head><title>Frames</title></head><body><iframe src=\"/inner\"></iframe>"
                                  "<iframe src=\"" +
                                      otherSite.url("/other").toUtf8() + "\"></iframe></body></html>");
        // The same markup under the same path on both servers: an element path read from one fits
        // the other, so a write refused there is not refused for a missing element.
        otherSite.addPage("/inner", InnerPage);
        // Both documents give up their ports, so that the top document may read the other site's frame.
        const QByteArray relaxed = "<script>document.domain = '127.0.0.1'</script>";
        otherSite.addPage("/relaxed-inner", relaxed + InnerPage);
        server.addPage("/relaxed", relaxed + "<iframe src=\"" + otherSite.url("/relaxed-inner").toUtf8() +
                                       "\"></iframe><form><input name=top id=top></form>");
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
            // An unreadable document keeps its place in the list, so that index and frame number
            // stay equal.
            EXPECT_EQ(snapshot.documents[frame].frame, frame);
            EXPECT_EQ(snapshot.documents[frame].readable, c.readable[frame]) << frame;
            // The entry is there in documents, yet document(frame) gives null for one that cannot
            // be read, so callers have to test the pointer.
            EXPECT_EQ(snapshot.document(frame) != nullptr, c.readable[frame]) << frame;
        }
        // Starts at 1 because the top documents differ from page to page, while every readable
        // frame in the cases is /inner. For the page /inner itself the loop does not run.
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
        // True for /frames alone: /frameset also has three documents, but its third is readable.
        if (c.readable.size() == 3 && !c.readable[2]) {
            EXPECT_TRUE(snapshot.documents[2].elements.isEmpty());
        }
    }
}

TEST_F(Frames, NavigationEventsTellTheTopDocumentFromItsFrames) {
    auto* window = new BrowserWindow;
    // Sets, because the two frames may finish in either order.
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
    // The wait ends as soon as the three expected pairs are in; equality then also rejects a
    // surplus one, such as /inner reported with number 2.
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
    // Frame 2 exists but is another site's, and 7 is beyond the three documents of the page; both
    // copies end as NoDocument.
    elsewhere.frame = 2;
    PageAction missing = fill;
    missing.frame = 7;
    const QList<PageActionResult> results = apply(window, {fill, elsewhere, missing});
    // Results stand in the order of the actions, and an action that fails leaves its own entry
    // instead of cutting the list short.
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].outcome, PageActionOutcome::Done);
    EXPECT_EQ(results[1].outcome, PageActionOutcome::NoDocument) << "another site's frame is out of reach";
    EXPECT_EQ(results[2].outcome, PageActionOutcome::NoDocument);
    EXPECT_EQ(element(snapshotOf(window).document(1), "a")->value, "typed");
}

TEST_F(Frames, ValuesAreWrittenOnlyIntoDocumentsOfTheirSite) {
    // The page moved to another site between the read and the write.
    BrowserWindow* window = openWindow(server.url("/inner"));
    const PageSnapshot read = snapshotOf(window);
    const PageElement* box = element(read.document(0), "a");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(navigateAndWait(window, otherSite.url("/inner")));
    const PageAction fill{0, box->path, "INPUT", PageAction::Kind::SetValue, "secret", false, -1};
    // The last argument is the address the values are meant for. It names the first server while
    // the window now shows the second, so the action is turned down although its path still fits.
    const QList<PageActionResult> moved = apply(window, {fill}, QUrl(server.url("/inner")));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0].outcome, PageActionOutcome::OtherSite);
    EXPECT_EQ(element(snapshotOf(window).document(0), "a")->value, "in frame");

    // A frame of another site that the page made readable.
    ASSERT_TRUE(navigateAndWait(window, server.url("/relaxed")));
    const PageSnapshot relaxed = snapshotOf(window);
    const PageElement* inner = element(relaxed.document(1), "a");
    const PageElement* top = element(relaxed.document(0), "top");
    ASSERT_NE(inner, nullptr) << "the frame is readable";
    ASSERT_NE(top, nullptr);
    // One call with two targets shows that the site is checked per document: the frame refuses its
    // value, while the top document, at the address given, takes its own.
    const QList<PageActionResult> results =
        apply(window,
              {PageAction{1, inner->path, "INPUT", PageAction::Kind::SetValue, "secret", false, -1},
               PageAction{0, top->path, "INPUT", PageAction::Kind::SetValue, "name", false, -1}},
              QUrl(server.url("/relaxed")));
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].outcome, PageActionOutcome::OtherSite);
    EXPECT_EQ(results[1].outcome, PageActionOutcome::Done);
    const PageSnapshot after = snapshotOf(window);
    EXPECT_EQ(element(after.document(1), "a")->value, "in frame");
    EXPECT_EQ(element(after.document(0), "top")->value, "name");
}

} // namespace
