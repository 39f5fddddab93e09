/*
 * Plays stored recordings back in real browser windows against two test servers and checks what
 * was filled, sent and told to the user. SetUp stores a recording for the first server's login
 * page; a test sets the browser option and fill level in the global service record, presses the
 * auto-login button and waits until IEBrowserLoginPlayback() is null. The outcome is then read
 * from three places: the window's fields, the requests the servers received and the message boxes
 * answered. Expected boxes are queued before the press.
 */
#include "BrowserFixture.h"

#include "autologin/LoginPlayback.h"
#include "platform/browser/ShellWindows.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceRecord.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

using namespace browsertesting;

class LoginReplay : public BankLoginTest {
protected:
    void SetUp() override {
        BankLoginTest::SetUp();
        storeRecording(server.url("/login"));
    }

    static LoginPlayback& playback() { return LoginPlayback::of(screen()); }

    // Presses the auto-login button with these settings of the service and waits until the playback ended.
    static void logIn(qint32 browserOption, qint32 fillLevel) {
        // The button takes no arguments, so the settings have to be in the global record before
        // the click. A failed ASSERT leaves only this helper, and the calling test carries on.
        gCurrentServiceRecord.AutoFillBrowserOption = browserOption;
        gCurrentServiceRecord.AutoFillFillLevel = fillLevel;
        screen().cmdAutoFillLogon_Click();
        ASSERT_TRUE(waitFor([] { return playback().IEBrowserLoginPlayback() == nullptr; }));
    }

    // The count is checked before the content, so the right credentials sent twice fail as well,
    // and sent[0] is read only when it exists.
    static bool sentOnce(const TestHttpServer& site) {
        const QStringList sent = logins(site);
        return sent.size() == 1 && sentCredentials(sent[0]) == std::pair(UserName, Password);
    }

    // Counts requests equal to "/login" in full; a test compares the number before and after to
    // see whether the page was fetched again.
    qsizetype loginPageLoads() const { return server.requests().count(QStringLiteral("/login")); }

    // Records a login whose address moves on at once to this page of the other site.
    void storeRecordingThatMovesTo(const QString& otherPath) {
        // The script runs as the page loads, so the window ends on the other site while the
        // recording still names this server as the login address.
        server.addPage(QStringLiteral("/hop"), "<html><body><script>location.replace('" +
                                                   otherSite.url(otherPath).toUtf8() + "')</script></body></html>");
        storeRecording(server.url("/hop"));
    }

    // Starts a full login that is told it moved to the other site, and waits until its window shows the other
    // site's page; null when it does not.
    BrowserWindow* logInLandingOn(const QString& otherPath) {
        // Not done through logIn, because the callers need the window itself and one of them
        // checks for itself how soon the playback ends.
        gCurrentServiceRecord.AutoFillBrowserOption = 1;
        gCurrentServiceRecord.AutoFillFillLevel = 4;
        user.answerNextBox(mb::OK,
                           QStringLiteral("The page in the Auto Login Web Browser now belongs to another site."));
        screen().cmdAutoFillLogon_Click();
        if (!waitFor([] { return ShellWindows::Count() == 1; }))
            return nullptr;
        BrowserWindow* window = ShellWindows::Item(0).window();
        const QString landing = otherSite.url(otherPath);
        // Ready state 4 alone could still be that of the page that moves on, so the address has to
        // match as well.
        return waitFor([&] { return window->LocationURL() == landing && window->ReadyState() == 4; }) ? window
                                                                                                      : nullptr;
    }
};

