#include "BrowserFixture.h"

#include "autologin/LoginPlayback.h"
#include "autologin/PlaybackActions.h"
#include "autologin/RecordingStatus.h"
#include "autologin/frmWizard.h"
#include "platform/browser/BrowserAddress.h"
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

    // Opens the wizard and starts a network login recording as the user does; the wizard waits for the user once
    // the page shown after the login has loaded.
    void openNetworkRecording(const QString& shownAfterLogin) {
        gCurrentUser.ALWZRD_CHECKBOXES = 1 | 2;
        QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
        ASSERT_NE(openWizard(), nullptr);
        QTest::mouseClick(openWizard()->cmdAltLogin, Qt::LeftButton);
        ASSERT_EQ(openWizard()->CurrentPage, wizardpage::NetworkStart);
        QTest::mouseClick(openWizard()->cmdStartNEtworkLoginRecording, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            return openWizard()->IEBrowser() && openWizard()->IEBrowser()->LocationURL() == shownAfterLogin &&
                   openWizard()->lblBrowserStatus->text() == "Awaiting User Action.";
        }));
    }

    // The same, with the site's password dialog answered with the service's login.
    void startNetworkRecording(const QString& shownAfterLogin) {
        NetworkDialogAnswerer dialogs(NetworkLogin{UserName, Password});
        ASSERT_NO_FATAL_FAILURE(openNetworkRecording(shownAfterLogin));
        EXPECT_EQ(dialogs.shown, 1);
    }

    // A box the user answers, and a text its prompt holds.
    using BoxAnswer = std::pair<int, QString>;

    // The user tells the wizard that a network password dialog was shown, then that the login is complete, and
    // answers the boxes that follow.
    void completeNetworkLogin(const QList<BoxAnswer>& answers = {}) {
        user.answerNextBox(mb::Yes, QStringLiteral("displayed a Network Password Login Dialog"));
        for (const auto& [answer, text] : answers)
            user.answerNextBox(answer, text);
        QTest::mouseClick(openWizard()->cmdNetworkDialogEncountered, Qt::LeftButton);
        QTest::mouseClick(openWizard()->cmdNetworkLoginCmplte, Qt::LeftButton);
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
        completeNetworkLogin();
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

// The service's page shows another site that asks for a login of its own after the user answered the service's
// dialog: on a third host, on another port of the service's host, or as the page the window moves to.
class SecondNetworkDialog : public NetworkLoginReplay {
protected:
    TestHttpServer thirdHost{QStringLiteral("127.0.0.2")};

    // The service's page, which shows the address in a frame, or moves the window to it, after a while.
    void serveTheServicesPage(const QString& shown, bool movesTheWindow, int afterMs, bool asks) {
        const QByteArray address = shown.toUtf8();
        const QByteArray show = movesTheWindow ? "location.replace('" + address + "')"
                                               : "var f = document.createElement('iframe'); f.src = '" + address +
                                                     "'; document.body.appendChild(f)";
        server.addPage(QStringLiteral("/area"), "<html><head><title>Area</title></head><body><script>setTimeout("
                                                "function () {" +
                                                    show + "}, " + QByteArray::number(afterMs) +
                                                    ");</script></body></html>");
        if (asks)
            server.requireLogin(QStringLiteral("/area"), UserName, Password, QStringLiteral("Members"));
    }

    // The site kept with the stored recording.
    static QUrl storedSite() {
        QList<clsAutoFillTableType> steps;
        EXPECT_EQ(LoadAutoLoginFields(gCurrentServiceRecord.isp_name, steps), 0);
        const clsAutoFillTableType* start = StartStep(steps);
        return start ? NetworkLoginSite(*start) : QUrl();
    }

    // Replays the stored recording, nobody answering a dialog, until the asking site was asked again.
    static void replayUntilAsked(const TestHttpServer& asking) {
        const qsizetype before = asking.requests().size();
        NetworkDialogAnswerer nobody;
        QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] {
            return asking.requests().size() > before && LoginPlayback::of(screen()).IEBrowserLoginPlayback() == nullptr;
        }));
    }

    // The prompt of the network password dialog for a request of the server.
    static QString promptFor(const TestHttpServer& site) {
        return QStringLiteral("The site %1 asks for a user name and password.").arg(siteText(QUrl(site.url("/"))));
    }

    // The question that asks whether the server's site is the service's own.
    static QString questionFor(const TestHttpServer& site) {
        return QStringLiteral("Is %1 the service's own site?").arg(siteText(QUrl(site.url("/"))));
    }
};

