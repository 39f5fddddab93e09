/*
 * Drives real browser windows against local web servers and checks which addresses they show, who
 * answers a login, how requests end once a window or its page is gone, and where page data is
 * kept. Windows made with new join the ShellWindows list, and those still open at the end are
 * closed by ForgetSiteLogins in the fixture's TearDown. Reads and actions answer later through
 * callbacks, so the tests wait on an optional that the callback fills. Whatever answers a login
 * dialog must be set up before the navigation, because navigateAndWait runs the event loop in
 * which the dialog opens.
 */
#include "base/ProgramFolder.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserTesting.h"
#include "platform/desktop/MsgBox.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedDesktop.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineProfile>

namespace {

using namespace browsertesting;

// Serves the pages the tests share: "/one" with a form and two links to addresses that are not web
// pages, "/two" as a plain second page, and "/secret" behind a login.
class BrowserWindows : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        server.addPage("/one", "<html><head><title>One</title></head><body><form><input name=a></form>"
                               "<a id=f href=\"file:///etc/passwd\">file</a><a id=s href=\"ftp://127.0.0.1/\">ftp</a>"
                               "</body></html>");
        server.addPage("/two", "<html><head><title>Two</title></head><body>two</body></html>");
        server.addPage("/secret", "<html><head><title>Secret</title></head><body>inside</body></html>");
        server.requireLogin("/secret", "ann", "s3cret", "Members");
    }

    // Turns the indexed list into pointers, so that a test can compare both the windows and their
    // order in one check.
    static QList<BrowserWindow*> listed() {
        QList<BrowserWindow*> windows;
        for (int i = 0; i < ShellWindows::Count(); ++i)
            windows.append(ShellWindows::Item(i).window());
        return windows;
    }
};

TEST_F(BrowserWindows, TheListKeepsCreationOrderAndAClosedWindowLeavesIt) {
    auto* first = new BrowserWindow;
    auto* second = new BrowserWindow;
    auto* third = new BrowserWindow;
    EXPECT_FALSE(first->Visible()) << "windows are created hidden";
    EXPECT_EQ(listed(), QList<BrowserWindow*>({first, second, third}));

    QSignalSpy quit(second, &BrowserWindow::OnQuit);
    // Index 1 is the second window. The reference is taken while that window is open, to see what
    // it reports afterwards.
    const BrowserRef held = ShellWindows::Item(1);
    // Closing takes the window off the list and emits OnQuit during the call, so no waiting is
    // needed before these checks.
    second->close();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(listed(), QList<BrowserWindow*>({first, third}));
    EXPECT_FALSE(held.isOpen());
    EXPECT_EQ(held.window(), nullptr);
    // Carries out the pending deletion now, since no event loop runs here. The reference is thus
    // tried twice: on a closed window and on a destroyed one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(held.isOpen()) << "the window is gone and the reference knows it";

    QSignalSpy gone(third, &BrowserWindow::OnQuit);
    // Deleted without a close, which takes the other way out. The spy holds its own record, so it
    // can still be read after the window is gone.
    delete third;
    EXPECT_EQ(gone.count(), 1) << "a window destroyed by the program also says so";
    EXPECT_EQ(listed(), QList<BrowserWindow*>({first}));
    // One window is left, so index 1 is just past the end and -1 lies before the start. Both give
    // a reference that is not open instead of failing.
    EXPECT_FALSE(ShellWindows::Item(1).isOpen());
    EXPECT_FALSE(ShellWindows::Item(-1).isOpen());
}

