#include "BrowserFixture.h"

#include "autologin/LoginPlayback.h"
#include "autologin/RecordingStatus.h"
#include "autologin/frmWizard.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/browser/NetworkLogin.h"
#include "platform/browser/ShellWindows.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmLogin.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

using namespace browsertesting;

// The site's own password dialog takes no colon in the user name.
const QString UserName = QStringLiteral("al@127.0.0.2/#");
const QString Password = QStringLiteral("p:w@x/y?z#");

class NetworkLoginRecording : public AutoLoginBrowserTest {
protected:
    void SetUp() override {
        AutoLoginBrowserTest::SetUp();
        server.addPage(QStringLiteral("/area"), "<html><head><title>Area</title></head><body>in</body></html>");
        server.requireLogin(QStringLiteral("/area"), UserName, Password, QStringLiteral("Members"));
        addLoginService(QStringLiteral("Club"), server.url("/area"), UserName, Password);
    }

    static frmWizard* openWizard() { return qobject_cast<frmWizard*>(gSubForms[13].data()); }

    // Opens the wizard and starts a network login recording as the user does: the site's password dialog is
    // answered, and the wizard waits for the user once the page the site moved on to has loaded.
    void startNetworkRecording(const QString& shownAfterLogin) {
        gCurrentUser.ALWZRD_CHECKBOXES = 1 | 2;
        QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
        ASSERT_NE(openWizard(), nullptr);
        QTest::mouseClick(openWizard()->cmdAltLogin, Qt::LeftButton);
        ASSERT_EQ(openWizard()->CurrentPage, wizardpage::NetworkStart);
        NetworkDialogAnswerer dialogs(NetworkLogin{UserName, Password});
        QTest::mouseClick(openWizard()->cmdStartNEtworkLoginRecording, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            return openWizard()->IEBrowser() && openWizard()->IEBrowser()->LocationURL() == shownAfterLogin &&
                   openWizard()->lblBrowserStatus->text() == "Awaiting User Action.";
        }));
        EXPECT_EQ(dialogs.shown, 1);
    }

    // Saves the recording once the wizard is on its last page, and ends the wizard.
    void saveNetworkRecording() {
        user.answerNextBox(mb::OK, QStringLiteral("The previously defined Auto Login Data has been deleted"));
        QTest::mouseClick(openWizard()->cmdSaveDataNetworkLogin, Qt::LeftButton);
        QTest::mouseClick(openWizard()->cmdNext, Qt::LeftButton);
        ASSERT_EQ(gSubForms[13], nullptr);
    }
};

TEST_F(NetworkLoginRecording, ALoginBehindTheSitesPasswordDialogIsRecorded) {
    ASSERT_NO_FATAL_FAILURE(startNetworkRecording(server.url("/area")));
    frmWizard* wizard = openWizard();
    ASSERT_NE(wizard->IEBrowser(), nullptr);
    EXPECT_EQ(wizard->IEBrowser()->page()->title(), "Area");

    user.answerNextBox(mb::Yes, QStringLiteral("displayed a Network Password Login Dialog"));
    QTest::mouseClick(wizard->cmdNetworkDialogEncountered, Qt::LeftButton);
    EXPECT_EQ(wizard->CurrentPage, wizardpage::NetworkDialog);
    EXPECT_EQ(gRecordingStatus, recording::NetworkDialog);
    EXPECT_TRUE(screen().isVisible());
    screen().cmdPasswordtoBuffer_Click();
    EXPECT_EQ(gRecordingStatus, recording::NetworkDialogValueCopied);
    QTest::mouseClick(wizard->cmdNetworkLoginCmplte, Qt::LeftButton);
    ASSERT_EQ(wizard->CurrentPage, wizardpage::NetworkFinished);
    EXPECT_FALSE(wizard->cmdNext->isEnabled());
    ASSERT_NO_FATAL_FAILURE(saveNetworkRecording());

    QString url;
    qint16 type = 0;
    ASSERT_EQ(GetAutoLoginURLAndType(QStringLiteral("Club"), url, type), 0);
    EXPECT_EQ(url, server.url("/area"));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(storedSteps().size(), 1);
}

