/*
 * Asks the user for a site's login in a dialog, and keeps one login ready to answer a single
 * request of that site during one navigation. The answer goes through arm, navigationAsked, a
 * typed navigationStarting and take, in that order. interceptRequest shares the same state: it
 * notes which further requests the answer may serve and blocks those the site gets from other
 * origins. A finished load or a rival navigation ends the wait through disarm, which clears all of
 * that state at once.
 */
#include "platform/browser/NetworkLogin.h"

#include "base/SecretText.h"
#include "platform/browser/BrowserAddress.h"
#include "platform/browser/BrowserPage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWebEngineLoadingInfo>
#include <QWebEngineUrlRequestInfo>

namespace {

// A fragment is not part of what is requested from a server, so /a#top and /a count as one address
// here.
QUrl withoutFragment(const QUrl& address) {
    return address.adjusted(QUrl::RemoveFragment);
}

bool sameAddress(const QUrl& a, const QUrl& b) {
    return withoutFragment(a) == withoutFragment(b);
}

} // namespace

NetworkLoginDialog::NetworkLoginDialog(QWidget* parent, const QUrl& site, const QString& realm) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Network Password"));
    txtUserName = new QLineEdit;
    txtPassword = new QLineEdit;
    txtPassword->setEchoMode(QLineEdit::Password);
    // The site's texts are shown as plain text, never as markup.
    lblPrompt = new QLabel(QStringLiteral("The site %1 asks for a user name and password.").arg(siteText(site)));
    lblPrompt->setTextFormat(Qt::PlainText);
    auto* place = new QLabel(realm);
    place->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(lblPrompt);
    layout->addRow(QStringLiteral("Realm:"), place);
    layout->addRow(QStringLiteral("User name:"), txtUserName);
    layout->addRow(QStringLiteral("Password:"), txtPassword);
    layout->addRow(buttons);
}

std::optional<NetworkLogin> NetworkLoginDialog::ask(QWidget* parent, const QUrl& site, const QString& realm) {
    NetworkLoginDialog dialog(parent, site, realm);
    // Modal to its browser window only: while recording, the user copies the user name and password from
    // the password screen.
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Both texts are taken out before the field is cleared; clearing it leaves the login's own
    // string as it was.
    NetworkLogin login{dialog.txtUserName->text(), dialog.txtPassword->text()};
    dialog.txtPassword->clear();
    return login;
}

NetworkLoginAnswer::NetworkLoginAnswer(BrowserPage* page) : QWebEngineUrlRequestInterceptor(page) {
    page->setUrlRequestInterceptor(this);
    connect(page, &BrowserPage::navigationStarting, this, &NetworkLoginAnswer::navigationStarting);
    connect(page, &QWebEnginePage::loadingChanged, this, &NetworkLoginAnswer::loadingChanged);
}

NetworkLoginAnswer::~NetworkLoginAnswer() {
    disarm();
}

// Disarming first means that a navigation begun for an earlier login cannot spend this one.
void NetworkLoginAnswer::arm(const QUrl& site, const NetworkLogin& login) {
    disarm();
    m_site = site;
    m_login = login;
}

void NetworkLoginAnswer::disarm() {
    // The password is wiped while the optional still holds it, as reset alone would free the text
    // without overwriting it.
    if (m_login) {
        WipeText(m_login->password);
        m_login.reset();
    }
    // An empty site also switches interceptRequest and navigationStarting off.
    m_site.clear();
    m_asked = false;
    m_navigating = false;
    m_navigation.clear();
    m_answerable.clear();
}

void NetworkLoginAnswer::navigationAsked() {
    if (m_login && !m_navigating)
        m_asked = true;
}

std::optional<NetworkLogin> NetworkLoginAnswer::take(const QUrl& request) {
    if (!m_login || !m_navigating || !sameOrigin(request, m_site) ||
        !(sameAddress(request, m_navigation) || m_answerable.contains(withoutFragment(request))))
        return std::nullopt;
    std::optional<NetworkLogin> login;
    // The swap leaves m_login empty, so a second request gets nothing and refuses turns false,
    // while m_site and m_navigating keep interceptRequest at work until the navigation ends.
    login.swap(m_login);
    return login;
}

// While the login is unspent this is true for the answerable request as well, so take has to be
// tried first.
bool NetworkLoginAnswer::refuses(const QUrl& request) const {
    return m_login && sameOrigin(request, m_site);
}

// Runs on the program's thread, before each request of the page leaves.
void NetworkLoginAnswer::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (m_site.isEmpty() || info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
        !sameOrigin(info.requestUrl(), m_site))
        return;
    // The page the program opened shows the site in a frame or loads something of it.
    if (m_navigating && sameOrigin(info.initiator(), m_navigation)) {
        // Kept without the fragment, the form in which take looks it up.
        m_answerable.insert(withoutFragment(info.requestUrl()));
        return;
    }
    // The site's own document, once it is shown, fetches what it needs.
    if (!sameOrigin(info.initiator(), m_site))
        info.block(true);
}

void NetworkLoginAnswer::navigationStarting(const QUrl& url, bool topDocument, QWebEnginePage::NavigationType type) {
    if (!topDocument || m_site.isEmpty())
        return;
    if (!m_navigating) {
        // The program's own navigation; what the page shown starts meanwhile is not answered.
        if (m_asked && type == QWebEnginePage::NavigationTypeTyped) {
            m_navigating = true;
            m_navigation = url;
        }
    } else if (type == QWebEnginePage::NavigationTypeRedirect) {
        // After a redirect from /a to /b, take and loadingChanged compare with /b.
        m_navigation = url;
    } else {
        disarm();
    }
}

// The address check keeps the end of another load, such as that of the page shown before, from
// dropping the login; a failed or stopped load of the navigation drops it just as a finished one
// does.
void NetworkLoginAnswer::loadingChanged(const QWebEngineLoadingInfo& info) {
    if (m_navigating && info.status() != QWebEngineLoadingInfo::LoadStartedStatus &&
        sameAddress(info.url(), m_navigation))
        disarm();
}