TEST_F(BrowserWindows, RequestsToAClosedWindowTakeTheClosedPathAndNeverCrash) {
    BrowserWindow* window = openWindow(server.url("/one"));
    const BrowserRef held(window);
    std::optional<PageReadStatus> pending;
    // Asked while the window is open and overtaken by the close below: the callback must still
    // come, with WindowClosed.
    window->readPage([&](PageReadStatus status, const PageSnapshot&) { pending = status; });
    window->close();
    ASSERT_TRUE(waitFor([&] { return pending.has_value(); }));
    EXPECT_EQ(*pending, PageReadStatus::WindowClosed);

    // From here on the window is destroyed, so requests go through the held reference and the raw
    // pointer must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::optional<PageReadStatus> read;
    std::optional<QList<PageActionResult>> acted;
    held.readPage([&](PageReadStatus status, const PageSnapshot& snapshot) {
        read = status;
        EXPECT_TRUE(snapshot.documents.isEmpty());
    });
    held.applyActions({PageAction()}, QUrl(server.url("/one")),
                      [&](PageReadStatus status, const QList<PageActionResult>& results) {
                          EXPECT_EQ(status, PageReadStatus::WindowClosed);
                          acted = results;
                      });
    // No events are handled between the two requests and this check, so a value here could come
    // only from a callback run inside the call.
    EXPECT_FALSE(read.has_value()) << "answers come later, never during the call";
    // The callbacks write to locals of this test, so both must have come before it ends.
    ASSERT_TRUE(waitFor([&] { return read.has_value() && acted.has_value(); }));
    EXPECT_EQ(*read, PageReadStatus::WindowClosed);
    // One action was sent, so one result comes back, marked as failed although no page was there
    // to try it. A caller can rely on a result for its action even then.
    ASSERT_EQ(acted->size(), 1);
    EXPECT_EQ(acted->at(0).outcome, PageActionOutcome::Failed);
}

TEST_F(BrowserWindows, OnlyWebAddressesAndTheBlankPageAreShown) {
    // Not navigated yet: the window has no address, no document and the uninitialized state.
    auto* window = new BrowserWindow;
    EXPECT_EQ(window->ReadyState(), BrowserWindow::READYSTATE_UNINITIALIZED);
    EXPECT_EQ(window->LocationURL(), "");
    EXPECT_FALSE(window->hasDocument());
    const char* const refused[] = {"file:///etc/passwd",
                                   "javascript:alert(1)",
                                   "data:text/html,<b>x</b>",
                                   "ftp://127.0.0.1/",
                                   "chrome://settings",
                                   "about:config",
                                   "view-source:http://127.0.0.1/",
                                   "",
                                   "http://"};
    // Navigate reports a refusal by its return value, so there is nothing to wait for.
    for (const char* address : refused)
        EXPECT_FALSE(window->Navigate(address)) << address;

    const std::pair<QString, QString> accepted[] = {
        {"  " + server.url("/one") + "  ", server.url("/one")},
        {server.url("/two").mid(7), server.url("/two")},
        {"about:blank", "about:blank"},
    };
    for (const auto& [address, shown] : accepted) {
        ASSERT_TRUE(navigateAndWait(window, address)) << address.toStdString();
        EXPECT_EQ(window->LocationURL(), shown);
        EXPECT_EQ(window->ReadyState(), BrowserWindow::READYSTATE_COMPLETE);
        EXPECT_TRUE(window->hasDocument());
    }
    // The last address of the table was about:blank, which has no host. This check depends on that
    // order.
    EXPECT_EQ(window->domain(), "");
    ASSERT_TRUE(navigateAndWait(window, server.url("/one")));
    // The domain is the bare host: the server's port is in the address but not here.
    EXPECT_EQ(window->domain(), "127.0.0.1");
}

TEST_F(BrowserWindows, APageCannotTakeTheWindowToAnotherKindOfAddress) {
    BrowserWindow* window = openWindow(server.url("/one"));
    QStringList starting;
    // Connected after the first page has loaded, so that page's own navigation is not in the list.
    QObject::connect(window, &BrowserWindow::BeforeNavigate2, [&](const QString& url, bool) { starting.append(url); });
    const PageSnapshot snapshot = snapshotOf(window);
    QList<PageAction> clicks;
    // The ids of the file and ftp links on "/one".
    for (const char* id : {"f", "s"})
        clicks.append(
            PageAction{0, element(snapshot.document(0), id)->path, "A", PageAction::Kind::Click, "", false, -1});
    apply(window, clicks);
    // Serves as a marker: had a click started a navigation, its address would stand before this
    // one in the list.
    ASSERT_TRUE(navigateAndWait(window, server.url("/two")));
    EXPECT_EQ(starting, QStringList({server.url("/two")}));
    EXPECT_EQ(window->LocationURL(), server.url("/two"));
}

