/*
 * Checks the addresses, browser lookups and forms check of clsIEURLList against windows described
 * by the tests. An OpenBrowsers function hands the windows to the list, and their pages are
 * answered from zero timers, so a forms check finishes once the event loop runs. GetCurrentURLList
 * builds up the address list, while the forms check fills a list box and keeps its own references
 * to the browsers. The last test uses the program's own windows and a local server instead.
 */
#include "records/clsIEURLList.h"
#include "platform/browser/BrowserTesting.h"
#include "platform/desktop/MsgBox.h"
#include "support/ScriptedDesktop.h"

#include <QListWidget>
#include <QTimer>

namespace {

using namespace browsertesting;

// A window as a test describes it; its page is read from the snapshot given, or it has closed.
struct FakeWindow {
    QString location;
    QString domain;
    // A window without a document is passed over: it adds no address and does not count as the
    // last opened browser.
    bool hasDocument = true;
    int forms = 0;                 // forms of the top document
    bool closedBeforeRead = false; // the window closes before its page is read
};

PageSnapshot pageWithForms(const QString& title, const QString& domain, int forms) {
    PageDocument top;
    top.readable = true;
    top.title = title;
    top.domain = domain;
    // Makes that many default-constructed forms. They carry no fields, since the tests here depend
    // on how many forms a page has.
    top.forms = QList<PageForm>(forms);
    return PageSnapshot{{top}};
}

QStringList addresses(const clsIEURLList& list) {
    QStringList entries;
    // Positions run from 1 to the count. Position 0 and the one past the end give an empty string,
    // as the address test checks.
    for (qint32 i = 1; i <= list.GetURLListCount(); ++i)
        entries.append(list.item(i));
    return entries;
}

class WindowList : public testing::Test {
protected:
    void SetUp() override { useBrowserProgramFolder(); }
    void TearDown() override {
        closeAllWindows();
        setProgramFolder(QString());
    }

    // The windows stand behind real, empty browser windows, so that the references handed back can be told apart.
    OpenBrowsers windows(const QList<FakeWindow>& fakes) {
        // Windows are added but not replaced, so a later call in the same test keeps the earlier
        // ones: after two windows, a call with three creates one more.
        for (qsizetype i = identities.size(); i < fakes.size(); ++i)
            identities.append(new BrowserWindow);
        // The descriptions are copied into the function, so it may run after this call has ended.
        // It reaches identities through the fixture and must not outlive it.
        return [this, fakes] {
            QList<ListedBrowser> listed;
            for (qsizetype i = 0; i < fakes.size(); ++i) {
                const FakeWindow fake = fakes[i];
                listed.append({BrowserRef(identities[i]), fake.location, fake.domain, fake.hasDocument,
                               [fake](BrowserWindow::SnapshotCallback done) {
                                   // Answers from the event loop and not inside the request, so a
                                   // test can see the check still pending, drop the list or start
                                   // another check in between.
                                   QTimer::singleShot(0, [fake, done] {
                                       if (fake.closedBeforeRead)
                                           done(PageReadStatus::WindowClosed, PageSnapshot());
                                       else
                                           done(PageReadStatus::Ok, pageWithForms("T", fake.domain, fake.forms));
                                   });
                               }});
            }
            return listed;
        };
    }

