#include "platform/browser/BrowserWindow.h"

#include "base/SecretText.h"
#include "platform/browser/AnswerLater.h"
#include "platform/browser/BrowserAddress.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/BrowserWindowLock.h"
#include "platform/browser/PageBridge.h"
#include "platform/browser/PageScripts.h"
#include "platform/browser/PageSnapshotCache.h"
#include "platform/browser/ShellWindows.h"
#include "platform/desktop/MsgBox.h"
#include "widgets/ScreenFit.h"

#include <QAuthenticator>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <memory>
#include <optional>

namespace {

const QUrl HomePage(QStringLiteral("about:blank"));

// Far beyond what reading or filling a page takes.
int answerLimitMs = 20000;
// Far beyond what leaving a page for an empty one takes, even on a busy machine, and well within the time a
// user waits for a login page.
constexpr int LeavePageLimitMs = 5000;

QToolButton* toolButton(const QString& text, const QString& tip) {
    auto* button = new QToolButton;
    button->setText(text);
    button->setToolTip(tip);
    return button;
}

} // namespace

BrowserWindow::BrowserWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tarvik Browser"));
    cmdBack = toolButton(QStringLiteral("<"), QStringLiteral("Back"));
    cmdForward = toolButton(QStringLiteral(">"), QStringLiteral("Forward"));
    cmdReloadStop = toolButton(QStringLiteral("Reload"), QStringLiteral("Reload the page"));
    cmdHome = toolButton(QStringLiteral("Home"), QStringLiteral("Home page"));
    txtAddress = new QLineEdit;
    webView = new QWebEngineView;
    m_page = new BrowserPage(this);
    webView->setPage(m_page);
    m_networkLogin = new NetworkLoginAnswer(m_page);

    m_bridge = new PageBridge(this);
    m_snapshots = std::make_shared<PageSnapshotCache>();
    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("tarvikBridge"), m_bridge);
    m_page->setWebChannel(channel, PageScripts::World);

    auto* bar = new QHBoxLayout;
    for (QToolButton* button : {cmdBack, cmdForward, cmdReloadStop, cmdHome})
        bar->addWidget(button);
    bar->addWidget(txtAddress, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(webView, 1);
    resize(1000, 720);
    FitToScreen(*this);
    showLoading(false);

    connect(cmdBack, &QToolButton::clicked, webView, &QWebEngineView::back);
    connect(cmdForward, &QToolButton::clicked, webView, &QWebEngineView::forward);
    connect(cmdReloadStop, &QToolButton::clicked, this, [this] {
        if (m_loading)
            Stop();
        else
            webView->reload();
    });
    connect(cmdHome, &QToolButton::clicked, this, &BrowserWindow::GoHome);
    for (QToolButton* button : {cmdBack, cmdForward, cmdReloadStop})
        connect(button, &QToolButton::clicked, this, &BrowserWindow::newPageAsked);
    connect(txtAddress, &QLineEdit::returnPressed, this, [this] {
        if (!Navigate(txtAddress->text()))
            txtAddress->setText(LocationURL());
    });

    connect(m_page, &BrowserPage::navigationStarting, this, [this](const QUrl& url, bool topDocument) {
        emit BeforeNavigate2(url.toString(QUrl::FullyEncoded), topDocument);
    });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        m_readyState = READYSTATE_LOADING;
        showLoading(true);
        newPageAsked();
    });
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        // A site's answer with an error status is a page of the site, not a failed navigation.
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain)
            emit NavigateError(info.url().toString(QUrl::FullyEncoded));
        runHeldScripts();
        m_readyState = READYSTATE_COMPLETE;
        m_hasDocument = true;
        showLoading(false);
        emit DocumentComplete(LocationURL(), 0);
    });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this] { txtAddress->setText(LocationURL()); });
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString& title) { setWindowTitle(title); });
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    connect(m_page, &QWebEnginePage::authenticationRequired, this, &BrowserWindow::answerNetworkLogin);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &BrowserWindow::pageProcessEnded);
    connect(m_bridge, &PageBridge::frameLoaded, this,
            [this](int frame, const QString& address) { emit DocumentComplete(address, frame); });
    connect(m_bridge, &PageBridge::pageEvent, this, &BrowserWindow::UserHasActioned);

    ShellWindows::add(this);
}

BrowserWindow::~BrowserWindow() {
    leave();
    // The page goes first, while this window is whole: answers it still delivers find nothing pending.
    delete webView;
    delete m_page;
}