TEST_F(BrowserWindows, TheAddressBoxTitleAndButtonsWorkAsInABrowser) {
    auto* window = new BrowserWindow;
    window->show();
    QSignalSpy complete(window, &BrowserWindow::DocumentComplete);
    window->txtAddress->setText(server.url("/one"));
    QTest::keyClick(window->txtAddress, Qt::Key_Return);
    // Both conditions are needed, since the address alone does not show that the document has
    // finished loading.
    ASSERT_TRUE(waitFor([&] { return window->LocationURL() == server.url("/one") && !complete.isEmpty(); }));
    // The title is waited for separately, as it need not arrive together with the end of loading.
    EXPECT_TRUE(waitFor([&] { return window->windowTitle() == "One"; }));
    ASSERT_TRUE(navigateAndWait(window, server.url("/two")));
    EXPECT_EQ(window->txtAddress->text(), server.url("/two"));
    EXPECT_TRUE(waitFor([&] { return window->windowTitle() == "Two"; }));

    window->txtAddress->setText("file:///etc/passwd");
    QTest::keyClick(window->txtAddress, Qt::Key_Return);
    // Checked without waiting: the refusal puts the page's address back while the key press is
    // handled.
    EXPECT_EQ(window->txtAddress->text(), server.url("/two")) << "a refused address gives way to the page's";

    // Clicking a disabled button does nothing, so without this check a failure would show only
    // after the full wait below.
    ASSERT_TRUE(window->cmdBack->isEnabled());
    window->cmdBack->click();
    ASSERT_TRUE(waitFor([&] { return window->LocationURL() == server.url("/one"); }));
    EXPECT_TRUE(waitFor([&] { return window->cmdForward->isEnabled(); }));
    window->cmdHome->click();
    EXPECT_TRUE(waitFor([&] { return window->LocationURL() == "about:blank"; }));
}

TEST_F(BrowserWindows, AddressesOpenInTheMostRecentlyUsedWindowOrAlwaysANewOne) {
    EXPECT_FALSE(ShellWindows::MostRecentlyUsed().isOpen());
    // With false an open window is reused, but none exists yet, so one is made and shown. The next
    // call gets the same window back, and true makes a second one.
    BrowserWindow* first = ShellWindows::OpenAddress(server.url("/one"), false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(ShellWindows::OpenAddress(server.url("/two"), false), first);
    BrowserWindow* second = ShellWindows::OpenAddress(server.url("/one"), true);
    EXPECT_NE(second, first);
    EXPECT_EQ(ShellWindows::MostRecentlyUsed().window(), second);
    // Starting a navigation is enough to make a window the most recently used; the page need not
    // have loaded.
    first->Navigate(server.url("/two"));
    EXPECT_EQ(ShellWindows::MostRecentlyUsed().window(), first);
    first->close();
    // With the first window closed, the place falls back to the one used before it.
    EXPECT_EQ(ShellWindows::MostRecentlyUsed().window(), second);
    // Refused both with and without a new window, even about:blank, which Navigate itself accepts.
    // The count below shows that no window was left behind by the attempts.
    EXPECT_EQ(ShellWindows::OpenAddress("about:blank", false), nullptr);
    EXPECT_EQ(ShellWindows::OpenAddress("file:///etc/passwd", true), nullptr);
    EXPECT_EQ(ShellWindows::Count(), 1);
    EXPECT_TRUE(waitFor([&] { return second->LocationURL() == server.url("/one"); }));
}

TEST_F(BrowserWindows, AnArmedLoginAnswersItsOwnSiteInTheNextNavigationOnceAndNoOther) {
    // The same host, user, password and realm as the main server, so the port is what tells the
    // two sites apart.
    TestHttpServer otherSite;
    otherSite.addPage("/secret", "<html><head><title>Other</title></head><body>other</body></html>");
    otherSite.requireLogin("/secret", "ann", "s3cret", "Members");
    server.addPage("/framed", "<html><head><title>Framed</title></head><body><iframe src=\"" +
                                  otherSite.url("/secret").toUtf8() + "\"></iframe></body></html>");
    server.addPage("/staff", "<html><head><title>Staff</title></head><body>staff</body></html>");
    server.requireLogin("/staff", "bob", "b0b", "Staff");
    // Given no login, it cancels each dialog, so the count tells how often the armed login did not
    // answer.
    NetworkDialogAnswerer dialogs;
    auto* window = new BrowserWindow;
    window->armNetworkLogin(QUrl(server.url("/")), {"ann", "s3cret"});
    // The framed page belongs to the armed site but asks for no login itself; its frame is from
    // the other site. That challenge must go to the user, which makes the count 1.
    ASSERT_TRUE(navigateAndWait(window, server.url("/framed")));
    ASSERT_TRUE(waitFor([&] { return dialogs.shown == 1; })) << "another site's frame is asked of the user";
    ASSERT_TRUE(navigateAndWait(window, server.url("/secret")));
    // The armed login went unused in the navigation before, yet it is gone: this page asks the
    // user and the count rises to 2.
    EXPECT_EQ(dialogs.shown, 2) << "the answer went with the navigation it was armed for";
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "");

    // Armed again, this time directly before the page that needs it, so the count stays at 2.
    window->armNetworkLogin(QUrl(server.url("/")), {"ann", "s3cret"});
    ASSERT_TRUE(navigateAndWait(window, server.url("/secret")));
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "Secret") << "the site itself was answered";
    EXPECT_EQ(dialogs.shown, 2);
    // "/staff" is in another realm, so the login the browser holds for "Members" does not cover it
    // and a new challenge comes.
    ASSERT_TRUE(navigateAndWait(window, server.url("/staff")));
    EXPECT_EQ(dialogs.shown, 3) << "the answer was used once";
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "");
}

