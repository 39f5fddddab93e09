#include "platform/browser/BrowserProfile.h"

#include "base/ProgramFolder.h"
#include "platform/browser/PageScripts.h"
#include "platform/browser/ShellWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <utility>

namespace {

QWebEngineProfile* current = nullptr;

// The folder is private to the user, as the rest of the program folder is.
QString profileFolder() {
    const QString name = QStringLiteral("browser");
    QDir(programFolder()).mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return programFolder() + QLatin1Char('/') + name;
}

// The pages go before their profile.
void closeAllWindows() {
    ShellWindows::CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWebEngineProfile* makeProfile() {
    auto* created = new QWebEngineProfile(QStringLiteral("Tarvik"), QCoreApplication::instance());
    const QString folder = profileFolder();
    created->setPersistentStoragePath(folder);
    created->setCachePath(folder + QStringLiteral("/cache"));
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

void ForgetSiteLogins() {
    if (!current)
        return;
    closeAllWindows();
    delete std::exchange(current, nullptr);
}
