#include "autologin/AutoLoginForms.h"
#include "base/ProgramFolder.h"
#include "maintenance/basConvertV1toV2.h"
#include "platform/desktop/MsgBox.h"
#include "records/RecordsForms.h"
#include "shell/DefaultForms.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/basFileHandling.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// A program folder made by this start is a new installation: its first-use set-up asks nothing.
void markFirstUse() {
    QFile marker(toLocalPath(FirstUseMarkerPath()));
    if (marker.open(QIODevice::WriteOnly))
        marker.close();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    // The program lives on as its tray icon and hidden windows; it ends when the login window unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool newInstallation = !QFileInfo::exists(programFolder());
    if (!ensureProgramFolder()) {
        MsgBox(QStringLiteral("Tarvik cannot create its folder ") + programFolder(), mb::Critical);
        return 1;
    }
    if (newInstallation)
        markFirstUse();
    RegisterDefaultForms();
    RegisterConvertV1toV2();
    RegisterRecordsForms();
    RegisterAutoLoginForms();
    QApplication::setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));

    frmLogin& login = LoginWindow();
    QObject::connect(&login, &QObject::destroyed, &app, &QCoreApplication::quit);
    login.Form_Load();
    if (!LoginWindowIfLoaded())
        return 0;
    login.show();
    return app.exec();
}
