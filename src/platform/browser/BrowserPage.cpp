#include "platform/browser/BrowserPage.h"

#include "platform/browser/BrowserAddress.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserWindow.h"

BrowserPage::BrowserPage(BrowserWindow* window) : QWebEnginePage(browserProfile(), window) {}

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