TEST_F(BrowserWindows, APageOfAnotherSiteNeitherSpendsNorRidesOnAnArmedLogin) {
    // Another site's page keeps asking for the armed site's protected pages, as images and as fetches.
    TestHttpServer otherSite;
    otherSite.addPage("/greedy", greedyPage(server.url("/secret")));
    NetworkDialogAnswerer dialogs;
    BrowserWindow* window = openWindow(otherSite.url("/greedy"));
    // Waits for ten requests before arming, so that the other page is already competing for the
    // login when it becomes available.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() >= 10; }));
    window->armNetworkLogin(QUrl(server.url("/")), {"ann", "s3cret"});
    ASSERT_TRUE(navigateAndWait(window, server.url("/secret")));
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "Secret") << "the program's own navigation was answered";

    // Filled by the call below. The later check of at least ten keeps it from passing merely
    // because no such request was found.
    qsizetype greedy = 0;
    EXPECT_TRUE(greedyRequestsCarriedNoLogin(server, greedy)) << "the other site's page took the login";
    EXPECT_GE(greedy, 10);
    const QStringList requests = server.requests();
    const QList<QByteArray> authorizations = server.authorizationsSent();
    // The two lists run in parallel, so an index in one serves for the other. The exact text
    // "/secret" leaves out the greedy requests with their queries, and the last match is taken
    // because a first try without a login may come before the answered one.
    EXPECT_EQ(authorizations.value(requests.lastIndexOf("/secret")), "Basic " + QByteArray("ann:s3cret").toBase64());
}

TEST_F(BrowserWindows, AnArmedLoginIsDroppedWhenTheWindowLeavesItsSite) {
    TestHttpServer otherSite;
    otherSite.addPage("/open", "<html><head><title>Open</title></head><body>open</body></html>");
    NetworkDialogAnswerer dialogs;
    auto* window = new BrowserWindow;
    window->armNetworkLogin(QUrl(server.url("/")), {"ann", "s3cret"});
    // The armed login is for the main server, but the window goes elsewhere first. On its return
    // the user is asked, so the detour has dropped the login.
    ASSERT_TRUE(navigateAndWait(window, otherSite.url("/open")));
    ASSERT_TRUE(navigateAndWait(window, server.url("/secret")));
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "");
}

TEST_F(BrowserWindows, ForgettingTheSiteLoginsMakesAnsweredSitesAskAgain) {
    auto* window = new BrowserWindow;
    window->armNetworkLogin(QUrl(server.url("/")), {"ann", "s3cret"});
    ASSERT_TRUE(navigateAndWait(window, server.url("/secret")));
    ASSERT_EQ(snapshotOf(window).documents.value(0).title, "Secret");

    // This also closes the window, so the old pointer must not be used again; it is given a new
    // window below.
    ForgetSiteLogins();
    EXPECT_EQ(ShellWindows::Count(), 0) << "the windows went with the profile";
    // Made after the first visit, which the armed login answered. The single dialog it counts
    // therefore comes from the fresh profile.
    NetworkDialogAnswerer dialogs;
    window = openWindow(server.url("/secret"));
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "");
    ASSERT_TRUE(navigateAndWait(window, server.url("/one")));
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "One") << "the fresh profile serves pages";
}

