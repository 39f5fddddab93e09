#include "ShellFixture.h"

#include "platform/browser/BrowserTesting.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmPwdCheck.h"
#include "support/UserInput.h"

#include <QMessageBox>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

using namespace browsertesting;

const QString Alice = QStringLiteral("alice");
const QString AlicePassword = QStringLiteral("Wonder-1");
const QString Bob = QStringLiteral("bob");
const QString BobPassword = QStringLiteral("Builder-2");

// Two accounts on one machine, and a site that gives its visitors a session cookie at /visit and shows
// itself at /look. Its /visit page links to a page behind a network login and has a button that alerts.
class AccountBrowserData : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        createAccount(Alice, AlicePassword);
        createAccount(Bob, BobPassword);
        site.addPage("/visit", "<html><head><title>Visit</title></head><body>welcome"
                               "<p><a id=secret href=/secret>secret</a>"
                               "<p><button id=alert onclick=\"alert('Hello')\">Say hello</button></body></html>");
        site.setCookie("/visit", "session=s1; Max-Age=86400; Path=/");
        site.addPage("/look", "<html><head><title>Look</title></head><body>look</body></html>");
        site.addPage("/secret", "<html><head><title>Secret</title></head><body>secret</body></html>");
        site.requireLogin("/secret", "carol", "Hidden-4", "Back office");
        startUp();
    }

    void TearDown() override {
        ForgetSiteLogins();
        ShellTest::TearDown();
    }

    void logInByTyping(const QString& name, const QString& password) {
        logInThroughTheWindow(name, password);
        ASSERT_EQ(gLoggedInUserName, name);
    }

    // The user logs out from the tray icon's menu and confirms.
    void logOut() {
        user.answerNextBox(mb::OK, QStringLiteral("Are you sure you want to log out?"));
        user.chooseNextMenuItem(QStringLiteral("Log Out"));
        user.clickTray(DesktopBackend::TrayRightButtonUp);
        settle();
        ASSERT_TRUE(gLoggedInUserName.isEmpty());
    }

    // The user locks the session from the tray icon's menu.
    void lockOut() {
        user.chooseNextMenuItem(QStringLiteral("Lock User Out"));
        user.clickTray(DesktopBackend::TrayRightButtonUp);
        ASSERT_NE(gSessionLocked, 0);
    }

    // The user asks for the preferences from the tray icon's menu, gets the unlock window and types the password.
    void unlockByTyping(const QString& password) {
        user.chooseNextMenuItem(QStringLiteral("Preferences"));
        user.clickTray(DesktopBackend::TrayRightButtonUp);
        auto* unlock = qobject_cast<frmPwdCheck*>(gSubForms[4]);
        ASSERT_TRUE(unlock && unlock->isVisible());
        activateWindow(*unlock);
        userinput::clickInto(*unlock->txtPassword);
        ASSERT_EQ(QApplication::focusWidget(), unlock->txtPassword);
        userinput::type(password);
        userinput::press(Qt::Key_Return);
        ASSERT_TRUE(waitFor([] { return gSessionLocked == 0; }));
    }

    // A window of the account showing /visit, with its cookie given, in front of the user.
    BrowserWindow* visitInFront() {
        BrowserWindow* window = openWindow(site.url("/visit"));
        showForInput(window);
        return window;
    }

    // The Cookie header the site received when a browser window of the program opened the page.
    QString cookieSentTo(const QString& path) {
        openWindow(site.url(path));
        return QString::fromLatin1(site.cookiesSent().value(site.cookiesSent().size() - 1));
    }

    // The account's window shows the page as the user asked, typed into its address box.
    static void goByTyping(BrowserWindow* window, const QString& url) {
        showForInput(window);
        userinput::activate(*window);
        userinput::clickInto(*window->txtAddress);
        ASSERT_EQ(QApplication::focusWidget(), window->txtAddress);
        userinput::retype(url);
        userinput::press(Qt::Key_Return);
    }

    // The requests the site received since the first count of them.
    QStringList requestsSince(qsizetype first) const { return site.requests().mid(first); }

    TestHttpServer site;
};

// A site that holds every request until told to answer, then asks for a network login: a navigation still on
// its way when the session is locked.
class HeldLoginSite {
public:
    HeldLoginSite() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                held.append(socket);
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/held").arg(server.serverPort()); }
    // True once a request has reached the site.
    bool asked() const {
        for (QTcpSocket* socket : held) {
            if (socket->bytesAvailable() > 0)
                return true;
        }
        return false;
    }
    void answerWithLoginRequest() {
        for (QTcpSocket* socket : held) {
            socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Held\"\r\n"
                          "Content-Type: text/plain\r\nContent-Length: 4\r\nConnection: close\r\n\r\nheld");
            socket->disconnectFromHost();
        }
    }