TEST_F(LoginReplay, EachFillLevelGoesAsFarAsItSays) {
    struct Case {
        qint32 level;
        bool filled;
        bool sent;
    };
    // Level 1 only opens the page, level 2 fills it and level 4 also sends it.
    for (const Case& c : {Case{1, false, false}, Case{2, true, false}, Case{4, true, true}}) {
        logIn(1, c.level);
        ASSERT_EQ(ShellWindows::Count(), 1) << c.level;
        BrowserWindow* window = ShellWindows::Item(0).window();
        ASSERT_TRUE(waitFor([&] { return window->hasDocument(); }));
        if (c.sent) {
            ASSERT_TRUE(waitFor([&] { return window->page()->title() == "Welcome"; }));
            EXPECT_TRUE(sentOnce(server)) << logins(server).join(' ').toStdString();
        } else {
            EXPECT_EQ(valueOf(window, "user"), c.filled ? UserName : QString()) << c.level;
            EXPECT_EQ(valueOf(window, "pass"), c.filled ? Password : QString()) << c.level;
            EXPECT_TRUE(logins(server).isEmpty()) << c.level;
        }
        EXPECT_FALSE(window->LocationURL().contains(Password)) << c.level;
        closeAllWindows();
    }
}

TEST_F(LoginReplay, ALoginAddressWithoutASchemeIsFilled) {
    storeRecording(server.url("/login").mid(int(qstrlen("http://"))));
    logIn(1, 2);
    ASSERT_EQ(ShellWindows::Count(), 1);
    BrowserWindow* window = ShellWindows::Item(0).window();
    EXPECT_EQ(valueOf(window, "user"), UserName);
    EXPECT_EQ(valueOf(window, "pass"), Password);
}

TEST_F(LoginReplay, AReplayThatWritesNothingSaysSo) {
    server.addPage(QStringLiteral("/choose"),
                   "<html><body><form name=login id=lf action=/welcome>"
                   "<select name=lang id=lang><option>en</option></select></form></body></html>");
    // The step names the page's own element and form, so only the choice itself can fail; with
    // nothing else recorded, the replay ends with no change made.
    clsAutoFillTableType choice;
    choice.Service_Name = gCurrentServiceRecord.isp_name;
    choice.Associated_Field = -1;
    choice.Event_Order_Position = 1;
    choice.Field_ID = QStringLiteral("lang");
    choice.Field_Name = QStringLiteral("lang");
    choice.Field_Type = QStringLiteral("select-one");
    choice.Field_Element = QStringLiteral("SELECT");
    choice.Dropdown_Index = 3; // the page has fewer choices now than when it was recorded
    choice.Parent_Form_Name = QStringLiteral("login");
    choice.Parent_Form_ID = QStringLiteral("lf");
    choice.Parent_Form_Action = QStringLiteral("/welcome");
    clsAutoFillTableType start;
    start.Service_Name = gCurrentServiceRecord.isp_name;
    start.Field_ID = server.url("/choose");
    // The start step may stand last: it is known by position 0 and field 0, not by its place.
    ASSERT_EQ(ReplaceAutoLoginRecording(gCurrentServiceRecord, {choice, start}), 0);
    user.answerNextBox(mb::OK, QStringLiteral("The Auto Login Web Browser has no current web document."));
    logIn(1, 2);
    EXPECT_EQ(user.boxes().size(), 1);
}

TEST_F(LoginReplay, TheBrowserOptionChoosesTheWindow) {
    enum Expect { NewWindow, AtLogin, Last };
    struct Case {
        qint32 option;
        bool windowAtLogin;
        Expect used;
    };
    // Option 1 opens a new window and option 2 takes the last one. Options 4 and 8 prefer a window
    // already at the login page; without one, 4 opens a new window and 8 takes the last.
    const Case cases[] = {
        {1, true, NewWindow},  {2, true, Last},    {4, true, AtLogin},
        {4, false, NewWindow}, {8, true, AtLogin}, {8, false, Last},
    };
    for (const Case& c : cases) {
        // The login window is opened first, so picking it means passing over the newer one.
        BrowserWindow* atLogin = c.windowAtLogin ? openWindow(server.url("/login")) : nullptr;
        BrowserWindow* last = openWindow(server.url("/welcome"));
        const int windows = ShellWindows::Count();
        const qsizetype loads = loginPageLoads();
        logIn(c.option, 2);
        // A new window is expected at the end of the list, at the index equal to the old count.
        BrowserWindow* used = c.used == AtLogin ? atLogin
                              : c.used == Last  ? last
                                                : ShellWindows::Item(windows).window();
        ASSERT_NE(used, nullptr) << c.option;
        EXPECT_EQ(ShellWindows::Count(), windows + (c.used == NewWindow ? 1 : 0)) << c.option;
        EXPECT_EQ(valueOf(used, "user"), UserName) << c.option;
        // A window already at the login page is filled as it stands; the other two cases load the
        // page once.
        EXPECT_EQ(loginPageLoads(), loads + (c.used == AtLogin ? 0 : 1)) << c.option << ": opened again";
        closeAllWindows();
    }
}

