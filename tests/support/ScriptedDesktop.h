#pragma once

#include "platform/desktop/Desktop.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

class QEventLoop;

// A desktop whose user answers from a script. Every box and dialog is recorded; a box or dialog that
// no scripted answer was queued for fails the running test (a box is answered with Cancel/OK/No, a
// dialog as cancelled). A program end is recorded instead of ending the test program. Scripted desktops
// nest: the one made last answers until it is destroyed. Tray, menus,
// clipboard, browser and window-state calls are recorded and answered from the settings below.
class ScriptedDesktop : public DesktopBackend {
public:
    struct Box {
        QString prompt;
        int style = 0;
        QString title;
    };
    struct WindowCall {
        QPointer<QWidget> window;
        bool on = false;
    };

    // Whether the desktop has a tray for addTrayIcon.
    bool trayAvailable = true;
    // What anotherInstanceRunning answers.
    bool otherInstance = false;
    // What webBrowserProgram answers ("" for a desktop without a web browser).
    QString webBrowser = QStringLiteral("/usr/bin/xdg-open");
    // What openUrl answers.
    bool openUrlSucceeds = true;

    ScriptedDesktop();
    ~ScriptedDesktop() override;

    // Queues the answer to the next box; when expectedText is given the box's prompt must contain it.
    void answerNextBox(int answer, const QString& expectedText = QString());
    // Makes the next box run an event loop, as a real box does, and run during from inside it, as what the user
    // does elsewhere while the box is up; then the box takes the next queued answer, unless the program ended it
    // first (it then answers as a closed box, and no queued answer is used).
    void runLoopInNextBox(std::function<void()> during);
    // How many boxes run their loops now, and how many the program ended while they ran.
    int runningBoxLoops() const { return static_cast<int>(m_runningLoops.size()); }
    int endedBoxes() const { return m_endedBoxes; }
    // Queues the path the next open-file dialog returns ("" for a cancelled dialog).
    void answerNextFileDialog(const QString& path);
    // Queues the path the next folder chooser returns ("" for a cancelled dialog).
    void answerNextFolderDialog(const QString& path);

    const QList<Box>& boxes() const { return m_boxes; }
    // The titles of the open-file dialogs and folder choosers shown, in order.
    const QStringList& fileDialogTitles() const { return m_fileDialogTitles; }
    const QStringList& folderDialogTitles() const { return m_folderDialogTitles; }
    // How many times the program asked to end at once.
    int programEndRequests() const { return m_programEnds; }
    // True when every queued answer was used.
    bool allAnswersUsed() const { return m_answers.empty() && m_files.empty() && m_folders.empty(); }

    // Queues the entry (by its text, "&" ignored) that the next pop-up menu chooses; a menu popped with
    // nothing queued is dismissed.
    void chooseNextMenuItem(const QString& text);
    // Sends a mouse message to the tray icon's callback; fails the test when there is no icon.
    void clickTray(int mouseMessage);

    // The tip of the tray icon present ("" when none) and how many times an icon was removed.
    const QString& trayTip() const { return m_trayTip; }
    int trayRemovals() const { return m_trayRemovals; }
    // The object names of the menus popped up, in order.
    const QStringList& poppedMenus() const { return m_poppedMenus; }
    // The addresses handed to the browser, one entry per call.
    const QStringList& openedUrls() const { return m_openedUrls; }
    // How many times the web browser program was looked up.
    int webBrowserLookups() const { return m_webBrowserLookups; }
    const QList<WindowCall>& topMostCalls() const { return m_topMostCalls; }
    const QList<WindowCall>& taskBarCalls() const { return m_taskBarCalls; }
    const QList<QPointer<QWidget>>& foregroundCalls() const { return m_foregroundCalls; }
    // The state the calls so far left a window in: not top-most and in the task bar unless set otherwise.
    bool isTopMost(const QWidget* window) const;
    bool isVisibleInTaskBar(const QWidget* window) const;

    int messageBox(const QString& prompt, int style, const QString& title) override;
    void endMessageBoxes() override;
    QString openFileName(const QString& title) override;
    QString browseForFolder(const QString& title) override;
    void endProgram() override { ++m_programEnds; }
    bool programEnded() const override { return m_programEnds > 0; }

    bool addTrayIcon(const QString& tip, std::function<void(int mouseMessage)> onMessage) override;
    void removeTrayIcon() override;
    bool trayIconPresent() const override { return static_cast<bool>(m_trayCallback); }
    // Work asked for during a tray click runs once clickTray's callback has returned.
    void afterTrayActivation(std::function<void()> work) override;
    void popUpMenu(QMenu& menu) override;
    void setClipboardText(const QString& text) override { m_clipboard = text; }
    QString clipboardText() const override { return m_clipboard; }
    bool openUrl(const QString& url) override;
    QString webBrowserProgram() override;
    bool anotherInstanceRunning() override { return otherInstance; }
    void setWindowTopMost(QWidget* window, bool onTop) override;
    void setVisibleInTaskBar(QWidget* window, bool visible) override;
    void setForegroundWindow(QWidget* window) override;
    // The window last brought to the foreground.
    QWidget* foregroundWindow() const override;
    QString tempDirectory() const override;

private:
    struct Answer {
        int answer;
        QString expectedText;
    };
    int answerFromScript(const QString& prompt, int style);

    std::deque<Answer> m_answers;
    std::function<void()> m_duringNextBox;
    struct RunningLoop {
        QEventLoop* loop;
        bool ended;
    };
    QList<RunningLoop*> m_runningLoops;
    int m_endedBoxes = 0;
    std::deque<QString> m_files;
    std::deque<QString> m_folders;
    QList<Box> m_boxes;
    QStringList m_fileDialogTitles;
    QStringList m_folderDialogTitles;
    int m_programEnds = 0;
    std::deque<QString> m_menuChoices;
    std::function<void(int)> m_trayCallback;
    QString m_trayTip;
    int m_trayRemovals = 0;
    int m_trayClicks = 0;
    std::vector<std::function<void()>> m_afterTrayClick;
    QStringList m_poppedMenus;
    QString m_clipboard;
    QStringList m_openedUrls;
    int m_webBrowserLookups = 0;
    QList<WindowCall> m_topMostCalls;
    QList<WindowCall> m_taskBarCalls;
    QList<QPointer<QWidget>> m_foregroundCalls;
    DesktopBackend* m_previous = nullptr;
};