bool BrowserWindow::Navigate(const QString& address) {
    const QUrl url = browsableAddress(address);
    if (url.isEmpty())
        return false;
    ShellWindows::used(this);
    m_networkLogin->navigationAsked();
    webView->load(url);
    newPageAsked();
    return true;
}

void BrowserWindow::leavePage(std::function<void()> then) {
    auto pending = std::make_shared<std::function<void()>>(std::move(then));
    auto* leaving = new QObject(this);
    const auto end = [pending, leaving] {
        if (const std::function<void()> call = std::exchange(*pending, nullptr)) {
            leaving->deleteLater();
            // Called back from the event loop, never from inside the page's own signal.
            answerLater(call);
        }
    };
    connect(m_page, &QWebEnginePage::loadingChanged, leaving, [end](const QWebEngineLoadingInfo& info) {
        if (info.url() == HomePage && info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            end();
    });
    QTimer::singleShot(LeavePageLimitMs, leaving, end);
    cancelBoxes(this);
    m_page->triggerAction(QWebEnginePage::Stop);
    GoHome();
}

void BrowserWindow::GoHome() {
    webView->load(HomePage);
    newPageAsked();
}

void BrowserWindow::Stop() {
    webView->stop();
}

QString BrowserWindow::LocationURL() const {
    return m_page->url().toString(QUrl::FullyEncoded);
}

QString BrowserWindow::domain() const {
    return m_page->url().host();
}

void BrowserWindow::readPage(SnapshotCallback done) {
    runScript(PageScripts::snapshot(m_snapshots->known()),
              [window = QPointer<BrowserWindow>(this), snapshots = m_snapshots,
               done = std::move(done)](PageReadStatus status, const QVariant& result) mutable {
                  if (status == PageReadStatus::Ok && result.typeId() != QMetaType::QString)
                      status = PageReadStatus::Failed;
                  if (status != PageReadStatus::Ok) {
                      done(status, PageSnapshot());
                      return;
                  }
                  if (const std::optional<PageSnapshot> snapshot = snapshots->read(result.toString().toUtf8())) {
                      done(status, *snapshot);
                      return;
                  }
                  // The answer built on a description dropped meanwhile: the page is read whole.
                  snapshots->clear();
                  if (window)
                      window->readPage(std::move(done));
                  else
                      done(PageReadStatus::WindowClosed, PageSnapshot());
              });
}

void BrowserWindow::applyActions(const QList<PageAction>& actions, const QUrl& site, ActionsCallback done) {
    const qsizetype count = actions.size();
    runScript(
        PageScripts::actions(actions, site),
        [count, done = std::move(done)](PageReadStatus status, const QVariant& result) {
            if (status == PageReadStatus::Ok && result.typeId() != QMetaType::QString)
                status = PageReadStatus::Failed;
            done(status, actionResultsFromJson(result.toString().toUtf8(), count));
        },
        true);
}

void BrowserWindow::setWatching(bool on) {
    m_bridge->setWatching(on);
    m_page->runJavaScript(PageScripts::setWatching(on), PageScripts::World);
}

bool BrowserWindow::watching() const {
    return m_bridge->watching();
}

void BrowserWindow::armNetworkLogin(const QUrl& site, const NetworkLogin& login) {
    m_networkLogin->arm(site, login);
    // The page shown is left for the one the program opens: what it still loads, and a box it opened (a request
    // the user has not answered yet, an alert, confirm or prompt), must not hold that navigation back or stay in
    // front of it.
    cancelBoxes(this);
    m_page->triggerAction(QWebEnginePage::Stop);
}

void BrowserWindow::disarmNetworkLogin() {
    m_networkLogin->disarm();
}

void BrowserWindow::closeEvent(QCloseEvent* event) {
    leave();
    event->accept();
    // A page's box still running its loop uses this window and its page: they go once it has returned.
    if (testAttribute(Qt::WA_DeleteOnClose) && deleteAfterBoxes(this))
        setAttribute(Qt::WA_DeleteOnClose, false);
}

void BrowserWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShellWindows::used(this);
    QWidget::changeEvent(event);
}

void BrowserWindow::runScript(const QString& script, ScriptAnswer answer, bool writes) {
    // A page without a process never answers, nor does any page while a confirm or prompt waits: the request
    // fails at once rather than when its time is up.
    std::optional<PageReadStatus> failed;
    if (m_closed)
        failed = PageReadStatus::WindowClosed;
    else if (m_pageState == PageState::Ended)
        failed = PageReadStatus::PageEnded;
    else if (BrowserPage::holdingEveryPage() || (writes && m_page->showsBox()))
        failed = PageReadStatus::BoxOpen;
    if (failed) {
        answerLater([status = *failed, answer = std::move(answer)] { answer(status, QVariant()); });
        return;
    }
    const quint64 request = ++m_nextRequest;
    m_pending.insert(request, std::move(answer));
    QTimer::singleShot(answerLimitMs, this, [this, request] { answerTimedOut(request); });
    // A page loading again after its process ended is asked once it is there.
    if (m_pageState == PageState::Restarting)
        m_held.append({request, script});
    else
        sendScript(request, script);
}

