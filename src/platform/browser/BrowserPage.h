#pragma once

#include <QList>
#include <QPointer>
#include <QWebEnginePage>
#include <utility>

class BrowserWindow;
class QDialog;
class QMessageBox;

// The page of a browser window: it goes only to addresses a browser window may show, tells its window
// about every navigation it lets through, and opens the pages a site asks to open in new windows in new
// browser windows of the program.
//
// A page's alert, confirm and prompt boxes block only its own window. A page of another profile (a locked
// owner's) shows no box at all: whoever sits at the machine is not the one to answer it.
//
// The engine asks for a box in a call that must return the answer, and while a box runs its loop inside that
// call the engine does nothing for any page. An alert has no answer to give: it is shown without a loop, and
// the page's further alerts follow it one by one. A confirm or a prompt must wait in the call: until it is
// answered no page answers the program (holdingEveryPage).
class BrowserPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit BrowserPage(BrowserWindow* window);

    // True while the user may be asked on the page's behalf: its profile is the one pages open in now.
    bool mayAskTheUser() const;
    // True while one of the page's alert, confirm or prompt boxes waits for the user.
    bool showsBox() const;
    // The page whose confirm or prompt box waits for the user; null when there is none.
    static BrowserPage* holdingEveryPage();
    BrowserWindow* window() const { return m_window; }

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
    int askOverWindow(QDialog& box);
    void showAlert(const QUrl& securityOrigin, const QString& msg);
    // The alert shown has ended: the next one the page gave is shown when the user answered it, and none
    // when the program ended it (a close, a lock, a log-out).
    void alertEnded(bool answered);

    BrowserWindow* m_window;
    QPointer<QMessageBox> m_alert;
    QList<std::pair<QUrl, QString>> m_alertsWaiting;
    int m_waitingBoxes = 0; // confirm and prompt boxes in their loops
};