private:
    QTcpServer server;
    QList<QTcpSocket*> held;
};

TEST_F(AccountBrowserData, AnAccountsSiteSessionReachesOnlyThatAccount) {
    logInByTyping(Alice, AlicePassword);
    EXPECT_EQ(cookieSentTo("/visit"), "");
    EXPECT_EQ(cookieSentTo("/look"), "session=s1");
    logOut();

    EXPECT_EQ(cookieSentTo("/look"), "") << "nobody logged in";

    logInByTyping(Bob, BobPassword);
    EXPECT_EQ(cookieSentTo("/look"), "") << "Bob is not inside Alice's session";
    logOut();

    logInByTyping(Alice, AlicePassword);
    EXPECT_EQ(cookieSentTo("/look"), "session=s1") << "Alice's session is kept for her";
}

TEST_F(AccountBrowserData, ALockHidesTheAccountsWindowsUntilTheUnlockAndPagesOpenedMeanwhileGoWithoutIt) {
    logInByTyping(Alice, AlicePassword);
    const QPointer<BrowserWindow> window = visitInFront();
    runAsPage(window, "setTimeout(function () { fetch('/look?later'); }, 500)");
    lockOut();
    EXPECT_FALSE(window->isVisible());

    BrowserWindow* opened = ShellWindows::OpenAddress(site.url("/look"), false);
    ASSERT_TRUE(waitFor([&] { return opened->LocationURL() == site.url("/look") && !opened->page()->isLoading(); }));
    EXPECT_NE(opened, window.data()) << "the hidden window, used last, is not used while locked";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(site.cookiesSent().last(), "") << "an address the program opens while locked";
    EXPECT_EQ(cookieSentTo("/look"), "") << "a window opened while locked";
    runAsPage(window, "window.open('/look?locked')");
    QTest::qWait(1000);
    EXPECT_FALSE(site.requests().contains("/look?later")) << "the hidden page waits";

    unlockByTyping(AlicePassword);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->LocationURL(), site.url("/visit"));
    ASSERT_TRUE(waitFor([&] { return site.requests().contains("/look?later"); })) << "the page goes on";
    EXPECT_EQ(cookieSentTo("/look"), "session=s1") << "the account's pages after the unlock";
    runAsPage(window, "window.open('/look?unlocked')");
    ASSERT_TRUE(waitFor([&] { return site.requests().contains("/look?unlocked"); }));
    EXPECT_FALSE(site.requests().contains("/look?locked")) << "the hidden page opened no window while locked";

    // Locked again, the user logs out: the hidden windows close, and nothing of the lock is left for the next.
    lockOut();
    logOut();
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
    logInByTyping(Bob, BobPassword);
    EXPECT_EQ(ShellWindows::Count(), 0);
    EXPECT_EQ(cookieSentTo("/visit"), "");
    EXPECT_EQ(cookieSentTo("/look"), "session=s1") << "Bob's pages keep what his sites give him";
}

TEST_F(AccountBrowserData, WindowsOpenedDuringALockEndWithItAndEachLockStartsAfresh) {
    logInByTyping(Alice, AlicePassword);
    lockOut();
    // Whoever sits at the machine gets a session of the site in a window the program opens during the lock.
    const QPointer<BrowserWindow> during = ShellWindows::OpenAddress(site.url("/visit"), false);
    ASSERT_TRUE(waitFor([&] { return !during->page()->isLoading() && during->LocationURL() == site.url("/visit"); }));
    unlockByTyping(AlicePassword);
    EXPECT_TRUE(waitFor([&] { return during.isNull(); })) << "the lock's window ends with it";
    EXPECT_EQ(ShellWindows::Count(), 0);
    EXPECT_EQ(ShellWindows::MostRecentlyUsed().window(), nullptr);

    lockOut();
    BrowserWindow* next = ShellWindows::OpenAddress(site.url("/look"), false);
    ASSERT_TRUE(waitFor([&] { return !next->page()->isLoading() && next->LocationURL() == site.url("/look"); }));
    EXPECT_EQ(site.cookiesSent().last(), "") << "the next lock sees nothing of the last one";
    unlockByTyping(AlicePassword);
    EXPECT_EQ(cookieSentTo("/look"), "") << "nor does the account";
}

