#include "ShellFixture.h"

#include "platform/browser/BrowserTesting.h"
#include "shell/SessionState.h"

namespace {

using namespace browsertesting;

const QString Alice = QStringLiteral("alice");
const QString AlicePassword = QStringLiteral("Wonder-1");
const QString Bob = QStringLiteral("bob");
const QString BobPassword = QStringLiteral("Builder-2");

// Two accounts on one machine, and a site that gives its visitors a session cookie at /visit and shows
// itself at /look.
class AccountBrowserData : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        createAccount(Alice, AlicePassword);
        createAccount(Bob, BobPassword);
        site.addPage("/visit", "<html><head><title>Visit</title></head><body>welcome</body></html>");
        site.setCookie("/visit", "session=s1; Max-Age=86400; Path=/");
        site.addPage("/look", "<html><head><title>Look</title></head><body>look</body></html>");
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

    // The Cookie header the site received when a browser window of the program opened the page.
    QString cookieSentTo(const QString& path) {
        openWindow(site.url(path));
        return QString::fromLatin1(site.cookiesSent().value(site.cookiesSent().size() - 1));
    }

    TestHttpServer site;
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

} // namespace