// The replay of a recorded network login. Each test has a fresh browser profile, so a site really asks.
class NetworkLoginReplay : public NetworkLoginRecording {
protected:
    void SetUp() override {
        NetworkLoginRecording::SetUp();
        server.addPage(QStringLiteral("/open"), "<html><head><title>Open</title></head><body>open</body></html>");
        server.addPage(QStringLiteral("/staff"), "<html><head><title>Staff</title></head><body>in</body></html>");
        server.requireLogin(QStringLiteral("/staff"), QStringLiteral("bob"), QStringLiteral("b0b"),
                            QStringLiteral("Staff"));
        otherSite.addPage(QStringLiteral("/area"), "<html><head><title>Other</title></head><body>in</body></html>");
        otherSite.requireLogin(QStringLiteral("/area"), UserName, Password, QStringLiteral("Members"));
        server.addPage(QStringLiteral("/framed"), "<html><head><title>Framed</title></head><body><iframe src=\"" +
                                                      otherSite.url("/area").toUtf8() + "\"></iframe></body></html>");
        gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT = 1;
    }

    // Stores a network login recorded at the address and replays it; answers the replay's window once the
    // playback has ended.
    BrowserWindow* replay(const QString& address) {
        clsAutoFillTableType start;
        start.Service_Name = gCurrentServiceRecord.isp_name;
        start.Field_ID = address;
        start.Field_Type = QStringLiteral("NETWORK");
        ServiceRecord settings = gCurrentServiceRecord;
        settings.AutoFillStatus = 1;
        EXPECT_EQ(ReplaceAutoLoginRecording(settings, {start}), 0);
        gCurrentServiceRecord.AutoFillStatus = 1;
        QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
        EXPECT_TRUE(waitFor([] { return LoginPlayback::of(screen()).IEBrowserLoginPlayback() == nullptr; }));
        return ShellWindows::Item(0).window();
    }

    static QString titleOf(BrowserWindow* window) { return snapshotOf(window).documents.value(0).title; }

    // Records the service's network login as the user does: the site's password dialog answered, the
    // wizard told so once the page the site moved on to has loaded, then saved.
    void recordNetworkLogin(const QString& shownAfterLogin) {
        ASSERT_NO_FATAL_FAILURE(startNetworkRecording(shownAfterLogin));
        user.answerNextBox(mb::Yes, QStringLiteral("displayed a Network Password Login Dialog"));
        QTest::mouseClick(openWizard()->cmdNetworkDialogEncountered, Qt::LeftButton);
        QTest::mouseClick(openWizard()->cmdNetworkLoginCmplte, Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(saveNetworkRecording());
        closeAllWindows();
    }
};

TEST_F(NetworkLoginReplay, TheRecordedSiteIsAnsweredOnceAndNothingStaysArmed) {
    struct Case {
        const char* recorded;
        const char* title;     // of the page the replay opened
        const char* asksAfter; // a page of the site that asks for a login of its own afterwards
    };
    const Case cases[] = {
        {"/area", "Area", "/staff"},
        {"/open", "Open", "/area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        ForgetSiteLogins();
        NetworkDialogAnswerer nobody;
        BrowserWindow* window = replay(server.url(c.recorded));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(titleOf(window), c.title);
        EXPECT_EQ(nobody.shown, 0) << "the program answered the site itself";
        EXPECT_EQ(window->LocationURL(), server.url(c.recorded)) << "no credentials in the address";
        ASSERT_TRUE(navigateAndWait(window, server.url(c.asksAfter)));
        EXPECT_EQ(nobody.shown, 1) << "the user is asked: nothing was left armed";
        EXPECT_EQ(titleOf(window), "");
    }
}

TEST_F(NetworkLoginReplay, OnlyTheSiteThatAskedWhileRecordingIsAnswered) {
    // The site moves the window on to another site's page once the user has logged in.
    server.addPage(QStringLiteral("/area"), "<html><head><title>Area</title></head><body><script>location.replace('" +
                                                otherSite.url("/portal").toUtf8() + "')</script></body></html>");
    server.requireLogin(QStringLiteral("/area"), UserName, Password, QStringLiteral("Members"));
    otherSite.addPage(QStringLiteral("/portal"), "<html><head><title>Portal</title></head><body>in</body></html>");
    recordNetworkLogin(otherSite.url("/portal"));
    QString url;
    qint16 type = 0;
    ASSERT_EQ(GetAutoLoginURLAndType(QStringLiteral("Club"), url, type), 0);
    ASSERT_EQ(url, otherSite.url("/portal"));
    ASSERT_EQ(type, 2);

    // The other site asks for a login of its own when the login is replayed.
    otherSite.requireLogin(QStringLiteral("/portal"), UserName, Password, QStringLiteral("Members"));
    const qsizetype before = otherSite.requests().size();
    NetworkDialogAnswerer nobody;
    QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return LoginPlayback::of(screen()).IEBrowserLoginPlayback() == nullptr; }));
    ASSERT_GT(otherSite.requests().size(), before);
    for (const QByteArray& authorization : otherSite.authorizationsSent())
        EXPECT_EQ(authorization, "") << "the other site was sent the login";
    EXPECT_EQ(nobody.shown, 1) << "the other site's request is the user's to answer";
}

