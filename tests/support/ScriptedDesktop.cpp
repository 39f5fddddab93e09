/*
 * Stands in for the real desktop while tests run: the constructor installs the object as the
 * backend, and calls from the program are then logged and answered from queues or preset values.
 * Tests fill the queues beforehand, and message boxes, file dialogs, folder choosers and menus
 * each take from the front of their own queue. Leftover entries are reported when the object is
 * destroyed. Message boxes and tray clicks can nest, which the list of running loops and the click
 * counter keep track of.
 */
#include "support/ScriptedDesktop.h"

#include "platform/desktop/MsgBox.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

namespace {

// An empty queue adds a non-fatal failure and gives a null string, which reads as a cancelled
// dialog, so the program under test carries on.
QString nextDialogAnswer(std::deque<QString>& queue, const char* dialog, const QString& title) {
    if (queue.empty()) {
        ADD_FAILURE() << "unexpected " << dialog << ": " << title.toStdString();
        return QString();
    }
    const QString next = queue.front();
    queue.pop_front();
    return next;
}

// The state the last call for window left it in, or fallback when there was none.
bool lastState(const QList<ScriptedDesktop::WindowCall>& calls, const QWidget* window, bool fallback) {
    // Searched newest first, as calls are appended: after (A, on), (B, on), (A, off) the state of
    // A is off.
    for (auto call = calls.crbegin(); call != calls.crend(); ++call)
        if (call->window == window)
            return call->on;
    return fallback;
}

} // namespace

ScriptedDesktop::ScriptedDesktop() : m_previous(setDesktopBackend(this)) {}

ScriptedDesktop::~ScriptedDesktop() {
    // Puts back the backend found at construction, so nested scripted desktops must be destroyed
    // in reverse order of creation.
    setDesktopBackend(m_previous);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted answer(s) were never asked for";
    EXPECT_TRUE(m_files.empty()) << m_files.size() << " scripted file choice(s) were never asked for";
    EXPECT_TRUE(m_folders.empty()) << m_folders.size() << " scripted folder choice(s) were never asked for";
    EXPECT_TRUE(m_menuChoices.empty()) << m_menuChoices.size() << " scripted menu choice(s) were never made";
}

void ScriptedDesktop::answerNextBox(int answer, const QString& expectedText) {
    m_answers.push_back({answer, expectedText});
}

void ScriptedDesktop::answerNextFileDialog(const QString& path) {
    m_files.push_back(path);
}

void ScriptedDesktop::answerNextFolderDialog(const QString& path) {
    m_folders.push_back(path);
}

void ScriptedDesktop::runLoopInNextBox(std::function<void()> during) {
    m_duringNextBox = std::move(during);
}

int ScriptedDesktop::messageBox(const QString& prompt, int style, const QString& title) {
    m_boxes.append({prompt, style, title});
    // Taken out before the loop starts, so a box opened from inside during does not run it again.
    const std::function<void()> during = std::exchange(m_duringNextBox, nullptr);
    if (!during)
        return answerFromScript(prompt, style);
    QEventLoop loop;
    // Lives on this stack frame while the list points to it, so it must leave the list before the
    // function returns.
    RunningLoop running{&loop, false};
    m_runningLoops.append(&running);
    // Queued rather than called directly, so that during runs inside the loop.
    QTimer::singleShot(0, &loop, [&] {
        during();
        if (!running.ended)
            loop.quit();
    });
    loop.exec(QEventLoop::DialogExec);
    m_runningLoops.removeOne(&running);
    if (!running.ended)
        return answerFromScript(prompt, style);
    // No queued answer is taken here; one meant for this box stays for the next box or fails the
    // destructor's check.
    ++m_endedBoxes;
    return ClosedBoxAnswer(style);
}

// Flags every running loop, nested ones included. Each messageBox call removes its own entry after
// its exec returns, so the list does not change during this walk.
void ScriptedDesktop::endMessageBoxes() {
    for (RunningLoop* running : m_runningLoops) {
        running->ended = true;
        running->loop->quit();
    }
}

int ScriptedDesktop::answerFromScript(const QString& prompt, int style) {
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << prompt.toStdString();
        return ClosedBoxAnswer(style);
    }
    const Answer next = m_answers.front();
    m_answers.pop_front();
    // A prompt that lacks the text fails the test, but the answer is still used up and returned.
    if (!next.expectedText.isEmpty()) {
        EXPECT_TRUE(prompt.contains(next.expectedText))
            << "box \"" << prompt.toStdString() << "\" lacks \"" << next.expectedText.toStdString() << "\"";
    }
    return next.answer;
}

