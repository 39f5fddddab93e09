#include "app/ProgramWindows.h"
#include "base/ProgramFolder.h"
#include "maintenance/ProgramStart.h"
#include "platform/desktop/MsgBox.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/basFileHandling.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace {

// A program folder made by this start is a new installation: its first-use set-up asks nothing.
void markFirstUse() {
    QFile marker(toLocalPath(FirstUseMarkerPath()));
    if (marker.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        marker.close();
}

} // namespace

int main(int argc, char** argv) {
    // The browser windows need one shared graphics context, set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    // The program lives on as its tray icon and hidden windows; it ends when the login window unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool newInstallation = !QFileInfo::exists(programFolder());
    if (!ensureProgramFolder()) {
        MsgBox(QStringLiteral("Tarvik cannot create its folder ") + programFolder(), mb::Critical);
        return EXIT_FAILURE;
    }
    if (newInstallation)
        markFirstUse();
    RegisterProgramWindows();
    QApplication::setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));

    frmLogin& login = LoginWindow();
    QObject::connect(&login, &QObject::destroyed, &app, &QCoreApplication::quit);
    if (!StartProgram(login))
        return EXIT_FAILURE;
    login.show();
    return app.exec();
}
