#include "BrowserFixture.h"

#include "autologin/LoginPlayback.h"
#include "platform/browser/NetworkLogin.h"
#include "platform/browser/ShellWindows.h"
#include "shell/SessionState.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceRecord.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using namespace browsertesting;

// Waits for the condition in a running event loop, as the program's windows wait for their pages: a wait that
// sleeps between its looks holds back the browser engine's work on a page of many frames.
bool loopUntil(const std::function<bool()>& condition) {
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (condition() || waited.elapsed() > PatienceMs)
            loop.quit();
    });
    look.start(10);
    loop.exec();
    return condition();
}

const QString UserName = QStringLiteral("al");
const QString Password = QStringLiteral("p:w@x/y?z#");

// A replay started while its window is still busy: with a replay of its own, a page's box, or frames of the
// login site that the page shown keeps asking for. The service "Club" logs in at /area of the server, behind
// the site's own password request, or on its login form.
class ReplayIntoBusyWindow : public AutoLoginBrowserTest {
protected:
    void SetUp() override {
        AutoLoginBrowserTest::SetUp();
        for (const char* path : {"/area", "/members"}) {
            server.addPage(QString::fromLatin1(path), "<html><head><title>Area</title></head><body>in</body></html>");
            server.requireLogin(QString::fromLatin1(path), UserName, Password, QStringLiteral("Members"));
        }
        addLoginService(QStringLiteral("Club"), server.url("/area"), UserName, Password);
    }

    static LoginPlayback& playback() { return LoginPlayback::of(screen()); }

    // Stores the service's login: behind the site's password request at /area, or on the form at /login.
    void storeLogin(bool network, qint32 browserOption) {
        if (network) {
            clsAutoFillTableType start;
            start.Service_Name = gCurrentServiceRecord.isp_name;
            start.Field_ID = server.url("/area");
            start.Field_Type = QStringLiteral("NETWORK");
            ServiceRecord settings = gCurrentServiceRecord;
            settings.AutoFillStatus = 1;
            ASSERT_EQ(ReplaceAutoLoginRecording(settings, {start}), 0);
            gCurrentServiceRecord.AutoFillStatus = 1;
        } else {
            storeRecording(server.url("/login"));
        }
        gCurrentServiceRecord.AutoFillBrowserOption = browserOption;
        gCurrentServiceRecord.AutoFillFillLevel = 4;
    }

    static void pressAutoLogin() { userinput::clickInto(*screen().cmdAutoFillLogon); }

    // The replay has ended with the service's page logged in, in the window it used.
    static bool loggedIn(const char* title) {
        if (playback().IEBrowserLoginPlayback() || ShellWindows::Count() == 0)
            return false;
        BrowserWindow* window = ShellWindows::MostRecentlyUsed().window();
        return window && window->ReadyState() == BrowserWindow::READYSTATE_COMPLETE &&
               window->page()->title() == QLatin1String(title);
    }

    // The boxes still open over the program's browser windows.
    static QList<QDialog*> openBoxes() {
        QList<QDialog*> open;
        for (BrowserWindow* window : ShellWindows::All()) {
            for (QDialog* box : window->findChildren<QDialog*>()) {
                if (box->isVisible())
                    open.append(box);
            }
        }
        return open;
    }
};

