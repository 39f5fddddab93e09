#pragma once

#include "AutoLoginFixture.h"
#include "platform/browser/BrowserTesting.h"

#include <QString>
#include <QStringList>
#include <utility>

class frmWizard;

// The auto-login windows with real browser windows against the test's own web server. The server has a
// login page at /login (form "login": boxes user and pass, button go, sent to /welcome) and its answer
// page; a second server is another site with the same pages. Each test has a fresh browser profile.
class AutoLoginBrowserTest : public AutoLoginTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void addPages(TestHttpServer& site);
    // The requests for the answer page a server received.
    static QStringList logins(const TestHttpServer& site);

    // The user's drop of a password-screen field's text onto an element of the page, as a real drag brings it.
    static void dropField(BrowserWindow* window, const QString& elementId, const QString& text, int fieldIndex);
    // The user's mouse click on an element of the top document.
    static void clickOn(BrowserWindow* window, const QString& elementId);
    // The value of an element of the top document.
    static QString valueOf(BrowserWindow* window, const QString& elementId);

    TestHttpServer server;
    TestHttpServer otherSite;
};

// A service "Bank" whose address is the server's login page, with a user name and password made of
// characters that would change the site if they were put into an address.
class BankLoginTest : public AutoLoginBrowserTest {
protected:
    static const QString UserName;
    static const QString Password;

    void SetUp() override;

    // The user name and password the site received in one request of its answer page.
    static std::pair<QString, QString> sentCredentials(const QString& request);
};