// The Authorization header a site receives for the test's login.
QByteArray basicLogin() {
    return "Basic " + (UserName + u':' + Password).toUtf8().toBase64();
}

// The Authorization headers of a server's requests for a path.
QList<QByteArray> authorizationsFor(const TestHttpServer& site, const QString& path) {
    QList<QByteArray> sent;
    for (qsizetype i = 0; i < site.requests().size(); ++i) {
        if (QUrl(site.requests()[i]).path() == path)
            sent.append(site.authorizationsSent().value(i));
    }
    return sent;
}

// A page whose frame asks for the login while it is recorded, and which then moves the window to another site.
// A page whose frame or image asks for the login while it is recorded, and which then moves the window to
// another site.
class FramedNetworkLogin : public NetworkLoginReplay {
protected:
    TestHttpServer framedSite;

    // Records the login at a page that shows the asking site's status page in the element (iframe or img).
    void recordMovingOn(TestHttpServer& asking, const QByteArray& element) {
        asking.addPage(QStringLiteral("/status"), "<html><head><title>Status</title></head><body>up</body></html>");
        asking.requireLogin(QStringLiteral("/status"), UserName, Password, QStringLiteral("Members"));
        // An image of a page ends in an error, a frame loads.
        const QByteArray moveOn = "location.replace('" + otherSite.url("/portal").toUtf8() + "')";
        server.addPage(QStringLiteral("/area"), "<html><head><title>Router</title></head><body><" + element +
                                                    " src=\"" + asking.url("/status").toUtf8() + "\" onload=\"" +
                                                    moveOn + "\" onerror=\"" + moveOn + "\"></" + element +
                                                    "></body></html>");
        otherSite.addPage(QStringLiteral("/portal"), "<html><head><title>Portal</title></head><body>in</body></html>");
        ASSERT_NO_FATAL_FAILURE(recordNetworkLogin(otherSite.url("/portal")));
    }

    // Replays the login; answers how many network password dialogs were shown.
    int replayRecorded() {
        NetworkDialogAnswerer nobody;
        QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
        EXPECT_TRUE(waitFor([] { return LoginPlayback::of(screen()).IEBrowserLoginPlayback() == nullptr; }));
        return nobody.shown;
    }

    // The site the window moved to asks for a login of its own when the login is replayed: it is not sent.
    void replayWhereTheSiteMovedToAsks() {
        otherSite.requireLogin(QStringLiteral("/portal"), UserName, Password, QStringLiteral("Members"));
        EXPECT_EQ(replayRecorded(), 1) << "the other site's request is the user's to answer";
        for (const QByteArray& authorization : otherSite.authorizationsSent())
            EXPECT_EQ(authorization, "") << "the site the window moved to was sent the login";
        closeAllWindows();
    }

