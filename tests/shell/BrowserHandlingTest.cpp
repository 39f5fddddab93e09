/*
 * Checks how OpenURLInBrowser cleans or refuses an address, when it looks up a browser program,
 * and where the page ends up. One group of tests runs against ScriptedDesktop, which supplies
 * canned answers and records the addresses, message boxes and topmost calls it receives.
 * ProgramBrowser takes that backend out, serves pages from a test server and watches the program's
 * own browser windows instead. Both groups steer the code through gCurrentUser and
 * gDefaultBrowserPath, globals that outlive a test and so are reset on the way in and out.
 */
#include "platform/browser/BrowserTesting.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basBrowserHandling.h"
#include "support/ScriptedDesktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class BrowserHandling : public testing::Test {
protected:
    void SetUp() override {
        gCurrentUser = UserPreferences();
        // An empty path is what lets a lookup happen. A value left by an earlier test, even
        // "ERROR", would be taken as the answer and upset the lookup counts.
        gDefaultBrowserPath.clear();
    }
    void TearDown() override {
        gCurrentUser = UserPreferences();
        gDefaultBrowserPath.clear();
    }

    // Declared before the form, so it is built first and destroyed after it.
    ScriptedDesktop user;
    QWidget form;
};

// The opened text is compared as a whole, so one row pins case folding, trimming and escaping
// together. In the second row the scheme and host turn to lower case while the path and query stay
// as given.
struct Address {
    const char* given;
    const char* opened; // nullptr: refused
};

class AddressTable : public BrowserHandling, public testing::WithParamInterface<Address> {};

// Accepted rows show that a quote or space cannot split the address: a" --new-window becomes
// a%22%20--new-window. Spaces around an address are trimmed, yet a tab at its end or a line break
// inside it gets it refused, as do other schemes, a missing scheme, a missing host and blank text.
const Address Addresses[] = {
    {"http://example.com/", "http://example.com/"},
    {"HTTPS://Example.com/login?a=1&b=2", "https://example.com/login?a=1&b=2"},
    {"  http://example.com/  ", "http://example.com/"},
    {"http://example.com/a b", "http://example.com/a%20b"},
    {"http://example.com/?q=\"x\"", "http://example.com/?q=%22x%22"},
    {"http://example.com/it's", "http://example.com/it's"},
    {"http://example.com/a\" --new-window file:///etc", "http://example.com/a%22%20--new-window%20file:///etc"},
    {"www.example.com", nullptr},
    {"file:///etc/passwd", nullptr},
    {"javascript:alert(1)", nullptr},
    {"http://javascript:alert(1)", nullptr},
    {"ftp://example.com/", nullptr},
    {"mailto:someone@example.com", nullptr},
    {"/home/someone/page.html", nullptr},
    {"http:example.com", nullptr},
    {"http://", nullptr},
    {"", nullptr},
    {"   ", nullptr},
    {"http://exa\nmple.com/", nullptr},
    {"http://example.com/\t", nullptr},
    {"http://example.com/\xe2\x80\xae"
     "gpj.exe",
     nullptr},
};