TEST_F(LoginReplay, AnotherSiteIsNeverFilled) {
    storeRecordingThatMovesTo("/login");
    BrowserWindow* window = logInLandingOn("/login");
    ASSERT_NE(window, nullptr);
    // A read of the page is answered after the playback's own read of it.
    snapshotOf(window);
    EXPECT_EQ(valueOf(window, "user"), "");
    EXPECT_EQ(valueOf(window, "pass"), "");
    EXPECT_TRUE(logins(otherSite).isEmpty());
}

TEST_F(LoginReplay, ALoginPageThatMovedToAnotherSiteIsLeftAloneAndTheUserTold) {
    // The fields bear the recorded names, so only the site can hold the fill back. The page
    // reloads itself 50 ms after each load, and the user must still get one box, not one for each
    // load.
    otherSite.addPage(QStringLiteral("/busy"), "<html><body><form name=login id=lf action=/welcome>"
                                               "<input name=user id=user><input type=password name=pass id=pass>"
                                               "<input type=submit name=go id=go value='Log in'></form>"
                                               "<script>setTimeout(function () { location.reload(); }, 50)</script>"
                                               "</body></html>");
    storeRecordingThatMovesTo("/busy");
    user.answerNextBox(mb::OK, QStringLiteral("The page in the Auto Login Web Browser now belongs to another site.\r\n"
                                              "Nothing of the login was sent to it."));
    logIn(1, 4);
    EXPECT_EQ(user.boxes().size(), 1);
    EXPECT_TRUE(logins(otherSite).isEmpty());
}

TEST_F(LoginReplay, ALoginAddressThatMovesToAnotherSitesPageEndsAtOnceWithItsMessage) {
    otherSite.addPage(QStringLiteral("/news"), "<html><head><title>News</title></head><body>news</body></html>");
    storeRecordingThatMovesTo("/news");
    ASSERT_NE(logInLandingOn("/news"), nullptr);
    // The short limit of 3 seconds is the point: the other site's page has no login form, and the
    // playback must not spend its patience waiting for one.
    EXPECT_TRUE(QTest::qWaitFor([] { return playback().IEBrowserLoginPlayback() == nullptr; }, 3000))
        << "the playback still waits on another site's page";
    EXPECT_EQ(user.boxes().size(), 1);
    EXPECT_TRUE(otherSite.requests().filter(QStringLiteral("user=")).isEmpty());
}

TEST_F(LoginReplay, APageWhoseElementsBearTheNamesOfTheProgramsStateIsReadAndLoggedInto) {
    // Elements with an id or a name become properties of the page's window.
    server.addPage(QStringLiteral("/login"), R"html(<html><head><title>Login</title></head><body>
<div id="tarvikDescriptions">d</div><img name="tarvikSetWatching" alt=""><div id="tarvik">t</div>
<form name="login" id="lf" action="/welcome">
<input type="text" name="user" id="user">
<input type="password" name="pass" id="pass">
<input type="submit" name="go" id="go" value="Log in">
</form></body></html>)html");
    logIn(1, 4);
    ASSERT_EQ(ShellWindows::Count(), 1);
    BrowserWindow* window = ShellWindows::Item(0).window();
    ASSERT_TRUE(waitFor([&] { return window->page()->title() == "Welcome"; }));
    EXPECT_TRUE(sentOnce(server)) << logins(server).join(' ').toStdString();
}

