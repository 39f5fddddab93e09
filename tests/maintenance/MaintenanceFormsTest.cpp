/*
 * Checks that RegisterMaintenanceForms connects the login window's backups dialog and the version
 * 1 import to the maintenance code, and that the import ends the program when nothing was
 * registered. The registrations are process-wide, so TearDown takes them back and either test can
 * run first.
 */
#include "MaintenanceFixture.h"

#include "maintenance/MaintenanceForms.h"
#include "maintenance/frmManageBackups.h"
#include "platform/desktop/MsgBox.h"
#include "shell/LoginDialogs.h"
#include "shell/MaintenanceServices.h"
#include "storage/modCreateDBs.h"

#include <QApplication>

namespace {

class MaintenanceFormsTest : public MaintenanceTest {
protected:
    void TearDown() override {
        RegisterLoginDialogFactory(LoginDialogId::ManageBackups, nullptr);
        RegisterConvertV1DatabasesToV2(nullptr);
        RegisterAccountCreationRecorder(nullptr);
        RegisterAccountRemovalRecorder(nullptr);
        MaintenanceTest::TearDown();
    }
};

} // namespace

TEST_F(MaintenanceFormsTest, TheLoginWindowsBackupsButtonAndTheVersion1ImportReachMaintenance) {
    RegisterMaintenanceForms();

    bool backupsShown = false;
    // Set up beforehand, because ShowLoginDialog does not return until the modal window is closed.
    whenModal([&backupsShown] {
        QWidget* shown = QApplication::activeModalWidget();
        backupsShown = qobject_cast<frmManageBackups*>(shown) != nullptr;
        if (shown)
            shown->close();
    });
    ShowLoginDialog(LoginDialogId::ManageBackups);
    ShellTest::settle(); // runs the check even when no window was shown
    EXPECT_TRUE(backupsShown);

    makeFolder(local(QStringLiteral("noV1")));
    QString folder = local(QStringLiteral("noV1"));
    user.answerNextBox(mb::OK, QStringLiteral("Cannot find the Version 1 Master Database in this Directory."));
    EXPECT_EQ(ConvertV1DatabasesToV2(folder), 1);
}

TEST_F(MaintenanceFormsTest, TheVersion1ImportWithoutItsRegistrationIsAFaultOfTheProgramNotAMessage) {
    QString folder = local(QStringLiteral("noV1"));
    // The death test runs the call in a child process and matches the text against its error
    // output.
    EXPECT_DEATH(ConvertV1DatabasesToV2(folder), "before it was registered");
}
