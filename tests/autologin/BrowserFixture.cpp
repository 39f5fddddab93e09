#include "BrowserFixture.h"

#include "platform/browser/BrowserProfile.h"
#include "widgets/FieldDrag.h"

#include <QDropEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QUrlQuery>
#include <QWebEngineView>

using namespace browsertesting;

namespace {

const QByteArray LoginPage = R"html(<html><head><title>Login</title></head><body>
<form name="login" id="lf" action="/welcome">
<input type="text" name="user" id="user">
<input type="password" name="pass" id="pass">
<input type="submit" name="go" id="go" value="Log in">
</form></body></html>)html";

const QByteArray WelcomePage = "<html><head><title>Welcome</title></head><body>Welcome</body></html>";

QPoint centreOf(BrowserWindow* window, const QString& elementId) {
    const QJsonObject box = QJsonDocument::fromJson(runAsPage(window, "JSON.stringify(document.getElementById('" +
                                                                          elementId + "').getBoundingClientRect())")
                                                        .toString()
                                                        .toUtf8())
                                .object();
    return QPoint(int(box.value("x").toDouble() + box.value("width").toDouble() / 2),
                  int(box.value("y").toDouble() + box.value("height").toDouble() / 2));
}

} // namespace

void AutoLoginBrowserTest::SetUpTestSuite() {
    // The browser profile lives in one program folder for the whole test program.
    useBrowserProgramFolder();
    browserProfile();
}

void AutoLoginBrowserTest::SetUp() {
    AutoLoginTest::SetUp();
    addPages(server);
    addPages(otherSite);
}

void AutoLoginBrowserTest::TearDown() {
    closeAllWindows();
    AutoLoginTest::TearDown();
}

void AutoLoginBrowserTest::addPages(TestHttpServer& site) {
    site.addPage(QStringLiteral("/login"), LoginPage);
    site.addPage(QStringLiteral("/welcome"), WelcomePage);
}

QStringList AutoLoginBrowserTest::logins(const TestHttpServer& site) {
    QStringList sent;
    for (const QString& request : site.requests()) {
        if (request.startsWith(QLatin1String("/welcome")))
            sent.append(request);
    }
    return sent;
}

void AutoLoginBrowserTest::dropField(BrowserWindow* window, const QString& elementId, const QString& text,
                                     int fieldIndex) {
    const QPoint at = centreOf(window, elementId);
    QMimeData* data = NewFieldDragData(text, fieldIndex);
    QWidget* view = window->webView;
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    delete data;
}

void AutoLoginBrowserTest::clickOn(BrowserWindow* window, const QString& elementId) {
    QTest::mouseClick(window->webView->focusProxy(), Qt::LeftButton, {}, centreOf(window, elementId));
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
    const QUrlQuery query(QUrl(request).query());
    return {query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("pass"), QUrl::FullyDecoded)};
}