TEST_F(AccountBrowserData, NoRequestOfTheAccountsPagesLeavesDuringALock) {
    // A page whose shared worker keeps asking its site and opening web sockets to it, and which sends a beacon
    // and a keep-alive request as it is frozen.
    site.addPage("/poller.js",
                 "var n = 0; setInterval(function () {"
                 "  fetch('/poll?' + (++n));"
                 "  try { new WebSocket('ws://' + location.host + '/socket?' + n); } catch (e) {}"
                 "}, 50);"
                 "onconnect = function () {};",
                 "text/javascript");
    site.addPage("/shared", "<html><head><title>Shared</title></head><body>shared<script>"
                            "new SharedWorker('/poller.js');"
                            "document.addEventListener('freeze', function () {"
                            "  navigator.sendBeacon('/beacon', 'bye');"
                            "  fetch('/keepalive', {keepalive: true});"
                            "});</script></body></html>");
    const auto polls = [this](qsizetype first) { return requestsSince(first).filter(QStringLiteral("/poll?")).size(); };
    logInByTyping(Alice, AlicePassword);
    visitInFront();
    openWindow(site.url("/shared"));
    ASSERT_TRUE(waitFor([&] { return polls(0) > 2; }));
    ASSERT_EQ(site.cookiesSent().last(), "session=s1") << "the worker asks with the account's session";

    lockOut();
    const qsizetype atLock = site.requests().size();
    // A request already on its way as the lock began may still arrive.
    QTest::qWait(300);
    const qsizetype settled = site.requests().size();
    QTest::qWait(1500);
    EXPECT_EQ(polls(settled), 0) << "the shared worker is silent during the lock";
    EXPECT_FALSE(requestsSince(atLock).contains("/beacon"));
    EXPECT_FALSE(requestsSince(atLock).contains("/keepalive"));
    // A web socket's opening request is not held back, but it carries nothing of the account.
    for (qsizetype i = settled; i < site.requests().size(); ++i)
        EXPECT_EQ(site.cookiesSent()[i], "") << site.requests()[i].toStdString();

    unlockByTyping(AlicePassword);
    const qsizetype unlocked = site.requests().size();
    EXPECT_TRUE(waitFor([&] { return polls(unlocked) > 0; })) << "the worker goes on after the unlock";
}

TEST_F(AccountBrowserData, ALoginRequestArrivingDuringALockOpensNoBoxAndTheUserLogsInAfterTheUnlock) {
    HeldLoginSite held;
    logInByTyping(Alice, AlicePassword);
    BrowserWindow* window = visitInFront();
    goByTyping(window, held.url());
    ASSERT_TRUE(waitFor([&] { return held.asked(); }));
    lockOut();

    {
        NetworkDialogAnswerer nobody;
        held.answerWithLoginRequest();
        QTest::qWait(1500);
        EXPECT_EQ(nobody.shown, 0) << "no network password dialog over the locked session";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    unlockByTyping(AlicePassword);
    NetworkDialogAnswerer carol(NetworkLogin{QStringLiteral("carol"), QStringLiteral("Hidden-4")});
    goByTyping(window, site.url("/secret"));
    EXPECT_TRUE(waitFor([&] { return window->windowTitle() == "Secret"; }));
    EXPECT_EQ(carol.shown, 1);
}

// A box that a page of the account's window shows: the network password dialog or the page's alert.
enum class PageBox { NetworkPassword, Alert };
// What the user does from the tray icon while the box is open.
enum class TrayAction { LogOut, Lock };

TEST_F(AccountBrowserData, ABoxOverAPageEndsWithALogOutOrALockFromTheTray) {
    struct Case {
        PageBox box;
        TrayAction action;
        const char* name;
    };
    const Case cases[] = {{PageBox::NetworkPassword, TrayAction::LogOut, "network password, log-out"},
                          {PageBox::Alert, TrayAction::LogOut, "alert, log-out"},
                          {PageBox::NetworkPassword, TrayAction::Lock, "network password, lock"},
                          {PageBox::Alert, TrayAction::Lock, "alert, lock"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logInByTyping(Alice, AlicePassword);
        const QPointer<BrowserWindow> window = visitInFront();

        // While the box waits for an answer, the user turns to the tray icon.
        bool acted = false;
        QTimer tray;
        QObject::connect(&tray, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            const bool open = c.box == PageBox::NetworkPassword ? qobject_cast<NetworkLoginDialog*>(box) != nullptr
                                                                : qobject_cast<QMessageBox*>(box) != nullptr;
            if (acted || !open)
                return;
            acted = true;
            if (c.action == TrayAction::LogOut)
                logOut();
            else
                lockOut();
        });
        tray.start(20);
        clickOn(window, c.box == PageBox::NetworkPassword ? "secret" : "alert");
        ASSERT_TRUE(waitFor([&] { return acted; }));
        tray.stop();
        settle();

        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box has ended";
        if (c.action == TrayAction::LogOut) {
            EXPECT_TRUE(waitFor([&] { return window.isNull(); })) << "the window is gone";
            EXPECT_EQ(ShellWindows::Count(), 0);
            continue;
        }
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isVisible());
        unlockByTyping(AlicePassword);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible()) << "the window is back after the unlock";
        logOut();
        EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
    }
}

} // namespace
