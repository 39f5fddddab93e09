#include "platform/browser/BrowserProfile.h"

#include "base/ProgramFolder.h"
#include "platform/browser/PageScripts.h"
#include "platform/browser/ShellWindows.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <utility>

namespace {

QWebEngineProfile* current = nullptr;
QString currentOwner;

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

// The pages go before their profile.
void closeAllWindows() {
    ShellWindows::CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWebEngineProfile* makeProfile() {
    QWebEngineProfile* created = nullptr;
    if (currentOwner.isEmpty()) {
        created = new QWebEngineProfile(QCoreApplication::instance());
    } else {
        created = new QWebEngineProfile(QStringLiteral("Tarvik"), QCoreApplication::instance());
        const QString folder = makeOwnerFolder(currentOwner);
        created->setPersistentStoragePath(folder);
        created->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    }
    created->scripts()->insert(PageScripts::watcher());
    return created;
}

} // namespace

QWebEngineProfile* browserProfile() {
    static const bool closesAtProgramEnd =
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, closeAllWindows);
    Q_UNUSED(closesAtProgramEnd);
    if (!current)
        current = makeProfile();
    return current;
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
    return QDir().rename(folder, removed) ? QDir(removed).removeRecursively() : false;
}

void ForgetSiteLogins() {
    if (!current)
        return;
    closeAllWindows();
    delete std::exchange(current, nullptr);
}