    // The page at the login address shows the status page in a frame: its site is answered by the program.
    void replayShowingTheStatus(TestHttpServer& asking) {
        otherSite.addPage(QStringLiteral("/portal"), "<html><head><title>Portal</title></head><body><iframe src=\"" +
                                                         asking.url("/status").toUtf8() + "\"></iframe></body></html>");
        const qsizetype before = authorizationsFor(asking, QStringLiteral("/status")).size();
        EXPECT_EQ(replayRecorded(), 0);
        const QList<QByteArray> sent = authorizationsFor(asking, QStringLiteral("/status")).mid(before);
        EXPECT_TRUE(sent.contains(basicLogin())) << "the site the user answered was not answered";
        for (const QByteArray& authorization : otherSite.authorizationsSent())
            EXPECT_EQ(authorization, "") << "the site the window moved to was sent the login";
    }
};

TEST_F(FramedNetworkLogin, AnOwnFramesLoginIsAnsweredOnlyToItsSite) {
    ASSERT_NO_FATAL_FAILURE(recordMovingOn(server, "iframe"));
    replayWhereTheSiteMovedToAsks();
    replayShowingTheStatus(server);
}

TEST_F(FramedNetworkLogin, AnotherSitesFramesLoginIsAnsweredOnlyToItsSite) {
    ASSERT_NO_FATAL_FAILURE(recordMovingOn(framedSite, "iframe"));
    replayWhereTheSiteMovedToAsks();
    replayShowingTheStatus(framedSite);
}

TEST_F(FramedNetworkLogin, AnOwnImagesLoginIsNotSentToTheSiteThePageMovedTo) {
    ASSERT_NO_FATAL_FAILURE(recordMovingOn(server, "img"));
    replayWhereTheSiteMovedToAsks();
}

TEST_F(NetworkLoginReplay, ARecordingThatKnowsNoAskingSiteIsNotCompleted) {
    // No page asks: the user says a dialog was shown all the same.
    server.addPage(QStringLiteral("/area"), "<html><head><title>Area</title></head><body>open</body></html>");
    gCurrentUser.ALWZRD_CHECKBOXES = 1 | 2;
    QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
    frmWizard* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    QTest::mouseClick(wizard->cmdAltLogin, Qt::LeftButton);
    QTest::mouseClick(wizard->cmdStartNEtworkLoginRecording, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return wizard->IEBrowser() && wizard->IEBrowser()->LocationURL() == server.url("/area") &&
               wizard->lblBrowserStatus->text() == "Awaiting User Action.";
    }));
    user.answerNextBox(mb::Yes, QStringLiteral("displayed a Network Password Login Dialog"));
    QTest::mouseClick(wizard->cmdNetworkDialogEncountered, Qt::LeftButton);
    user.answerNextBox(mb::OK, QStringLiteral("No site has asked for a user name and password"));
    QTest::mouseClick(wizard->cmdNetworkLoginCmplte, Qt::LeftButton);
    EXPECT_EQ(user.boxes().size(), 2);
    EXPECT_EQ(wizard->CurrentPage, wizardpage::NetworkDialog);
    EXPECT_NE(wizard->IEBrowser(), nullptr) << "the user can still log in";
    EXPECT_TRUE(storedSteps().isEmpty());
}