TEST_F(SecondNetworkDialog, AnotherSiteAnsweredAfterTheServiceIsNeverGivenTheServicesLogin) {
    const NetworkLogin ownLogin{QStringLiteral("someone"), QStringLiteral("else")};
    const QByteArray sentOwnLogin = "Basic " + (ownLogin.user + u':' + ownLogin.password).toUtf8().toBase64();
    struct Case {
        const char* name;
        TestHttpServer* asking;
        const char* path;
        bool movesTheWindow;
        int afterMs;
    };
    const Case cases[] = {
        {"a third host's frame asking 0.6 s later", &thirdHost, "/status", false, 600},
        {"a frame of the service's host at another port", &otherSite, "/status", false, 0},
        {"the window moved to another port", &otherSite, "/portal", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer& asking = *c.asking;
        const QString askingAddress = asking.url(c.path);
        asking.addPage(c.path, "<html><head><title>Asking</title></head><body>in</body></html>");
        asking.requireLogin(c.path, ownLogin.user, ownLogin.password, QStringLiteral("Members"));
        serveTheServicesPage(askingAddress, c.movesTheWindow, c.afterMs, true);
        {
            // The user answers the service's dialog with its login, then presses OK in the other site's.
            NetworkDialogAnswerer dialogs(QList<NetworkLogin>{{UserName, Password}, ownLogin});
            const qsizetype answered = asking.authorizationsSent().count(sentOwnLogin);
            ASSERT_NO_FATAL_FAILURE(openNetworkRecording(c.movesTheWindow ? askingAddress : server.url("/area")));
            ASSERT_TRUE(waitFor([&] { return asking.authorizationsSent().count(sentOwnLogin) > answered; }));
            EXPECT_EQ(dialogs.prompts, QStringList({promptFor(server), promptFor(asking)}));
        }
        completeNetworkLogin();
        ASSERT_EQ(openWizard()->CurrentPage, wizardpage::NetworkFinished);
        ASSERT_NO_FATAL_FAILURE(saveNetworkRecording());
        closeAllWindows();
        EXPECT_TRUE(sameOrigin(storedSite(), QUrl(server.url("/")))) << storedSite().toString().toStdString();

        // Replayed as recorded, and with the service's page open without asking.
        const qsizetype before = authorizationsFor(server, QStringLiteral("/area")).size();
        replayUntilAsked(asking);
        if (!c.movesTheWindow) {
            EXPECT_TRUE(authorizationsFor(server, QStringLiteral("/area")).mid(before).contains(basicLogin()))
                << "the service was not answered";
        }
        closeAllWindows();
        serveTheServicesPage(askingAddress, c.movesTheWindow, c.afterMs, false);
        replayUntilAsked(asking);
        closeAllWindows();
        for (const TestHttpServer* other : {&otherSite, &thirdHost})
            EXPECT_FALSE(other->authorizationsSent().contains(basicLogin())) << "another site was sent the login";
        // The next recording starts afresh: a service with a recording would be replayed, not recorded.
        ASSERT_EQ(EraseAutoLoginRecording(gCurrentServiceRecord), 0);
    }
}

TEST_F(SecondNetworkDialog, WhereSeveralSitesWereGivenTheServicesLoginTheUserChoosesTheServicesOwn) {
    // Another port of the service's host takes the same login, in a frame of the service's page.
    otherSite.addPage(QStringLiteral("/status"), "<html><head><title>Status</title></head><body>up</body></html>");
    otherSite.requireLogin(QStringLiteral("/status"), UserName, Password, QStringLiteral("Members"));
    serveTheServicesPage(otherSite.url("/status"), false, 0, true);
    struct Case {
        const char* name;
        QList<BoxAnswer> answers;
        const TestHttpServer* kept; // null: nothing is recorded
    };
    const QString noneChosen = QStringLiteral("No site was chosen as the service's own");
    const Case cases[] = {
        {"the service's site", {{mb::Yes, questionFor(server)}}, &server},
        {"the other site", {{mb::No, questionFor(server)}, {mb::Yes, questionFor(otherSite)}}, &otherSite},
        {"neither", {{mb::No, questionFor(server)}, {mb::No, questionFor(otherSite)}, {mb::OK, noneChosen}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            NetworkDialogAnswerer dialogs(NetworkLogin{UserName, Password});
            const qsizetype answered = otherSite.authorizationsSent().count(basicLogin());
            ASSERT_NO_FATAL_FAILURE(openNetworkRecording(server.url("/area")));
            ASSERT_TRUE(waitFor([&] { return otherSite.authorizationsSent().count(basicLogin()) > answered; }));
            EXPECT_EQ(dialogs.shown, 2);
        }
        completeNetworkLogin(c.answers);
        EXPECT_TRUE(user.allAnswersUsed());
        if (c.kept) {
            ASSERT_EQ(openWizard()->CurrentPage, wizardpage::NetworkFinished);
            ASSERT_NO_FATAL_FAILURE(saveNetworkRecording());
            EXPECT_TRUE(sameOrigin(storedSite(), QUrl(c.kept->url("/"))));
            ASSERT_EQ(EraseAutoLoginRecording(gCurrentServiceRecord), 0);
        } else {
            EXPECT_EQ(openWizard()->CurrentPage, wizardpage::NetworkDialog);
            EXPECT_TRUE(openWizard()->Recording.RecordedSteps.isEmpty());
            EXPECT_NE(openWizard()->IEBrowser(), nullptr) << "the user can still choose";
            QTest::mouseClick(openWizard()->cmdCancel, Qt::LeftButton);
            ASSERT_EQ(gSubForms[13], nullptr);
        }
        closeAllWindows();
    }
}

TEST_F(NetworkLoginReplay, ARecordingThatKnowsNoSiteGivenTheServicesLoginIsNotCompleted) {
    struct Case {
        const char* name;
        bool asks;
        const char* refusal;
    };
    const Case cases[] = {
        {"no page asks: the user says a dialog was shown all the same", false,
         "No site has asked for a user name and password"},
        {"the service was given another password", true,
         "No site was given the user name and password of this service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.addPage(QStringLiteral("/area"), "<html><head><title>Area</title></head><body>open</body></html>");
        if (c.asks)
            server.requireLogin(QStringLiteral("/area"), UserName, Password, QStringLiteral("Members"));
        // The site asks again when its login was refused; the user cancels then.
        NetworkDialogAnswerer dialogs(QList<NetworkLogin>{{UserName, QStringLiteral("wrong")}});
        ASSERT_NO_FATAL_FAILURE(openNetworkRecording(server.url("/area")));
        EXPECT_EQ(dialogs.shown, c.asks ? 2 : 0);
        const qsizetype boxes = user.boxes().size();
        completeNetworkLogin({{mb::OK, QString::fromUtf8(c.refusal)}});
        EXPECT_EQ(user.boxes().size(), boxes + 2);
        frmWizard* wizard = openWizard();
        EXPECT_EQ(wizard->CurrentPage, wizardpage::NetworkDialog);
        EXPECT_NE(wizard->IEBrowser(), nullptr) << "the user can still log in";
        EXPECT_TRUE(storedSteps().isEmpty());
        QTest::mouseClick(wizard->cmdCancel, Qt::LeftButton);
        ASSERT_EQ(gSubForms[13], nullptr);
        closeAllWindows();
    }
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
