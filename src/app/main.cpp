#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"
#include "shell/DefaultForms.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    // The program lives on as its tray icon and hidden windows; it ends when the login window unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!ensureProgramFolder()) {
        MsgBox(QStringLiteral("Tarvik cannot create its folder ") + programFolder(), mb::Critical);
        return 1;
    }
    RegisterDefaultForms();
    QApplication::setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));

    frmLogin& login = LoginWindow();
    QObject::connect(&login, &QObject::destroyed, &app, &QCoreApplication::quit);
    login.Form_Load();
    if (!LoginWindowIfLoaded())
        return 0;
    login.show();
    return app.exec();
}