TEST_F(BrowserWindows, WithoutAnAnswerTheUserIsAskedInTheNetworkPasswordDialog) {
    // The login armed by the program, if there is one, the user's reply, and the title of the page
    // that results; a cancelled dialog leaves a page without a title.
    struct Case {
        std::optional<NetworkLogin> programAnswer;
        std::optional<NetworkLogin> userAnswer; // nothing: the user cancels
        const char* title;
    };
    const Case cases[] = {
        {std::nullopt, NetworkLogin{"ann", "s3cret"}, "Secret"},
        {NetworkLogin{"ann", "wrong"}, NetworkLogin{"ann", "s3cret"}, "Secret"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Drops whatever logins and windows an earlier case left, so that each case starts by
        // being asked.
        ForgetSiteLogins();
        TestHttpServer site;
        site.addPage("/secret", "<html><head><title>Secret</title></head><body>inside</body></html>");
        site.requireLogin("/secret", "ann", "s3cret", "Members");
        auto* window = new BrowserWindow;
        if (c.programAnswer)
            window->armNetworkLogin(QUrl(site.url("/")), *c.programAnswer);
        NetworkDialogAnswerer user(c.userAnswer);
        ASSERT_TRUE(navigateAndWait(window, site.url("/secret")));
        // One dialog in all three cases: a wrong login from the program is not tried again but
        // handed on to the user.
        EXPECT_EQ(user.shown, 1);
        const PageDocument top = snapshotOf(window).documents.value(0);
        EXPECT_EQ(top.title, c.title);
        // Closed before the server and the answerer, which are destroyed at the end of the round.
        window->close();
    }
}

TEST_F(BrowserWindows, TheNetworkPasswordDialogNamesTheSiteTheRequestGoesTo) {
    auto* window = new BrowserWindow;
    NetworkDialogAnswerer user;
    ASSERT_TRUE(navigateAndWait(window, server.url("/secret")));
    ASSERT_EQ(user.prompts.size(), 1);
    // The server's port is part of the name, since it is not the default one for http.
    EXPECT_EQ(user.prompts[0],
              QStringLiteral("The site http://127.0.0.1:%1 asks for a user name and password.").arg(server.port()));
    window->close();

    struct Case {
        const char* request;
        const char* site;
    };
    // A port is left out when it is the scheme's own, as 80 for http, but shown when it belongs to
    // the other scheme, as 80 for https or 443 for http. User, password, path, query and fragment
    // do not appear, and a host with letters outside ASCII is shown in its encoded form.
    const Case cases[] = {
        {"https://127.0.0.1/secret", "https://127.0.0.1"},
        {"https://127.0.0.1:8443/secret?a=1", "https://127.0.0.1:8443"},
        {"https://127.0.0.1:80/", "https://127.0.0.1:80"},
        {"http://127.0.0.1:80/", "http://127.0.0.1"},
        {"http://ann:pw@bank.example:443/x#y", "http://bank.example:443"},
        {"http://b\u0430nk.example/", "http://xn--bnk-6cd.example"}, // a Cyrillic letter that looks Latin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // The dialog is built directly, without a server, so addresses can be tried that the tests
        // could not serve.
        const NetworkLoginDialog dialog(nullptr, QUrl(QString::fromUtf8(c.request)), "Members");
        EXPECT_EQ(dialog.lblPrompt->text(),
                  QStringLiteral("The site %1 asks for a user name and password.").arg(c.site));
    }
}

TEST_F(BrowserWindows, TheNetworkPasswordDialogLeavesTheProgramsOtherWindowsUsable) {
    // While recording, the user copies the user name from the password screen into the dialog.
    TestHttpServer site;
    site.addPage("/secret", "<html><head><title>Secret</title></head><body>inside</body></html>");
    site.requireLogin("/secret", "ann", "s3cret", "Members");
    OtherProgramWindow otherWindow;
    ASSERT_TRUE(otherWindow.show());
    auto* window = new BrowserWindow;
    QTimer user;
    // Runs inside navigateAndWait, whose event loop keeps the timer going while the dialog is
    // open.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<NetworkLoginDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Clicked before the dialog is accepted, while it is still open. If the dialog blocked the
        // whole program, the click would not arrive and the count would stay 0.
        otherWindow.clickButton();
        dialog->txtUserName->setText("ann");
        dialog->txtPassword->setText("s3cret");
        dialog->accept();
    });
    user.start(50);
    ASSERT_TRUE(navigateAndWait(window, site.url("/secret")));
    EXPECT_EQ(otherWindow.clicks, 1);
    window->close();
}