int BrowserWindow::answerLimit() {
    return answerLimitMs;
}

void BrowserWindow::setAnswerLimit(int milliseconds) {
    answerLimitMs = milliseconds;
}

void BrowserWindow::answerTimedOut(quint64 request) {
    m_held.removeIf([request](const std::pair<quint64, QString>& held) { return held.first == request; });
    if (ScriptAnswer answer = m_pending.take(request))
        answer(PageReadStatus::Failed, QVariant());
}

void BrowserWindow::newPageAsked() {
    if (m_pageState == PageState::Ended)
        m_pageState = PageState::Restarting;
}

void BrowserWindow::runHeldScripts() {
    if (m_pageState != PageState::Restarting)
        return;
    // A load stopped before the new page came leaves the page without a process still.
    if (m_page->renderProcessPid() == 0) {
        m_pageState = PageState::Ended;
        m_held.clear();
        answerPending(PageReadStatus::PageEnded);
        return;
    }
    m_pageState = PageState::Live;
    for (const auto& [request, script] : std::exchange(m_held, {}))
        sendScript(request, script);
}

void BrowserWindow::sendScript(quint64 request, const QString& script) {
    m_page->runJavaScript(script, PageScripts::World,
                          [window = QPointer<BrowserWindow>(this), request](const QVariant& result) {
                              if (window)
                                  window->scriptAnswered(request, result);
                          });
}

void BrowserWindow::scriptAnswered(quint64 request, const QVariant& result) {
    ScriptAnswer answer = m_pending.take(request);
    if (answer)
        answer(PageReadStatus::Ok, result);
}

// Leaves the window list, answers what is still pending and tells the window's users, once.
void BrowserWindow::leave() {
    if (m_closed)
        return;
    m_closed = true;
    m_bridge->setWatching(false);
    disarmNetworkLogin();
    ShellWindows::remove(this);
    answerPending(PageReadStatus::WindowClosed);
    emit OnQuit();
}

void BrowserWindow::answerPending(PageReadStatus status) {
    for (ScriptAnswer& answer : m_pending)
        answerLater([status, answer = std::move(answer)] { answer(status, QVariant()); });
    m_pending.clear();
}

void BrowserWindow::pageProcessEnded() {
    if (m_closed)
        return;
    m_pageState = PageState::Ended;
    m_held.clear();
    // A new process knows none of the descriptions the old one made.
    m_snapshots->clear();
    m_readyState = READYSTATE_COMPLETE;
    showLoading(false);
    answerPending(PageReadStatus::PageEnded);
    answerLater([window = QPointer<BrowserWindow>(this), address = LocationURL()] {
        if (window && !window->isClosed())
            MsgBox(QStringLiteral("The page %1 stopped working and was closed. What the program was reading from it "
                                  "or filling into it was not done. Reload the page or open another one to go on.")
                       .arg(address),
                   mb::Exclamation);
    });
}

void BrowserWindow::answerNetworkLogin(const QUrl& site, QAuthenticator* authenticator) {
    // A request that was on its way when the session was locked is refused: nobody answers it for the owner.
    if (!m_page->mayAskTheUser()) {
        *authenticator = QAuthenticator();
        return;
    }
    std::optional<NetworkLogin> login = m_networkLogin->take(site);
    if (!login && !m_networkLogin->refuses(site)) {
        login = NetworkLoginDialog::ask(this, site, authenticator->realm());
        if (login)
            emit NetworkLoginGiven(site, *login);
    }
    if (!login) {
        *authenticator = QAuthenticator();
        return;
    }
    authenticator->setUser(login->user);
    authenticator->setPassword(login->password);
    WipeText(login->password);
}

void BrowserWindow::showLoading(bool loading) {
    m_loading = loading;
    cmdReloadStop->setText(loading ? QStringLiteral("Stop") : QStringLiteral("Reload"));
    cmdReloadStop->setToolTip(loading ? QStringLiteral("Stop loading") : QStringLiteral("Reload the page"));
    cmdBack->setEnabled(m_page->history()->canGoBack());
    cmdForward->setEnabled(m_page->history()->canGoForward());
}