TEST_F(ReplayIntoBusyWindow, AutoLoginPressedTwiceLogsInWithoutAskingTheUser) {
    const struct {
        const char* option;
        qint32 browserOption;
    } cases[] = {{"a new window", 1}, {"the last window", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        ForgetSiteLogins();
        ASSERT_NO_FATAL_FAILURE(storeLogin(true, c.browserOption));
        // The site answers slowly: the first press's page is still on its way at the second.
        server.delayAnswers(QStringLiteral("/area"), 700);
        NetworkDialogAnswerer nobody;
        pressAutoLogin();
        QTest::qWait(300);
        pressAutoLogin();
        ASSERT_TRUE(waitFor([] { return loggedIn("Area"); }));
        // Whatever the first press left behind would ask now.
        QTest::qWait(500);
        EXPECT_EQ(nobody.shown, 0) << "the user was asked for the login the program keeps";
        for (BrowserWindow* window : ShellWindows::All())
            EXPECT_EQ(window->page()->title(), "Area");
        closeAllWindows();
    }
}

TEST_F(ReplayIntoBusyWindow, AReplayEndsTheBoxOfTheReusedWindowsOldPage) {
    otherSite.addPage(QStringLiteral("/asks"), "<html><head><title>Asks</title></head><body><script>onload = "
                                               "function () { setTimeout(function () { document.title = "
                                               "prompt('Name?', 'ann'); }, 0); };</script></body></html>");
    const struct {
        const char* login;
        bool network;
        const char* title;
    } cases[] = {{"network login", true, "Area"}, {"web login", false, "Welcome"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        ForgetSiteLogins();
        ASSERT_NO_FATAL_FAILURE(storeLogin(c.network, 2));
        auto* asking = new BrowserWindow;
        asking->show();
        // The user presses the button while the page's box waits; a box the replay leaves open is closed
        // after a while, so that the test ends.
        QElapsedTimer sincePressed;
        bool leftOpen = false;
        QTimer person;
        QObject::connect(&person, &QTimer::timeout, [&] {
            const QList<QDialog*> boxes = openBoxes();
            if (boxes.isEmpty())
                return;
            if (!sincePressed.isValid()) {
                sincePressed.start();
                pressAutoLogin();
            } else if (sincePressed.elapsed() > 15000) {
                leftOpen = true;
                boxes.first()->reject();
            }
        });
        person.start(20);
        NetworkDialogAnswerer nobody;
        asking->Navigate(otherSite.url("/asks"));
        EXPECT_TRUE(waitFor([&] { return sincePressed.isValid() && loggedIn(c.title); }));
        person.stop();
        EXPECT_FALSE(leftOpen) << "the old page's box stayed open";
        EXPECT_TRUE(openBoxes().isEmpty());
        EXPECT_EQ(ShellWindows::MostRecentlyUsed().window(), asking);
        EXPECT_EQ(nobody.shown, 0);
        closeAllWindows();
    }
}

TEST_F(ReplayIntoBusyWindow, AReplayIntoAWindowThatJustFramedTheLoginSiteOpensItsPageAfterTheOldPageHasGone) {
    // The page shown frames the site's protected addresses, forty times, as the user presses the button, and
    // its script goes on asking its own site for more.
    otherSite.addPage(QStringLiteral("/framer"),
                      "<html><head><title>Framer</title></head><body><script>var t = 0; setInterval(function () { "
                      "fetch('/tick?' + (++t)).catch(function () {}); }, 40); function frameAll() { for (var n = 1; "
                      "n <= 40; ++n) { var f = document.createElement('iframe'); f.src = '" +
                          server.url("").toUtf8() +
                          "' + (n % 2 ? '/area' : '/members') + '?frame=' + n; document.body.appendChild(f); } "
                          "}</script></body></html>");
    ASSERT_NO_FATAL_FAILURE(storeLogin(true, 2));
    server.delayAnswers(QStringLiteral("/area"), 300);
    BrowserWindow* framer = openWindow(otherSite.url("/framer"));
    framer->show();
    const auto ticks = [&] { return otherSite.requests().filter(QStringLiteral("/tick?")).size(); };
    ASSERT_TRUE(loopUntil([&] { return ticks() >= 2; }));

    // The user presses the button as the first frame's password dialog opens, and cancels every dialog after it.
    QElapsedTimer sincePressed;
    int askedAfterwards = 0;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<NetworkLoginDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!sincePressed.isValid()) {
            sincePressed.start();
            pressAutoLogin();
            return;
        }
        ++askedAfterwards;
        dialog->reject();
    });
    person.start(20);
    framer->page()->runJavaScript(QStringLiteral("frameAll()"));
    // What the old page still asked of its site once the replay's page was asked for.
    qsizetype ticksWhenAsked = -1;
    ASSERT_TRUE(loopUntil([&] {
        if (ticksWhenAsked < 0 && server.requests().contains(QStringLiteral("/area")))
            ticksWhenAsked = ticks();
        return sincePressed.isValid() && loggedIn("Area");
    }));
    const qint64 waited = sincePressed.elapsed();
    person.stop();
    EXPECT_LT(waited, 10000) << "the replay's page was held back";
    ASSERT_GE(ticksWhenAsked, 0) << "the replay's page was not asked for";
    // One request may have been on its way as the page went.
    EXPECT_LE(ticks() - ticksWhenAsked, 1) << "the old page still ran while the replay's page loaded";
    EXPECT_EQ(askedAfterwards, 0) << "the page left behind still asked for the site's login";
    EXPECT_EQ(ShellWindows::MostRecentlyUsed().window()->LocationURL(), server.url("/area"));
    for (qsizetype i = 0; i < server.requests().size(); ++i) {
        if (server.requests()[i].contains(QLatin1String("frame="))) {
            EXPECT_EQ(server.authorizationsSent()[i], "") << "the other site's frame took the login";
        }
    }
}

} // namespace
