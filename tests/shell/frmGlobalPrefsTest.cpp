#include "PrefsSession.h"

#include "platform/desktop/MsgBox.h"
#include "shell/LoginDialogs.h"
#include "shell/MaintenanceServices.h"
#include "shell/SessionState.h"
#include "shell/frmGlobalPrefs.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"

#include <QApplication>
#include <QTimer>
#include <memory>

namespace {

class GlobalPreferences : public PrefsSession {
protected:
    void SetUp() override {
        PrefsSession::SetUp();
        logOut();
        gGlobalPrefs.Systray_Icon_Enabled = true;
        gGlobalPrefs.HelpScreenAtStartup = true;
        gGlobalPrefs.HelpScreenOnEmptyAccount = false;
        ASSERT_EQ(SetGlobalPrefs(gGlobalPrefs, PrefsGroupGeneral), 0);
    }

    std::unique_ptr<frmGlobalPrefs> open() {
        auto window = std::make_unique<frmGlobalPrefs>();
        window->show();
        return window;
    }

    static GlobalPrefsRecord stored() {
        GlobalPrefsRecord record;
        EXPECT_EQ(GetGlobalPrefs(record), 0);
        return record;
    }
};

TEST_F(GlobalPreferences, ShowsTheInstallationsSettings) {
    auto window = open();
    EXPECT_TRUE(window->chkSystrayIconEnabled->isChecked());
    EXPECT_TRUE(window->chkHelpScreenAtStartup->isChecked());
    EXPECT_FALSE(window->chkHelpScreenOnEmptyAccount->isChecked());
}

TEST_F(GlobalPreferences, TurningTheTrayIconOffIsSavedAndAppliedOnceTheWindowHasClosed) {
    auto window = open();
    window->chkSystrayIconEnabled->setChecked(false);
    desktop.answerNextBox(mb::OK, "Global Preferences Saved!");
    window->cmdOK_Click();
    EXPECT_EQ(desktop.boxes().last().style, mb::Information);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(gGlobalPrefs.Systray_Icon_Enabled);
    EXPECT_FALSE(stored().Systray_Icon_Enabled);
    EXPECT_EQ(gDeferredActionCode, 1);
    EXPECT_TRUE(LoginWindow().TimerDelyedSubCall.isActive());

    LoginWindow().TimerDelyedSubCall_Timer();
    EXPECT_EQ(gDeferredActionCode, 0);
    window = open();
    desktop.answerNextBox(mb::OK, "Global Preferences Saved!");
    window->cmdOK_Click();
    EXPECT_EQ(gDeferredActionCode, 0) << "an unchanged tray setting arms nothing";
    EXPECT_FALSE(LoginWindow().TimerDelyedSubCall.isActive());
}

TEST_F(GlobalPreferences, TheHelpBoxesAreSavedAloneAndLeaveTheTrayAlone) {
    auto window = open();
    window->chkHelpScreenAtStartup->setChecked(false);
    window->chkHelpScreenOnEmptyAccount->setChecked(true);
    desktop.answerNextBox(mb::OK, "Global Preferences Saved!");
    window->cmdOK_Click();
    const GlobalPrefsRecord record = stored();
    EXPECT_FALSE(record.HelpScreenAtStartup);
    EXPECT_TRUE(record.HelpScreenOnEmptyAccount);
    EXPECT_TRUE(record.Systray_Icon_Enabled);
    EXPECT_EQ(gDeferredActionCode, 0);
}

TEST_F(GlobalPreferences, AFailedSaveKeepsTheWindowOpenWithTheNewValuesInMemory) {
    auto window = open();
    window->chkHelpScreenAtStartup->setChecked(false);
    gRsUsers.reset();
    gMasterDB.reset(); // the row can no longer be written
    desktop.answerNextBox(mb::OK, "Error Setting Global Prefs");
    desktop.answerNextBox(mb::OK, "Error Saving preferences!");
    window->cmdOK_Click();
    EXPECT_EQ(desktop.boxes().last().style, mb::Critical);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(gGlobalPrefs.HelpScreenAtStartup);
}

TEST_F(GlobalPreferences, CancelLeavesTheSettingsAsTheyWere) {
    auto window = open();
    window->chkSystrayIconEnabled->setChecked(false);
    window->chkHelpScreenOnEmptyAccount->setChecked(true);
    window->cmdCancel_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(gGlobalPrefs.Systray_Icon_Enabled);
    EXPECT_FALSE(gGlobalPrefs.HelpScreenOnEmptyAccount);
    EXPECT_EQ(gDeferredActionCode, 0);
}

TEST_F(GlobalPreferences, TheVersionOneImportRefillsTheLoginListOnlyWhenItIsDone) {
    QStringList folders;
    qint16 result = 4;
    RegisterConvertV1DatabasesToV2([&](QString& folder) {
        folders << folder;
        return result;
    });
    auto window = open();
    desktop.answerNextFolderDialog(QString());
    window->cmdImportV1DB_Click();
    EXPECT_TRUE(folders.isEmpty()) << "a cancelled folder choice imports nothing";
    EXPECT_TRUE(window->isVisible());

    desktop.answerNextFolderDialog(QStringLiteral("/old/set"));
    window->cmdImportV1DB_Click();
    EXPECT_EQ(folders, QStringList{"/old/set"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(LoginWindow().cmbUsername->count(), 0);

    result = 0;
    desktop.answerNextFolderDialog(QStringLiteral("/old/set"));
    window->cmdImportV1DB_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(LoginWindow().cmbUsername->count(), 1);
    EXPECT_EQ(LoginWindow().cmbUsername->itemText(0), User);
    RegisterConvertV1DatabasesToV2(nullptr);
}

TEST_F(GlobalPreferences, TheLoginWindowShowsItThroughItsDialogRegistry) {
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<frmGlobalPrefs*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->cmdCancel_Click();
    });
    ShowLoginDialog(LoginDialogId::GlobalPrefs);
}

} // namespace
