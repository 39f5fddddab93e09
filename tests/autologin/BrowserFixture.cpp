/*
 * The fixture gives two local servers the same login and answer pages, then lets tests act on a
 * page and read back what was submitted. A submitted form becomes a request for the answer page,
 * which logins() picks out and sentCredentials() splits into user name and password. The base
 * set-up runs first and its tear-down last, around the work done here.
 */
#include "BrowserFixture.h"

#include "platform/browser/BrowserProfile.h"
#include "widgets/FieldDrag.h"

#include <QMimeData>
#include <QUrlQuery>
#include <memory>

using namespace browsertesting;

namespace {

const QByteArray LoginPage = R"html(<html><head><title>Login</title></head><body>
<form name="login" id="lf" action="/welcome">
<input type="text" name="user" id="user">
<input type="password" name="pass" id="pass">
<input type="submit" name="go" id="go" value="Log in">
</form></body></html>)html";

const QByteArray WelcomePage = "<html><head><title>Welcome</title></head><body>Welcome</body></html>";

} // namespace

void AutoLoginBrowserTest::SetUp() {
    AutoLoginTest::SetUp();
    addPages(server);
    addPages(otherSite);
}

void AutoLoginBrowserTest::TearDown() {
    // The next test starts with a fresh profile, so its sites ask for their logins again.
    ForgetSiteLogins();
    AutoLoginTest::TearDown();
}

void AutoLoginBrowserTest::addPages(TestHttpServer& site) {
    site.addPage(QStringLiteral("/login"), LoginPage);
    site.addPage(QStringLiteral("/welcome"), WelcomePage);
}

QStringList AutoLoginBrowserTest::logins(const TestHttpServer& site) {
    QStringList sent;
    for (const QString& request : site.requests()) {
        // The form names no method, so the browser sends it with GET and the fields follow the
        // path, as in "/welcome?user=...&pass=...". An exact comparison would miss those requests.
        if (request.startsWith(QLatin1String("/welcome")))
            sent.append(request);
    }
    return sent;
}

void AutoLoginBrowserTest::dropField(BrowserWindow* window, const QString& elementId, const QString& text,
                                     int fieldIndex) {
    const std::unique_ptr<QMimeData> data(NewFieldDragData(text, fieldIndex));
    dropOn(window, elementId, data.get());
}

void AutoLoginBrowserTest::clickOn(BrowserWindow* window, const QString& elementId) {
    // The namespace is needed: the bare name would find this member and call itself without end.
    browsertesting::clickOn(window, elementId);
}

QString AutoLoginBrowserTest::valueOf(BrowserWindow* window, const QString& elementId) {
    return runAsPage(window, "document.getElementById('" + elementId + "').value").toString();
}

const QString BankLoginTest::UserName = QStringLiteral("al@127.0.0.2:81/#");
const QString BankLoginTest::Password = QStringLiteral("p:w@x/y?z#");

void BankLoginTest::SetUp() {
    AutoLoginBrowserTest::SetUp();
    addLoginService(QStringLiteral("Bank"), server.url("/login"), UserName, Password);
}

std::pair<QString, QString> BankLoginTest::sentCredentials(const QString& request) {
    // Full decoding turns "%40" back into "@", so the result compares directly with UserName and
    // Password. A plus sign would stay a plus sign, but neither constant has one or a space.
    const QUrlQuery query(QUrl(request).query());
    return {query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("pass"), QUrl::FullyDecoded)};
}
