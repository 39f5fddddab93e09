#include "platform/browser/BrowserPage.h"

#include "platform/browser/BrowserAddress.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserWindow.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// The page's alerts that wait behind the one shown: a page that alerts without end loses the rest rather than
// piling up boxes.
constexpr qsizetype MaxAlertsWaiting = 10;

// The pages whose confirm or prompt runs its loop, the innermost last.
QList<BrowserPage*> holdingPages;

QString boxTitle(const QString& kind, const QUrl& origin) {
    return QStringLiteral("%1 - %2").arg(kind, origin.toString(QUrl::RemoveUserInfo));
}

} // namespace

BrowserPage::BrowserPage(BrowserWindow* window) : QWebEnginePage(browserProfile(), window), m_window(window) {}

bool BrowserPage::mayAskTheUser() const {
    return isCurrentBrowserProfile(profile());
}

// Runs the box over its window alone: the program's other windows and its tray stay usable meanwhile. The box is
// a child of the window, so that closing or locking the window finds it and ends it first.
int BrowserPage::askOverWindow(QDialog& box) {
    box.setWindowModality(Qt::WindowModal);
    ++m_waitingBoxes;
    holdingPages.append(this);
    const int answer = box.exec();
    holdingPages.removeOne(this);
    --m_waitingBoxes;
    return answer;
}

bool BrowserPage::showsBox() const {
    return m_waitingBoxes > 0 || (m_alert && m_alert->isVisible());
}

BrowserPage* BrowserPage::holdingEveryPage() {
    return holdingPages.isEmpty() ? nullptr : holdingPages.last();
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!isBrowsableAddress(url))
        return false;
    emit navigationStarting(url, isMainFrame, type);
    return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
    // A page of a locked or forgotten session opens nothing; a new window would open in another profile.
    if (!isCurrentBrowserProfile(profile()))
        return nullptr;
    auto* window = new BrowserWindow;
    window->show();
    return window->page();
}

// The pages' messages are the sites' business, not the program's.
void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) {}

void BrowserPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    if (!mayAskTheUser())
        return;
    if (m_alert) {
        if (m_alertsWaiting.size() < MaxAlertsWaiting)
            m_alertsWaiting.append({securityOrigin, msg});
        return;
    }
    showAlert(securityOrigin, msg);
}

// Shown over its window alone without a loop of its own, so that the engine goes on serving the other pages.
void BrowserPage::showAlert(const QUrl& securityOrigin, const QString& msg) {
    auto* box = new QMessageBox(QMessageBox::Information, boxTitle(QStringLiteral("JavaScript Alert"), securityOrigin),
                                msg, QMessageBox::Ok, m_window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // A box ended by a close or a lock has no button clicked.
    connect(box, &QDialog::finished, this, [this, box] { alertEnded(box->clickedButton() != nullptr); });
    m_alert = box;
    box->open();
}

void BrowserPage::alertEnded(bool answered) {
    m_alert = nullptr;
    if (!answered || m_window->isClosed() || !mayAskTheUser() || m_alertsWaiting.isEmpty()) {
        m_alertsWaiting.clear();
        return;
    }
    const auto [origin, msg] = m_alertsWaiting.takeFirst();
    showAlert(origin, msg);
}

bool BrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    if (!mayAskTheUser())
        return false;
    QMessageBox box(QMessageBox::Question, boxTitle(QStringLiteral("JavaScript Confirm"), securityOrigin), msg,
                    QMessageBox::Ok | QMessageBox::Cancel, m_window);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    askOverWindow(box);
    // A box ended by a close or a lock has no button clicked: the page gets no.
    return box.clickedButton() == box.button(QMessageBox::Ok);
}

bool BrowserPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                   QString* result) {
    if (!mayAskTheUser())
        return false;
    QInputDialog box(m_window);
    box.setWindowTitle(boxTitle(QStringLiteral("JavaScript Prompt"), securityOrigin));
    box.setLabelText(msg);
    box.setTextValue(defaultValue);
    if (askOverWindow(box) != QDialog::Accepted)
        return false;
    *result = box.textValue();
    return true;
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                     const QStringList& acceptedMimeTypes) {
    if (!mayAskTheUser())
        return {};
    return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
}