TEST_F(LoginReplay, ARefusedLoginIsNotSentAgain) {
    // The page after the login is the login form again, as a site shows it after a refusal. The
    // steps are played by then, so the same fields must stay empty.
    server.addPage(QStringLiteral("/welcome"), "<html><head><title>Again</title></head><body>"
                                               "<form name=login id=lf action=/welcome><input name=user id=user>"
                                               "<input type=password name=pass id=pass>"
                                               "<input type=submit name=go id=go value='Log in'></form></body></html>");
    logIn(1, 4);
    BrowserWindow* window = ShellWindows::Item(0).window();
    ASSERT_TRUE(waitFor([&] { return window->page()->title() == "Again"; }));
    snapshotOf(window);
    EXPECT_EQ(logins(server).size(), 1);
    EXPECT_EQ(valueOf(window, "pass"), "");
}

TEST_F(LoginReplay, APageThatNeverShowsTheLoginEndsThePlaybackAfterAFewPages) {
    // No element here matches the recording, and each reload brings one more page, until the
    // playback gives up.
    server.addPage(QStringLiteral("/busy"),
                   "<html><body><form name=login id=lf action=/welcome><input name=other id=other></form>"
                   "<script>setTimeout(function () { location.reload(); }, 50)</script></body></html>");
    storeRecording(server.url("/busy"));
    gCurrentServiceRecord.AutoFillBrowserOption = 1;
    gCurrentServiceRecord.AutoFillFillLevel = 4;
    user.answerNextBox(mb::OK, QStringLiteral("The Auto Login Web Browser has no current web document."));
    screen().cmdAutoFillLogon_Click();
    // Makes sure the playback had started; otherwise the wait below would succeed at once.
    ASSERT_NE(playback().IEBrowserLoginPlayback(), nullptr);
    ASSERT_TRUE(waitFor([] { return playback().IEBrowserLoginPlayback() == nullptr; }));
    // At least, not exactly: the page goes on reloading after the playback has ended.
    EXPECT_GE(server.requests().count(QStringLiteral("/busy")), LoginPlayback::MaxPages);
    EXPECT_TRUE(logins(server).isEmpty());
}

// The login page shows an alert as it loads: nothing of the login goes under the box, and the user is told at
// once which box to answer.
TEST_F(LoginReplay, ALoginPageWhoseAlertWaitsIsNotFilledAndTheBoxIsNamed) {
    server.addPage(QStringLiteral("/login"), R"html(<html><head><title>Login</title></head><body>
<form name="login" id="lf" action="/welcome">
<input type="text" name="user" id="user">
<input type="password" name="pass" id="pass">
<input type="submit" name="go" id="go" value="Log in">
</form><script>alert('Mind the caps lock')</script></body></html>)html");
    user.answerNextBox(mb::OK, QStringLiteral("Answer the box in the window \"Login\" first"));
    bool answered = false;
    QTimer person;
    // The alert is modal, so it is answered from a timer that fires while the test itself is
    // waiting.
    QObject::connect(&person, &QTimer::timeout, [&answered] {
        // Guards against the box being destroyed during the wait below; the pointer is then null.
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered)
            return;
        // Set before the nested wait, in which the timer fires again; a second call must return at
        // once.
        answered = true;
        // The user reads the box while the playback goes on, then answers it.
        (void)QTest::qWaitFor([] { return playback().IEBrowserLoginPlayback() == nullptr; }, PatienceMs / 3);
        if (box)
            box->button(QMessageBox::Ok)->click();
    });
    person.start(50);
    logIn(1, 2);
    ASSERT_TRUE(waitFor([&answered] { return answered; }));
    person.stop();
    EXPECT_TRUE(user.allAnswersUsed());
    ASSERT_EQ(ShellWindows::Count(), 1);
    BrowserWindow* window = ShellWindows::Item(0).window();
    // The alert has been answered by now, and the fields must have stayed empty: the ended
    // playback does not catch up.
    EXPECT_EQ(valueOf(window, "user"), QString());
    EXPECT_EQ(valueOf(window, "pass"), QString());
}

} // namespace
