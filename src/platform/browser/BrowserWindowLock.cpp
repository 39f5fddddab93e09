#include "platform/browser/BrowserWindowLock.h"

#include "platform/browser/BrowserWindow.h"
#include "platform/browser/ShellWindows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <functional>
#include <memory>
#include <utility>

namespace {

struct LockedWindow {
    QPointer<BrowserWindow> window;
    bool shown;
};
QList<LockedWindow> lockedWindows;

// Profiles dropped while a box over one of their pages was still running: they go after their pages.
QList<QPointer<QWebEngineProfile>> goingProfiles;

// Runs then once every one of the boxes has returned from its loop and gone, unless context has gone first.
void whenBoxesGone(const QList<QDialog*>& boxes, const QObject* context, const std::function<void()>& then) {
    auto running = std::make_shared<qsizetype>(boxes.size());
    for (QDialog* box : boxes) {
        QObject::connect(box, &QObject::destroyed, context, [running, then] {
            if (--*running == 0)
                then();
        });
    }
}

// Cancels the windows' boxes, closes the windows, then deletes them and the profiles, which no other window
// uses; the windows under a running box once every box has returned.
void closeWindows(const QList<BrowserWindow*>& windows, const QList<QWebEngineProfile*>& profiles) {
    QList<QDialog*> boxes;
    for (BrowserWindow* window : windows)
        boxes += cancelBoxes(window);
    for (BrowserWindow* window : windows) {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->close();
    }
    if (boxes.isEmpty()) {
        qDeleteAll(windows);
        qDeleteAll(profiles);
        return;
    }
    QList<QPointer<BrowserWindow>> closed;
    for (BrowserWindow* window : windows)
        closed.append(window);
    goingProfiles.removeAll(nullptr);
    QList<QPointer<QWebEngineProfile>> going;
    for (QWebEngineProfile* profile : profiles)
        going.append(profile);
    goingProfiles += going;
    whenBoxesGone(boxes, QCoreApplication::instance(), [closed, going] {
        for (const QPointer<BrowserWindow>& window : closed) {
            if (window)
                window->deleteLater();
        }
        for (const QPointer<QWebEngineProfile>& profile : going) {
            if (profile)
                profile->deleteLater();
        }
    });
}

} // namespace

// Each box lives only as long as its loop: it is deleted once the loop has returned to the code that asked the
// question.
QList<QDialog*> cancelBoxes(BrowserWindow* window) {
    QList<QDialog*> running;
    for (QDialog* box : window->findChildren<QDialog*>()) {
        if (!box->isVisible())
            continue;
        box->reject();
        running.append(box);
    }
    return running;
}

void closeAllWindows(const QList<QWebEngineProfile*>& profiles) {
    closeWindows(ShellWindows::All(), profiles);
}

void closeWindowsOf(QWebEngineProfile* profile) {
    QList<BrowserWindow*> windows;
    for (BrowserWindow* window : ShellWindows::All()) {
        if (window->page()->profile() == profile)
            windows.append(window);
    }
    closeWindows(windows, {profile});
}

bool deleteAfterBoxes(BrowserWindow* window) {
    const QList<QDialog*> boxes = cancelBoxes(window);
    if (boxes.isEmpty())
        return false;
    whenBoxesGone(boxes, window, [window] { window->deleteLater(); });
    return true;
}

// The dropped profile of the folder that still waits for its pages to go; null when there is none.
QWebEngineProfile* goingProfileOf(const QString& folder) {
    for (const QPointer<QWebEngineProfile>& profile : goingProfiles) {
        if (profile && QDir::cleanPath(profile->persistentStoragePath()) == QDir::cleanPath(folder))
            return profile;
    }
    return nullptr;
}

void hideAndFreezeWindows() {
    for (BrowserWindow* window : ShellWindows::All()) {
        cancelBoxes(window);
        lockedWindows.append({window, window->isVisible()});
        window->hide();
        // A hidden page could still load and send the owner's cookies: it waits for the unlock.
        window->page()->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
    }
}

void wakeFrozenWindows() {
    for (const LockedWindow& entry : std::exchange(lockedWindows, {})) {
        if (!entry.window || entry.window->isClosed())
            continue;
        entry.window->page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
        if (entry.shown)
            entry.window->show();
    }
}

void forgetFrozenWindows() {
    lockedWindows.clear();
}
