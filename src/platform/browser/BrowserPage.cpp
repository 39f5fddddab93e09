#include "platform/browser/BrowserPage.h"

#include "platform/browser/BrowserAddress.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserWindow.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

QString boxTitle(const QString& kind, const QUrl& origin) {
    return QStringLiteral("%1 - %2").arg(kind, origin.toString(QUrl::RemoveUserInfo));
}

// Runs the box over its window alone: the program's other windows and its tray stay usable meanwhile. The box is
// a child of the window, so that closing or locking the window finds it and ends it first.
int askOverWindow(QDialog& box) {
    box.setWindowModality(Qt::WindowModal);
    return box.exec();
}

} // namespace

BrowserPage::BrowserPage(BrowserWindow* window) : QWebEnginePage(browserProfile(), window), m_window(window) {}

bool BrowserPage::mayAskTheUser() const {
    return isCurrentBrowserProfile(profile());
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
    QMessageBox box(QMessageBox::Information, boxTitle(QStringLiteral("JavaScript Alert"), securityOrigin), msg,
                    QMessageBox::Ok, m_window);
    box.setTextFormat(Qt::PlainText);
    askOverWindow(box);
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