TEST_P(AddressTable, OnlyWebAddressesOpenAsOneArgument) {
    const Address& address = GetParam();
    // The box appears inside the call below, so its answer has to be queued first.
    if (!address.opened)
        user.answerNextBox(mb::OK, "Only web addresses beginning with http:// or https://");
    OpenURLInBrowser(&form, QString::fromUtf8(address.given));
    if (address.opened) {
        EXPECT_EQ(user.openedUrls(), QStringList({QString::fromUtf8(address.opened)}));
        // Strict mode rejects characters that the tolerant parser would quietly repair, such as a
        // raw space, so this catches an address passed on without proper escaping.
        EXPECT_TRUE(QUrl(user.openedUrls().value(0), QUrl::StrictMode).isValid())
            << "the desktop takes strict addresses";
        // Stops the test here if nothing was recorded, since the next lines read element 0. A
        // successful opening takes the calling form off the top exactly once.
        ASSERT_EQ(user.topMostCalls().size(), 1);
        EXPECT_EQ(user.topMostCalls()[0].window, &form);
        EXPECT_FALSE(user.topMostCalls()[0].on);
    } else {
        EXPECT_TRUE(user.openedUrls().isEmpty());
        // A refused address must leave the calling window's place on the screen as it was.
        EXPECT_TRUE(user.topMostCalls().isEmpty());
        EXPECT_EQ(user.boxes().at(0).style, mb::Exclamation);
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, AddressTable, testing::ValuesIn(Addresses));

TEST_F(BrowserHandling, TheBrowserProgramIsLookedUpOnceWhenThePreferenceAsksForIt) {
    user.webBrowser = "/opt/web/bin/browse";
    OpenURLInBrowser(&form, "http://example.com/");
    EXPECT_EQ(user.webBrowserLookups(), 0);
    EXPECT_EQ(gDefaultBrowserPath, "");

    gCurrentUser.GO_BUTTON_ACTION = 1;
    OpenURLInBrowser(&form, "http://example.com/a");
    // A different answer from now on makes a second lookup visible: the kept path would change and
    // the count would reach 2.
    user.webBrowser = "/usr/bin/another-browser";
    OpenURLInBrowser(&form, "https://example.org/");
    EXPECT_EQ(user.webBrowserLookups(), 1);
    EXPECT_EQ(gDefaultBrowserPath, "/opt/web/bin/browse") << "the first answer is kept for the process";
    EXPECT_EQ(user.openedUrls(), QStringList({"http://example.com/", "http://example.com/a", "https://example.org/"}));
}

TEST_F(BrowserHandling, WithoutABrowserProgramTheFailureIsKeptAndAddressesStillOpen) {
    user.webBrowser.clear();
    gCurrentUser.GO_BUTTON_ACTION = 1;
    OpenURLInBrowser(&form, "http://example.com/");
    OpenURLInBrowser(&form, "http://example.org/");
    // The failure is stored as a non-empty path, so the second call finds something there and does
    // not search again.
    EXPECT_EQ(gDefaultBrowserPath, "ERROR");
    EXPECT_EQ(user.webBrowserLookups(), 1);
    EXPECT_EQ(user.openedUrls(), QStringList({"http://example.com/", "http://example.org/"}));
}

TEST_F(BrowserHandling, AnAddressTheDesktopCannotOpenIsReportedAndKeepsTheWindowOnTop) {
    user.openUrlSucceeds = false;
    user.answerNextBox(mb::OK,
                       "Unable to open/find a default browser on this system. Please visit, " + TarvikWebSite + ".");
    OpenURLInBrowser(&form, "http://example.com/");
    EXPECT_EQ(user.boxes().at(0).style, mb::Exclamation);
    EXPECT_TRUE(user.topMostCalls().isEmpty());
}

// On the real desktop the addresses come back to the program's own browser windows.
class ProgramBrowser : public BrowserHandling {
protected:
    void SetUp() override {
        BrowserHandling::SetUp();
        browsertesting::useBrowserProgramFolder();
        // The call hands back the backend it replaces. That pointer is kept because TearDown has
        // to put the scripted desktop back before the fixture's members are destroyed.
        scripted = setDesktopBackend(nullptr);
        server.addPage("/one", "<html><body><form><input name=a></form></body></html>");
        server.addPage("/two", "<html><body>two</body></html>");
    }
    void TearDown() override {
        setDesktopBackend(scripted);
        // The windows go while the server is still alive, because members are destroyed after
        // TearDown.
        browsertesting::closeAllWindows();
        setProgramFolder(QString());
        BrowserHandling::TearDown();
    }

    // Loading goes on after OpenURLInBrowser returns, so the address is waited for. The window
    // must already exist at this index, as the result of Item is used unchecked.
    bool shows(int window, const QString& url) {
        return browsertesting::waitFor([&] { return ShellWindows::Item(window).window()->LocationURL() == url; });
    }

    DesktopBackend* scripted = nullptr;
    TestHttpServer server;
};

TEST_F(ProgramBrowser, AnAddressOpensInTheWindowUsedLastUnlessANewOneIsAskedFor) {
    OpenURLInBrowser(&form, server.url("/one"));
    ASSERT_EQ(ShellWindows::Count(), 1);
    BrowserWindow* window = ShellWindows::Item(0).window();
    EXPECT_TRUE(window->Visible());
    ASSERT_TRUE(shows(0, server.url("/one")));
    EXPECT_EQ(browsertesting::snapshotOf(window).documents.value(0).forms.size(), 1) << "the program reads its page";

    OpenURLInBrowser(&form, server.url("/two"));
    EXPECT_EQ(ShellWindows::Count(), 1);
    EXPECT_TRUE(shows(0, server.url("/two")));

    // With this value both calls open a window of their own: one window plus two makes three, and
    // window 0 keeps the page it had.
    gCurrentUser.GO_BUTTON_ACTION = 1;
    OpenURLInBrowser(&form, server.url("/one"));
    OpenURLInBrowser(&form, server.url("/two"));
    ASSERT_EQ(ShellWindows::Count(), 3);
    EXPECT_TRUE(shows(1, server.url("/one")));
    EXPECT_TRUE(shows(2, server.url("/two")));
    EXPECT_TRUE(shows(0, server.url("/two")));
}

TEST_F(ProgramBrowser, StartedAsRootWithTheSandboxOnTheBrowserSaysWhyAndTheProgramGoesOn) {
    if (getuid() != 0)
        GTEST_SKIP() << "only root meets the browser's refusal";
    // Kept so that the tests after this one run with the same setting again.
    const QByteArray sandboxSwitch = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // The user reads the box and presses OK.
    QStringList told;
    // The message box is a real modal one and blocks OpenURLInBrowser. The timer fires in the
    // box's own event loop, notes the text and accepts it, which lets the call return.
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told.append(box->text());
            box->accept();
        }
    });
    reader.start(20);
    OpenURLInBrowser(&form, server.url("/one"));
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandboxSwitch);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("as root") && told[0].contains("your own user")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(server.url("/one"))) << "the address was not opened";
    EXPECT_EQ(ShellWindows::Count(), 0);

    // With the sandbox turned off, as the tests' machines run, the browser opens the address.
    OpenURLInBrowser(&form, server.url("/one"));
    EXPECT_TRUE(shows(0, server.url("/one")));
    // The reader is still running, so a second box would have been added to the list.
    EXPECT_EQ(told.size(), 1);
}

TEST_F(BrowserHandling, FindDefaultBrowserReportsTheProgramOrSix) {
    // The starting text shows that the path is overwritten on success and emptied on failure, not
    // left alone.
    QString path = "old";
    EXPECT_EQ(FindDefaultBrowser(path), 0);
    EXPECT_EQ(path, "/usr/bin/xdg-open");
    user.webBrowser.clear();
    EXPECT_EQ(FindDefaultBrowser(path), 6);
    EXPECT_EQ(path, "");
}

TEST(TrimAtNull, KeepsTheTextBeforeTheFirstNul) {
    // The explicit lengths keep the embedded NULs in the strings. In "ab\0cd\0" the cut comes at
    // the first NUL, which gives "ab", and not at the last.
    const std::pair<QString, QString> cases[] = {
        {"abc", "abc"},
        {QString::fromUtf8("\0abc", 4), ""},
        {QString::fromUtf8("ab\0cd\0", 6), "ab"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TrimAtNull(text), expected) << text.toStdString();
}

} // namespace