QString ScriptedDesktop::openFileName(const QString& title) {
    m_fileDialogTitles.append(title);
    return nextDialogAnswer(m_files, "open-file dialog", title);
}

QString ScriptedDesktop::browseForFolder(const QString& title) {
    m_folderDialogTitles.append(title);
    return nextDialogAnswer(m_folders, "folder chooser", title);
}

void ScriptedDesktop::chooseNextMenuItem(const QString& text) {
    m_menuChoices.push_back(text);
}

void ScriptedDesktop::clickTray(int mouseMessage) {
    if (!m_trayCallback) {
        ADD_FAILURE() << "tray click without a tray icon";
        return;
    }
    // The callback may remove the icon; keep it alive while it runs.
    const auto callback = m_trayCallback;
    ++m_trayClicks;
    callback(mouseMessage);
    // Only the outermost click runs the work: a click made inside the callback raises the count to
    // 2 and drops it back to 1.
    if (--m_trayClicks == 0) {
        // The list is emptied first, and with the count at 0 any work that calls
        // afterTrayActivation runs its request at once instead of growing the list being walked.
        for (std::function<void()>& work : std::exchange(m_afterTrayClick, {}))
            work();
    }
}

void ScriptedDesktop::afterTrayActivation(std::function<void()> work) {
    if (m_trayClicks == 0)
        work();
    else
        m_afterTrayClick.push_back(std::move(work));
}

bool ScriptedDesktop::isTopMost(const QWidget* window) const {
    return lastState(m_topMostCalls, window, false);
}

bool ScriptedDesktop::isVisibleInTaskBar(const QWidget* window) const {
    return lastState(m_taskBarCalls, window, true);
}

bool ScriptedDesktop::addTrayIcon(const QString& tip, std::function<void(int mouseMessage)> onMessage) {
    if (!trayAvailable || m_trayCallback)
        return false;
    m_trayCallback = std::move(onMessage);
    m_trayTip = tip;
    return true;
}

void ScriptedDesktop::removeTrayIcon() {
    if (!m_trayCallback)
        return;
    m_trayCallback = nullptr;
    m_trayTip.clear();
    ++m_trayRemovals;
}

void ScriptedDesktop::popUpMenu(QMenu& menu) {
    m_poppedMenus.append(menu.objectName());
    if (m_menuChoices.empty())
        return;
    const QString choice = m_menuChoices.front();
    m_menuChoices.pop_front();
    for (QAction* action : menu.actions()) {
        // The first match wins; an entry written E&xit matches the choice Exit.
        if (action->isSeparator() || QString(action->text()).remove(QLatin1Char('&')) != choice)
            continue;
        if (!action->isVisible() || !action->isEnabled()) {
            ADD_FAILURE() << "menu entry \"" << choice.toStdString() << "\" cannot be chosen";
            return;
        }
        action->trigger();
        return;
    }
    ADD_FAILURE() << "menu " << menu.objectName().toStdString() << " has no entry \"" << choice.toStdString() << "\"";
}

bool ScriptedDesktop::openUrl(const QString& url) {
    m_openedUrls.append(url);
    return openUrlSucceeds;
}

QString ScriptedDesktop::webBrowserProgram() {
    ++m_webBrowserLookups;
    return webBrowser;
}

void ScriptedDesktop::setWindowTopMost(QWidget* window, bool onTop) {
    if (window)
        m_topMostCalls.append({window, onTop});
}

void ScriptedDesktop::setVisibleInTaskBar(QWidget* window, bool visible) {
    if (window)
        m_taskBarCalls.append({window, visible});
}

void ScriptedDesktop::setForegroundWindow(QWidget* window) {
    if (window)
        m_foregroundCalls.append(window);
}

QWidget* ScriptedDesktop::foregroundWindow() const {
    // A destroyed window leaves a null QPointer, so the result is then null, not an earlier
    // window.
    return m_foregroundCalls.isEmpty() ? nullptr : m_foregroundCalls.last().data();
}

QString ScriptedDesktop::tempDirectory() const {
    return QDir::tempPath() + QLatin1Char('/');
}