    // Entry i belongs to the i-th described window, so a test can name the browser it expects by
    // its index.
    QList<BrowserWindow*> identities;
};

struct AddressCase {
    const char* what;
    QList<FakeWindow> windows;
    QStringList addresses;
};

TEST_F(WindowList, AddressesAndSiteRoots) {
    const AddressCase cases[] = {
        {"a site's root page", {{"http://www.example.com/", "www.example.com"}}, {"www.example.com/"}},
        {"a deeper page of the same site adds its page, not the root twice",
         {{"http://www.example.com/", "www.example.com"}, {"http://www.example.com/a/b.html", "www.example.com"}},
         {"www.example.com/", "www.example.com/a/b.html"}},
        {"a deeper page alone adds its site root",
         {{"http://www.example.com/a/b.html", "www.example.com"}},
         {"www.example.com/a/b.html", "www.example.com/"}},
        {"a blank page adds only its address", {{"about:blank", ""}}, {"about:blank"}},
        {"a local file adds nothing", {{"file:///home/ann/page.html", ""}, {"  FILE:x", "x"}}, {}},
        {"two windows at one address add one entry",
         {{"http://x.org/p", "x.org"}, {"http://x.org/p", "x.org"}},
         {"x.org/p", "x.org/"}},
        {"only http is dropped, in any letter case",
         {{"https://secure.example.com/login", "secure.example.com"}, {"HTTP://X.ORG/", "X.ORG"}},
         {"https://secure.example.com/login", "secure.example.com/", "X.ORG/"}},
        {"blanks around the address and site go", {{"  http://x.org/p  ", " x.org "}}, {"x.org/p", "x.org/"}},
        {"a window without a document adds nothing", {{"", "", false}}, {}},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.what);
        clsIEURLList list(windows(c.windows));
        // Constructing the list reads no windows; it stays empty until GetCurrentURLList is
        // called.
        EXPECT_EQ(list.GetURLListCount(), 0);
        list.GetCurrentURLList(false);
        EXPECT_EQ(addresses(list), c.addresses);
        EXPECT_EQ(list.item(0), "");
        EXPECT_EQ(list.item(list.GetURLListCount() + 1), "");
    }
}

TEST_F(WindowList, SiteNamesJoinTheListWithoutRepeats) {
    clsIEURLList list(windows({{"http://www.example.com/a", " www.example.com "},
                               {"file:///tmp/a.html", ""},
                               {"https://secure.example.com/", "secure.example.com"},
                               {"http://www.example.com/b", "www.example.com"}}));
    list.GetCurrentURLList(true);
    EXPECT_EQ(addresses(list), QStringList({"www.example.com", "secure.example.com"}));
    // The calls add to the list without clearing it. After the two names, the first page adds its
    // address and root, the secure page does the same, and the last page adds its address alone,
    // which makes seven. A name without a slash and its root with one count as different entries.
    list.GetCurrentURLList(false);
    list.GetCurrentURLList(true);
    EXPECT_EQ(addresses(list),
              QStringList({"www.example.com", "secure.example.com", "www.example.com/a", "www.example.com/",
                           "https://secure.example.com/", "secure.example.com/", "www.example.com/b"}));
}

TEST_F(WindowList, TheLastOpenedBrowserIsTheLastWindowWithADocument) {
    EXPECT_FALSE(clsIEURLList(windows({})).GetLastOpenedBrowser().isOpen());
    EXPECT_FALSE(clsIEURLList(windows({{"", "", false}})).GetLastOpenedBrowser().isOpen());
    // The last window has no document, so the search falls back to the one before it, at index 1.
    const clsIEURLList list(windows({{"http://a/", "a"}, {"http://b/", "b"}, {"", "", false}}));
    EXPECT_EQ(list.GetLastOpenedBrowser().window(), identities[1]);
}

TEST_F(WindowList, FindBrowserAtURLWantsTheExactAddress) {
    const clsIEURLList list(
        windows({{"http://a.org/Login", "a.org"}, {"http://b.org/", "b.org"}, {"http://a.org/Login", "a.org"}}));
    // Windows 0 and 2 share this address, and the first of them is the one returned.
    EXPECT_EQ(list.FindBrowserAtURL("http://a.org/Login").window(), identities[0]);
    EXPECT_EQ(list.FindBrowserAtURL("http://b.org/").window(), identities[1]);
    for (const char* other : {"http://a.org/login", "http://a.org/Login ", "a.org/Login", ""})
        EXPECT_FALSE(list.FindBrowserAtURL(other).isOpen()) << other;
}

