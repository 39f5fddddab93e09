#pragma once

#include <QWebEnginePage>

class BrowserWindow;

// The page of a browser window: it goes only to addresses a browser window may show, tells its window
// about every navigation it lets through, and opens the pages a site asks to open in new windows in new
// browser windows of the program.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit BrowserPage(BrowserWindow* window);

signals:
    void navigationStarting(const QUrl& url, bool topDocument, QWebEnginePage::NavigationType type);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
};
