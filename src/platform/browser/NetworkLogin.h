#pragma once

#include <QDialog>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <optional>

class BrowserPage;
class QLabel;
class QLineEdit;
class QWebEngineLoadingInfo;

// A user name and password for a site that asks for them itself (HTTP authentication).
struct NetworkLogin {
    QString user;
    QString password;
};

// The program's dialog for a site's own password request: the stand-in of the desktop's network password
// dialog.
class NetworkLoginDialog : public QDialog {
    Q_OBJECT

public:
    NetworkLoginDialog(QWidget* parent, const QUrl& site, const QString& realm);

    // Names the site the request goes to.
    QLabel* lblPrompt;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;

    // Asks the user; nothing when the user cancels.
    static std::optional<NetworkLogin> ask(QWidget* parent, const QUrl& site, const QString& realm);
};

// The requests of one page for a user name and password, and the program's own answer to one of them. Armed
// for a site (scheme, host and port), the answer waits for the next navigation the program starts (a page
// loaded before it, such as the empty page that replaces the one shown, does not count), and then
// answers once a request of that site made by that navigation: its top document (its redirects included), or a
// frame or other request of the site that a document of the navigation's own site asks for (one of that site
// still shown when the navigation starts is not told apart). Until that navigation ends, the page's other
// requests of the site get nothing: those that documents of neither site make are blocked, and while the answer
// is unspent the site's other requests for a user name and password are declined without a dialog, so the
// document shown before (another site's, perhaps) can neither spend the answer, nor ride on the login it opened,
// nor hold the navigation back. The answer is dropped when the navigation ends or another takes its place.
class NetworkLoginAnswer : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    explicit NetworkLoginAnswer(BrowserPage* page);
    ~NetworkLoginAnswer() override;

    void arm(const QUrl& site, const NetworkLogin& login);
    void disarm();
    // The program asks its window for the navigation the armed answer waits for.
    void navigationAsked();
    // The answer to a request for a user name and password; nothing for any request but the armed one.
    std::optional<NetworkLogin> take(const QUrl& request);
    // A request the armed answer does not answer, of the site it is kept for: declined without asking the user.
    bool refuses(const QUrl& request) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    void navigationStarting(const QUrl& url, bool topDocument, QWebEnginePage::NavigationType type);
    void loadingChanged(const QWebEngineLoadingInfo& info);

    std::optional<NetworkLogin> m_login;
    QUrl m_site;
    // The program has asked for the armed navigation.
    bool m_asked = false;
    // The armed navigation has begun; where its top document is being fetched from now.
    bool m_navigating = false;
    QUrl m_navigation;
    // The other requests of the site that the navigation's documents made, which the answer may answer.
    QSet<QUrl> m_answerable;
};