TEST_F(WindowList, TheFormsCheckOffersEveryPageWithAFormAndSkipsWindowsThatClosed) {
    // Windows 0 and 4 remain: the second has no form, the third is a local file and is left out
    // despite its two forms, and the fourth closes before it is read.
    clsIEURLList list(windows({{"http://a.org/form", "a.org", true, 1},
                               {"http://b.org/", "b.org", true, 0},
                               {"file:///tmp/form.html", "", true, 2},
                               {"http://c.org/form", "c.org", true, 1, true},
                               {"  HTTP://D.org/two  ", "D.org", true, 2}}));
    QListWidget box;
    // Must be gone after the check; if it stayed, the count below would be 3 and not 2.
    box.addItem("left from before");
    bool done = false;
    list.AFFCheckOpenBrowsersForForms(&box, [&] { done = true; });
    EXPECT_FALSE(done);
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.item(0)->text(), "a.org/form");
    EXPECT_EQ(box.item(1)->text(), "D.org/two");
    for (int i = 0; i < box.count(); ++i) {
        // The row's user data is the number AFFGetReferenceToBrowser takes. It counts the offered
        // pages and not the windows, so row 1 leads to window 4.
        EXPECT_EQ(box.item(i)->data(Qt::UserRole).toInt(), i);
        EXPECT_EQ(box.item(i)->checkState(), Qt::Unchecked);
    }
    EXPECT_EQ(list.AFFGetReferenceToBrowser(0).window(), identities[0]);
    EXPECT_EQ(list.AFFGetReferenceToBrowser(1).window(), identities[4]);
    EXPECT_FALSE(list.AFFGetReferenceToBrowser(2).isOpen());
    EXPECT_FALSE(list.AFFGetReferenceToBrowser(-1).isOpen());
    EXPECT_EQ(list.GetURLListCount(), 0) << "the forms check leaves the address list alone";
}

TEST_F(WindowList, ANewFormsCheckOrTheListsEndStopsTheOldOne) {
    const OpenBrowsers open = windows({{"http://a.org/form", "a.org", true, 1}, {"http://b.org/f", "b.org", true, 1}});
    QListWidget box;
    // The three callbacks add 1, 10 and 100, so the sum tells which of them ran. Just the last
    // may, hence exactly 100.
    int finished = 0;
    {
        clsIEURLList dropped(open);
        // The list goes out of scope with its page reads still pending, and their late answers
        // must neither call back nor touch the box.
        dropped.AFFCheckOpenBrowsersForForms(&box, [&] { ++finished; });
    }
    clsIEURLList list(open);
    list.AFFCheckOpenBrowsersForForms(&box, [&] { finished += 10; });
    list.AFFCheckOpenBrowsersForForms(&box, [&] { finished += 100; });
    ASSERT_TRUE(waitFor([&] { return finished >= 100; }));
    // Time for a stopped check to report after all. Rows from one would also show below, as more
    // than the two that belong to the last check.
    QTest::qWait(50);
    EXPECT_EQ(finished, 100);
    EXPECT_EQ(box.count(), 2);
}

TEST_F(WindowList, WithoutAListBoxTheCheckReportsItsError) {
    ScriptedDesktop user;
    user.answerNextBox(mb::OK, "Error while checking browsers, AF4542jf23.");
    bool done = false;
    // With no list box the callback runs before the call returns, so no wait is needed, and the
    // temporary list may go at the end of the statement.
    clsIEURLList(windows({})).AFFCheckOpenBrowsersForForms(nullptr, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(user.boxes().at(0).style, mb::Critical);
}

class ProgramWindowList : public BrowserTest {};

TEST_F(ProgramWindowList, ReadsTheProgramsWindowsAndSkipsOneClosedDuringTheWalk) {
    server.addPage("/form", "<html><head><title>Form</title></head><body><form><input name=a></form></body></html>");
    server.addPage("/plain", "<html><head><title>Plain</title></head><body>no form</body></html>");
    BrowserWindow* first = openWindow(server.url("/form"));
    openWindow(server.url("/plain"));
    BrowserWindow* third = openWindow(server.url("/form"));

    clsIEURLList list;
    QListWidget box;
    bool done = false;
    list.AFFCheckOpenBrowsersForForms(&box, [&] { done = true; });
    // Closed after the check has begun, so this window's page has a form but must not be offered.
    third->close();
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.item(0)->text(), server.url("/form").mid(7));
    EXPECT_EQ(list.AFFGetReferenceToBrowser(0).window(), first);

    list.GetCurrentURLList(false);
    // The site entry has the host without the port, while the addresses keep it. Both pages share
    // that host, so it appears once.
    EXPECT_EQ(addresses(list), QStringList({server.url("/form").mid(7), "127.0.0.1/", server.url("/plain").mid(7)}));
    EXPECT_EQ(list.FindBrowserAtURL(server.url("/form")).window(), first);
    EXPECT_EQ(list.GetLastOpenedBrowser().window(), ShellWindows::Item(1).window());
}

} // namespace
