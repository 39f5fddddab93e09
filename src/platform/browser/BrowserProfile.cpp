#include "platform/browser/BrowserProfile.h"

#include "base/ProgramFolder.h"
#include "platform/browser/BrowserWindowLock.h"
#include "platform/browser/PageScripts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <atomic>
#include <utility>

namespace {

QWebEngineProfile* current = nullptr;
QString currentOwner;

// While locked, pages open in a profile of that lock alone, off the record, and the owner's windows are hidden and
// their pages frozen. The engine may ask from its network thread.
std::atomic<bool> locked = false;
QWebEngineProfile* lockedProfile = nullptr;

// Freezing stops a page and its dedicated workers, not its shared workers, nor what its freeze handler sends as
// the lock begins: while locked, no request of the owner's pages leaves at all.
class LockedRequestBlocker : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (locked)
            info.block(true);
    }
};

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

void closeAllWindowsAtProgramEnd() {
    closeAllWindows({});
}

QWebEngineProfile* makeLockProfile() {
    auto* created = new QWebEngineProfile(QCoreApplication::instance());
    created->scripts()->insert(PageScripts::watcher());
    return created;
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
    created->setUrlRequestInterceptor(new LockedRequestBlocker(created));
    // A web socket's opening request passes no interceptor: while locked, it at least carries none of the owner's
    // cookies.
    created->cookieStore()->setCookieFilter([](const QWebEngineCookieStore::FilterRequest&) { return !locked; });
    created->scripts()->insert(PageScripts::watcher());
    return created;
}

} // namespace

QWebEngineProfile* browserProfile() {
    static const bool closesAtProgramEnd =
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, closeAllWindowsAtProgramEnd);
    Q_UNUSED(closesAtProgramEnd);
    if (locked) {
        if (!lockedProfile)
            lockedProfile = makeLockProfile();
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

QString BrowserDataFolder(const QString& owner) {
    return ownerFolder(owner);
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
    forgetFrozenWindows();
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
    // Armed before the pages freeze: what a page sends as it is frozen stays in too.
    locked = true;
    hideAndFreezeWindows();
}

void UnlockBrowser() {
    if (!locked)
        return;
    locked = false;
    // Whatever was opened for whoever sat at the machine ends with the lock, its sessions with it.
    if (lockedProfile)
        closeWindowsOf(std::exchange(lockedProfile, nullptr));
    wakeFrozenWindows();
}