TEST_F(BrowserWindows, PagesKeepTheirDataInTheirOwnersFolderInTheProgramFolder) {
    EXPECT_TRUE(browserProfile()->isOffTheRecord()) << "without an owner pages keep nothing on disk";

    const QString browserFolder = programFolder() + "/browser";
    // The first name holds "../", a slash and a line break: used as it stands for a folder name,
    // it would lead out of the browser folder.
    const QString owners[] = {"../../al/ice\n46000.25", "bob\n46000.25"};
    QStringList folders;
    for (const QString& owner : owners) {
        SCOPED_TRACE(owner.toStdString());
        // Opened before the owner changes, so that the check of the count has a window to see
        // closed.
        ASSERT_NE(openWindow(server.url("/one")), nullptr);
        SetBrowserDataOwner(owner);
        EXPECT_EQ(ShellWindows::Count(), 0) << "the earlier owner's windows closed";
        // Fetched after the owner is set, because the profile in use before belonged to the
        // earlier owner or to none.
        QWebEngineProfile* profile = browserProfile();
        EXPECT_FALSE(profile->isOffTheRecord());
        const QFileInfo folder(profile->persistentStoragePath());
        // absolutePath gives the parent, so the owner's folder must lie directly in the browser
        // folder and not deeper or elsewhere.
        EXPECT_EQ(folder.absolutePath(), browserFolder) << "inside the browser folder, whatever the owner's name";
        EXPECT_TRUE(folder.isDir());
        // Neither the shared browser folder nor the owner's own may be readable by the group or by
        // others.
        for (const QFileInfo& made : {QFileInfo(browserFolder), folder})
            EXPECT_EQ(made.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0) << made.filePath().toStdString();
        folders.append(folder.filePath());
    }
    EXPECT_NE(folders[0], folders[1]);

    ASSERT_NE(openWindow(server.url("/one")), nullptr);
    // The second owner is the current one after the loop, so this removes data whose profile and
    // window are in use.
    EXPECT_TRUE(RemoveBrowserData(owners[1]));
    EXPECT_EQ(ShellWindows::Count(), 0) << "the owner's windows closed before its data went";
    EXPECT_FALSE(QFileInfo::exists(folders[1]));
    EXPECT_TRUE(QFileInfo::exists(folders[0])) << "another owner's data stays";
    // Asking for a profile could make the folder again if the removed owner were still set; one
    // that keeps nothing on disk shows that it is not.
    EXPECT_TRUE(browserProfile()->isOffTheRecord()) << "the removed owner's folder is not made again";
}

// The user's click sets the page building elements nested too deep to lay out: its process ends while a
// read and a fill wait for it.
TEST_F(BrowserWindows, APageWhoseProcessEndsAnswersWhatWasAskedTellsTheUserOnceAndLoadsAgain) {
    ScriptedDesktop user;
    server.addPage("/deep", CrashingPage);
    BrowserWindow* window = openWindow(server.url("/deep"));
    clickOn(window, CrashButton);
    // The page sends this request before it starts nesting elements, so its arrival shows that the
    // script is running and the page is too busy to answer.
    ASSERT_TRUE(waitFor([&] { return server.requests().contains(CrashStarted); }));

    // Scripted before the requests, since the box can open as soon as the process ends.
    user.answerNextBox(mb::OK, "stopped working");
    std::optional<PageReadStatus> read;
    std::optional<PageReadStatus> filled;
    // Both requests are made while the page is busy, so they are still open when its process ends
    // and must be answered by the window instead.
    window->readPage([&](PageReadStatus status, const PageSnapshot&) { read = status; });
    window->applyActions({PageAction()}, QUrl(server.url("/deep")),
                         [&](PageReadStatus status, const QList<PageActionResult>&) { filled = status; });
    ASSERT_TRUE(waitFor([&] { return read && filled; }));
    EXPECT_EQ(*read, PageReadStatus::PageEnded);
    EXPECT_EQ(*filled, PageReadStatus::PageEnded);
    // Waited for separately: the box need not have opened by the time the two callbacks have run.
    ASSERT_TRUE(waitFor([&] { return user.allAnswersUsed(); }));
    EXPECT_EQ(window->cmdReloadStop->text(), "Reload");

    // The same window is used again, to show that it can load and read a page after the crash.
    ASSERT_TRUE(navigateAndWait(window, server.url("/one")));
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "One");
    // Two requests failed and another page has loaded since, yet there has been a single box.
    EXPECT_EQ(user.boxes().size(), 1) << "told once";
}

} // namespace
