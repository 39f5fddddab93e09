#pragma once

#include "platform/browser/BrowserPage.h"
#include "platform/browser/NetworkLogin.h"
#include "platform/browser/PageSnapshot.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class PageBridge;
class PageSnapshotCache;
class QAuthenticator;
class QLineEdit;
class QToolButton;
class QWebEngineView;

// How a request to a page ended.
enum class PageReadStatus {
    Ok,
    WindowClosed, // the window closed before the page answered, or was closed already
    Failed,       // the page gave no answer (no document, a page the program's scripts cannot run in, none in time)
    PageEnded,    // the page's process ended (a crash) before it answered; the window has told the user
    BoxOpen,      // a page's box waits for the user: a confirm or prompt of any page, during which no page answers,
                  // or, for a write, an alert of this page (windowWithBox names the window)
};

// A browser window of the program: a top-level window with the page, an address box, back, forward,
// reload/stop and home, captioned with the page's title. It is created hidden and enters the window list
// (ShellWindows); closing it, by the user or the program, takes it out of the list, raises OnQuit and
// destroys it. Requests to its page are answered through callbacks, always later, never during the call.
class BrowserWindow : public QWidget {
    Q_OBJECT

public:
    // What ReadyState answers.
    static constexpr int READYSTATE_UNINITIALIZED = 0;
    static constexpr int READYSTATE_LOADING = 1;
    static constexpr int READYSTATE_COMPLETE = 4;

    using SnapshotCallback = std::function<void(PageReadStatus, const PageSnapshot&)>;
    using ActionsCallback = std::function<void(PageReadStatus, const QList<PageActionResult>&)>;

    BrowserWindow();
    ~BrowserWindow() override;

    QToolButton* cmdBack;
    QToolButton* cmdForward;
    QToolButton* cmdReloadStop;
    QToolButton* cmdHome;
    QLineEdit* txtAddress;
    QWebEngineView* webView;

    BrowserPage* page() const { return m_page; }

    bool Visible() const { return isVisible(); }
    // Goes to a web address (http or https; one without a scheme is taken as http) or about:blank; false,
    // and nothing happens, for any other address.
    bool Navigate(const QString& address);
    void GoHome();
    // Leaves the page shown for an empty one before the program opens a page of its own: the page's boxes end,
    // what it loads stops and its document goes, with its scripts and frames, so that nothing of it holds the
    // next navigation back. then runs later, once the empty page is shown, or after a few seconds when the page
    // would not go.
    void leavePage(std::function<void()> then);
    void Stop();
    int ReadyState() const { return m_readyState; }
    // The address of the document shown, "" before the first one.
    QString LocationURL() const;
    // The site of the document shown: its host name, "" for a blank page.
    QString domain() const;
    // True once a document has been shown.
    bool hasDocument() const { return m_hasDocument; }
    bool isClosed() const { return m_closed; }
    // True while the page has no process: it ended, and no page has been asked for since.
    bool pageEnded() const { return m_pageState == PageState::Ended; }

    // How long a request waits for the page's answer before it fails (PageReadStatus::Failed): a page that
    // runs a script without end answers nothing. Tests shorten it.
    static int answerLimit();
    static void setAnswerLimit(int milliseconds);

    // The snapshot of the page as it is now.
    void readPage(SnapshotCallback done);
    // Applies the actions to the page in order; the results follow the actions. The values belong to the
    // site of the address given (scheme, host and port): the page refuses to write into a document of any
    // other, whatever it has become since it was read.
    void applyActions(const QList<PageAction>& actions, const QUrl& site, ActionsCallback done);

    // While watched, the user's clicks, drop-down changes, drops and unloads are reported by UserHasActioned,
    // and a text box that receives a drop is emptied first so that it holds only the dropped text.
    void setWatching(bool on);
    bool watching() const;

    // The answer to a request for a user name and password of the site of the address given (scheme, host
    // and port) in the next navigation Navigate starts, once: for its top document, or for a request of the
    // site that its own documents make (NetworkLoginAnswer). Until that navigation ends, the site's other
    // requests are declined; those of other sites are asked of the user in the network password dialog. Every
    // box still open over the page shown (a password dialog, an alert, confirm or prompt) is closed.
    void armNetworkLogin(const QUrl& site, const NetworkLogin& login);
    void disarmNetworkLogin();

signals:
    // A navigation of the top document (topDocument true) or of a frame is about to start.
    void BeforeNavigate2(const QString& url, bool topDocument);
    // The navigation of the top document to the address failed (no answer from the site, a refused
    // connection, ...): the window shows an error page.
    void NavigateError(const QString& url);
    // A document has loaded: frame 0 is the top document, frame n the top window's frame n - 1.
    void DocumentComplete(const QString& url, int frame);
    // The window is closing, by the user or the program.
    void OnQuit();
    void UserHasActioned(const PageEvent& event);
    // The user answered a request for a user name and password, of the address given (the top document, a
    // frame or anything a document loads), in the network password dialog with the login given; raised before
    // the login is sent, which is wiped then. Listeners connect directly, so that no copy of the password waits in
    // an event queue, and keep none.
    void NetworkLoginGiven(const QUrl& address, const NetworkLogin& login);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using ScriptAnswer = std::function<void(PageReadStatus, const QVariant&)>;

    // Whether the page has a process to answer requests.
    enum class PageState {
        Live,
        Ended,      // its process ended: requests fail at once
        Restarting, // loading again after that: requests wait for the page loaded
    };

    // A request that writes into the page is not sent while the page's own box waits for the user.
    void runScript(const QString& script, ScriptAnswer answer, bool writes = false);
    void sendScript(quint64 request, const QString& script);
    // A new page is on its way: a page whose process ended gets a new one, and requests wait for it.
    void newPageAsked();
    // The page loaded after its process ended is there: the requests that waited for it are sent.
    void runHeldScripts();
    void scriptAnswered(quint64 request, const QVariant& result);
    // The request's time is up: it fails, and a held one is not sent.
    void answerTimedOut(quint64 request);
    void leave();
    void answerPending(PageReadStatus status);
    // The page's process ended: what it was asked is answered, the user is told, and the window can load
    // a page again.
    void pageProcessEnded();
    void answerNetworkLogin(const QUrl& site, QAuthenticator* authenticator);
    void showLoading(bool loading);

    BrowserPage* m_page;
    PageBridge* m_bridge;
    std::shared_ptr<PageSnapshotCache> m_snapshots;
    QHash<quint64, ScriptAnswer> m_pending;
    PageState m_pageState = PageState::Live;
    QList<std::pair<quint64, QString>> m_held; // requests and their scripts waiting for a new page
    quint64 m_nextRequest = 0;
    int m_readyState = READYSTATE_UNINITIALIZED;
    bool m_hasDocument = false;
    bool m_loading = false;
    bool m_closed = false;
    NetworkLoginAnswer* m_networkLogin;
};
