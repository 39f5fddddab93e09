#include "platform/browser/BrowserProfile.h"

#include "base/ProgramFolder.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/browser/PageScripts.h"
#include "platform/browser/ShellWindows.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <memory>
#include <utility>

namespace {

QWebEngineProfile* current = nullptr;
QString currentOwner;

// While locked, pages open in a profile of their own, off the record, and the owner's windows are hidden and
// their pages frozen.
bool locked = false;
QWebEngineProfile* lockedProfile = nullptr;
struct LockedWindow {
    QPointer<BrowserWindow> window;
    bool shown;
};
QList<LockedWindow> lockedWindows;

// Profiles dropped while a box over one of their pages was still running: they go after their pages.
QList<QPointer<QWebEngineProfile>> goingProfiles;

const QString BrowserFolderName = QStringLiteral("browser");

// An owner's name may hold any character; its hash holds only hex digits, which no path gives a meaning to.
QString ownerFolder(const QString& owner) {
    const QByteArray hash = QCryptographicHash::hash(owner.toUtf8(), QCryptographicHash::Sha256).toHex();
    return programFolder() + QLatin1Char('/') + BrowserFolderName + QLatin1Char('/') + QString::fromLatin1(hash);
}

// The folders are private to the user, as the rest of the program folder is.
QString makeOwnerFolder(const QString& owner) {
    constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir(programFolder()).mkdir(BrowserFolderName, OwnerOnly);
    const QString folder = ownerFolder(owner);
    QDir().mkdir(folder, OwnerOnly);
    return folder;
}

// Cancels the boxes shown over the window's page (the network password dialog, a page's alert, confirm or
// prompt, a file chooser); the boxes returned are still in their loops. Each box lives only as long as its
// loop: it is deleted once the loop has returned to the code that asked the question.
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

// Closes every window, then deletes them and the profiles, the pages before their profiles. A window under a
// running box is deleted only once every box has returned from its loop: the code that asked the question
// still uses the window and its page.
void closeAllWindows(const QList<QWebEngineProfile*>& profiles) {
    const QList<BrowserWindow*> windows = ShellWindows::All();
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
    auto running = std::make_shared<qsizetype>(boxes.size());
    for (QDialog* box : boxes) {
        QObject::connect(box, &QObject::destroyed, [running, closed, going] {
            if (--*running != 0)
                return;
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
}

void closeAllWindowsAtProgramEnd() {
    closeAllWindows({});
}

QWebEngineProfile* makeProfile(const QString& owner) {
    QWebEngineProfile* created = nullptr;
    if (owner.isEmpty()) {
        created = new QWebEngineProfile(QCoreApplication::instance());
    } else {
        created = new QWebEngineProfile(QStringLiteral("Tarvik"), QCoreApplication::instance());
        const QString folder = makeOwnerFolder(owner);
        created->setPersistentStoragePath(folder);
        created->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    }
    created->scripts()->insert(PageScripts::watcher());
    return created;
}

// The dropped profile of the folder that still waits for its pages to go; null when there is none.
QWebEngineProfile* goingProfileOf(const QString& folder) {
    for (const QPointer<QWebEngineProfile>& profile : goingProfiles) {
        if (profile && QDir::cleanPath(profile->persistentStoragePath()) == QDir::cleanPath(folder))
            return profile;
    }
    return nullptr;
}

} // namespace

QWebEngineProfile* browserProfile() {
    static const bool closesAtProgramEnd =
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, closeAllWindowsAtProgramEnd);
    Q_UNUSED(closesAtProgramEnd);
    if (locked) {
        if (!lockedProfile)
            lockedProfile = makeProfile(QString());
        return lockedProfile;
    }
    if (!current)
        current = makeProfile(currentOwner);
    return current;
}

bool isCurrentBrowserProfile(const QWebEngineProfile* profile) {
    return profile && profile == (locked ? lockedProfile : current);
}

void SetBrowserDataOwner(const QString& owner) {
    if (owner == currentOwner)
        return;
    ForgetSiteLogins();
    currentOwner = owner;
}

bool RemoveBrowserData(const QString& owner) {
    if (owner == currentOwner)
        SetBrowserDataOwner(QString());
    // The engine writes the last files of a dropped profile a moment later. Moved aside first, the folder
    // takes none of them under its name, so nothing of it can be left behind there.
    const QString folder = ownerFolder(owner);
    const QString removed = folder + QStringLiteral(".removed");
    if (!QFileInfo::exists(folder))
        return true;
    if (!QDir().rename(folder, removed))
        return false;
    if (QWebEngineProfile* going = goingProfileOf(folder)) {
        QObject::connect(going, &QObject::destroyed, [removed] { QDir(removed).removeRecursively(); });
        return true;
    }
    return QDir(removed).removeRecursively();
}

void ForgetSiteLogins() {
    locked = false;
    lockedWindows.clear();
    QList<QWebEngineProfile*> profiles;
    for (QWebEngineProfile** profile : {&current, &lockedProfile}) {
        if (*profile)
            profiles.append(std::exchange(*profile, nullptr));
    }
    if (!profiles.isEmpty())
        closeAllWindows(profiles);
}

void LockBrowser() {
    if (locked)
        return;
    locked = true;
    for (BrowserWindow* window : ShellWindows::All()) {
        cancelBoxes(window);
        lockedWindows.append({window, window->isVisible()});
        window->hide();
        // A hidden page could still load and send the owner's cookies: it waits for the unlock.
        window->page()->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
    }
}

void UnlockBrowser() {
    locked = false;
    for (const LockedWindow& entry : std::exchange(lockedWindows, {})) {
        if (!entry.window || entry.window->isClosed())
            continue;
        entry.window->page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
        if (entry.shown)
            entry.window->show();
    }
}
