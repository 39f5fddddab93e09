#pragma once

#include <QWebEnginePage>

class BrowserWindow;

// The page of a browser window: it goes only to addresses a browser window may show, tells its window
// about every navigation it lets through, and opens the pages a site asks to open in new windows in new
// browser windows of the program.
//
// A page's alert, confirm and prompt boxes block only its own window. A page of another profile (a locked
// owner's) shows no box at all: whoever sits at the machine is not the one to answer it.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit BrowserPage(BrowserWindow* window);

    // True while the user may be asked on the page's behalf: its profile is the one pages open in now.
    bool mayAskTheUser() const;

signals:
    void navigationStarting(const QUrl& url, bool topDocument, QWebEnginePage::NavigationType type);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    BrowserWindow* m_window;
};
