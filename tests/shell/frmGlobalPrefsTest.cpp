/*
 * Works the installation-wide preferences window with nobody logged in and follows its settings
 * from the check boxes to gGlobalPrefs and the stored record. A changed tray setting has a longer
 * way: OK leaves a code in gDeferredActionCode and starts a timer of the login window, whose
 * handler then removes the icon. The import of older databases is replaced by a callback with a
 * chosen result, so that what is tested is the window's answer to that result.
 */
#include "PrefsSession.h"

#include "platform/desktop/MsgBox.h"
#include "shell/LoginDialogs.h"
#include "shell/MaintenanceServices.h"
#include "shell/PreferenceForms.h"
#include "shell/SessionState.h"
#include "shell/frmGlobalPrefs.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"

#include <QApplication>
#include <QTimer>
#include <memory>

namespace {

// Before anybody logs in, as the login window shows it.
class GlobalPreferences : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterPreferenceForms();
        startUp();
        // Gives memory and the stored record the same known values, with one help box on and the
        // other off, so that a mix-up of the two would show.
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

    // Reads the record anew from the database, so that a value changed in gGlobalPrefs alone
    // cannot pass as saved. It uses EXPECT because a GoogleTest ASSERT cannot stand in a function
    // that returns a value.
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
    // The icon must be there first, or its absence at the end would prove nothing.
    LoginWindow().ShellTrayInsert();
    ASSERT_TRUE(user.trayIconPresent());
    auto window = open();
    window->chkSystrayIconEnabled->setChecked(false);
    user.answerNextBox(mb::OK, "Global Preferences Saved!");
    window->cmdOK_Click();
    EXPECT_EQ(user.boxes().last().style, mb::Information);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(gGlobalPrefs.Systray_Icon_Enabled);
    EXPECT_FALSE(stored().Systray_Icon_Enabled);
    // OK has only noted the work as code 1 and started the timer; the icon itself is not touched
    // yet.
    EXPECT_EQ(gDeferredActionCode, 1);
    EXPECT_TRUE(LoginWindow().TimerDelyedSubCall.isActive());

    EXPECT_TRUE(user.trayIconPresent()) << "the icon stays until the window has closed";
    // Called directly instead of waiting for the timer. It carries out code 1 and sets the code
    // back to 0.
    LoginWindow().TimerDelyedSubCall_Timer();
    EXPECT_EQ(gDeferredActionCode, 0);
    EXPECT_FALSE(user.trayIconPresent());
    // The new window is built before the assignment deletes the old one.
    window = open();
    user.answerNextBox(mb::OK, "Global Preferences Saved!");
    window->cmdOK_Click();
    EXPECT_EQ(gDeferredActionCode, 0) << "an unchanged tray setting arms nothing";
    EXPECT_FALSE(LoginWindow().TimerDelyedSubCall.isActive());
}

TEST_F(GlobalPreferences, TheHelpBoxesAreSavedAloneAndLeaveTheTrayAlone) {
    auto window = open();
    window->chkHelpScreenAtStartup->setChecked(false);
    window->chkHelpScreenOnEmptyAccount->setChecked(true);
    user.answerNextBox(mb::OK, "Global Preferences Saved!");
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
    // The failed write reports first and the window second, so the answers are queued in that
    // order.
    user.answerNextBox(mb::OK, "Error Setting Global Prefs");
    user.answerNextBox(mb::OK, "Error Saving preferences!");
    window->cmdOK_Click();
    EXPECT_EQ(user.boxes().last().style, mb::Critical);
    EXPECT_TRUE(window->isVisible());
    // The new value reaches gGlobalPrefs before the save and is not taken back when the save
    // fails, so memory and storage differ from here on.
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
    // Any result but 0 would do for an import that was not carried out; 4 is returned until the
    // test sets 0.
    qint16 result = 4;
    // The callback holds references to this test's locals, so the registration is taken back at
    // the end before they go.
    RegisterConvertV1DatabasesToV2([&](QString& folder) {
        folders << folder;
        if (result == 0)
            createAccount(QStringLiteral("imported"), QStringLiteral("Version-1"));
        return result;
    });
    auto window = open();
    user.answerNextFolderDialog(QString());
    window->cmdImportV1DB_Click();
    EXPECT_TRUE(folders.isEmpty()) << "a cancelled folder choice imports nothing";
    EXPECT_TRUE(window->isVisible());

    user.answerNextFolderDialog(QStringLiteral("/old/set"));
    window->cmdImportV1DB_Click();
    EXPECT_EQ(folders, QStringList{"/old/set"});
    EXPECT_TRUE(window->isVisible()) << "a declined import leaves the window open";

    result = 0;
    user.answerNextFolderDialog(QStringLiteral("/old/set"));
    window->cmdImportV1DB_Click();
    EXPECT_FALSE(window->isVisible());
    // The count is 1 because the callback created one account; the list is refilled by the window,
    // not by the callback.
    ASSERT_EQ(LoginWindow().cmbUsername->count(), 1);
    EXPECT_EQ(LoginWindow().cmbUsername->itemText(0), "imported");
    RegisterConvertV1DatabasesToV2(nullptr);
}

TEST_F(GlobalPreferences, TheLoginWindowShowsItThroughItsDialogRegistry) {
    // Queued for the modal loop that ShowLoginDialog is about to start. It has to close the
    // window, as ShowLoginDialog does not return before that.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<frmGlobalPrefs*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->cmdCancel_Click();
    });
    ShowLoginDialog(LoginDialogId::GlobalPrefs);
}

TEST_F(GlobalPreferences, HelpShowsItsTopic) {
    open()->cmdHelp_Click();
    EXPECT_EQ(shownHelpTopicClosingHelp(), 7000);
}

} // namespace