TEST_F(NetworkLoginReplay, AReusedWindowWhosePageAsksForTheSiteOpensTheReplaysPageWithinSeconds) {
    // Another site's page frames the site's protected addresses once it has loaded.
    QByteArray frames;
    for (int n = 1; n <= 8; ++n)
        frames += "var f = document.createElement('iframe'); f.src = '" + server.url("/area").toUtf8() +
                  "?frame=" + QByteArray::number(n) + "'; document.body.appendChild(f);";
    otherSite.addPage(QStringLiteral("/framer"),
                      "<html><head><title>Framer</title></head><body><script>onload = function () { setTimeout("
                      "function () {" +
                          frames + "}, 0); };</script></body></html>");
    BrowserWindow* framer = openWindow(otherSite.url("/framer"));
    clsAutoFillTableType start;
    start.Service_Name = gCurrentServiceRecord.isp_name;
    start.Field_ID = server.url("/area");
    start.Field_Type = QStringLiteral("NETWORK");
    ServiceRecord settings = gCurrentServiceRecord;
    settings.AutoFillStatus = 1;
    ASSERT_EQ(ReplaceAutoLoginRecording(settings, {start}), 0);
    gCurrentServiceRecord.AutoFillStatus = 1;
    gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT = 2; // the last browser opened

    // The user presses the auto-login button while the first frame's dialog is open, and cancels every
    // dialog shown after that, taking a moment for each.
    QElapsedTimer sincePressed;
    int askedAfterwards = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<NetworkLoginDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!sincePressed.isValid()) {
            sincePressed.start();
            QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
            return;
        }
        ++askedAfterwards;
        dialog->reject();
    });
    user.start(300);
    ASSERT_TRUE(waitFor(
        [&] { return sincePressed.isValid() && LoginPlayback::of(screen()).IEBrowserLoginPlayback() == nullptr; }));
    const qint64 waited = sincePressed.elapsed();
    user.stop();
    EXPECT_EQ(askedAfterwards, 0) << "the page left behind still asked for the site's login";
    // Leaving a page of eight frames takes a few seconds on a busy machine; held back, the replay took over 17.
    EXPECT_LT(waited, 12000) << "the replay's page was held back";
    EXPECT_EQ(titleOf(framer), "Area");
    for (qsizetype i = 0; i < server.requests().size(); ++i) {
        if (server.requests()[i].contains(QLatin1String("frame="))) {
            EXPECT_EQ(server.authorizationsSent()[i], "") << "the other site's frame took the login";
        }
    }
}

TEST_F(NetworkLoginReplay, AnotherSitesPageInTheWindowUsedGetsNothingAndTheReplayOpensItsOwnPage) {
    otherSite.addPage(QStringLiteral("/greedy"), greedyPage(server.url("/area")));
    NetworkDialogAnswerer nobody;
    BrowserWindow* greedy = openWindow(otherSite.url("/greedy"));
    ASSERT_TRUE(waitFor([&] { return server.requests().size() >= 10; }));
    gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT = 2; // the last browser opened
    BrowserWindow* window = replay(server.url("/area"));
    ASSERT_EQ(window, greedy);
    EXPECT_EQ(titleOf(window), "Area");
    qsizetype requests = 0;
    EXPECT_TRUE(greedyRequestsCarriedNoLogin(server, requests)) << "the other site's page took the login";
    EXPECT_GE(requests, 10);
}

TEST_F(NetworkLoginReplay, AReplayWhoseLoginPageFailsToLoadEndsWithItsMessage) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString nowhere = QStringLiteral("http://127.0.0.1:%1/area").arg(closed.serverPort());
    closed.close();
    for (const bool network : {true, false}) {
        SCOPED_TRACE(network ? "network login" : "web login");
        user.answerNextBox(mb::OK, QStringLiteral("The Auto Login Web Browser has no current web document."));
        if (network) {
            replay(nowhere);
        } else {
            storeRecording(nowhere);
            QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
            ASSERT_TRUE(waitFor([] { return LoginPlayback::of(screen()).IEBrowserLoginPlayback() == nullptr; }));
        }
        EXPECT_EQ(user.boxes().size(), network ? 1 : 2);
        closeAllWindows();
    }
}

TEST_F(NetworkLoginReplay, AnotherSiteAskingDuringTheReplayGetsTheDialogAndNotTheCredentials) {
    NetworkDialogAnswerer nobody;
    BrowserWindow* window = replay(server.url("/framed"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(nobody.shown, 1);
    ASSERT_TRUE(navigateAndWait(window, server.url("/area")));
    EXPECT_EQ(nobody.shown, 2) << "the replay ended with its page";
}

TEST_F(NetworkLoginReplay, ALogOutMakesTheSitesTheProgramAnsweredAskAgain) {
    BrowserWindow* window = replay(server.url("/area"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(titleOf(window), "Area");
    user.answerNextBox(mb::OK, QStringLiteral("Are you sure you want to log out?"));
    user.chooseNextMenuItem(QStringLiteral("Log Out"));
    user.clickTray(DesktopBackend::TrayRightButtonUp);
    settle();
    ASSERT_EQ(gUserDB, nullptr);

    NetworkDialogAnswerer nobody;
    window = openWindow(server.url("/area"));
    EXPECT_EQ(nobody.shown, 1);
    EXPECT_EQ(titleOf(window), "");
}

} // namespace
