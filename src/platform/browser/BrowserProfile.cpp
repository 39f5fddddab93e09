#include "platform/browser/BrowserProfile.h"

#include "base/ProgramFolder.h"
#include "platform/browser/PageScripts.h"
#include "platform/browser/ShellWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

namespace {

// The folder is private to the user, as the rest of the program folder is.
QString profileFolder() {
    const QString name = QStringLiteral("browser");
    QDir(programFolder()).mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return programFolder() + QLatin1Char('/') + name;
}

// The pages go before their profile: windows still open when the program ends are closed first.
void closeWindowsAtProgramEnd() {
    ShellWindows::CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

QWebEngineProfile* browserProfile() {
    static QWebEngineProfile* profile = [] {
        auto* created = new QWebEngineProfile(QStringLiteral("Tarvik"), QCoreApplication::instance());
        const QString folder = profileFolder();
        created->setPersistentStoragePath(folder);
        created->setCachePath(folder + QStringLiteral("/cache"));
        created->scripts()->insert(PageScripts::watcher());
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, closeWindowsAtProgramEnd);
        return created;
    }();
    return profile;
}
