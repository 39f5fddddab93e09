/*
 * Drives the start-up windows dialog from the preferences window that opens it and checks where a
 * choice lands at each stage. The dialog's OK moves the choice from the radio buttons into the
 * preferences window's WorkingPrefs, and only that window's own OK carries it on to the stored row
 * and gCurrentUser. The two windows meet through the global gSubForms table, so the fixture must
 * register the preferences window there before a dialog is used. The last two tests build the
 * dialog directly instead of going through the button.
 */
#include "PrefsSession.h"

#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmPMPref.h"
#include "shell/frmSetStartUpWindows.h"

#include <QPointer>
#include <QTimer>
#include <functional>

namespace {

constexpr qint32 PreferencesId = 2;
constexpr qint32 StartUpWindowsId = 5;

class StartUpWindows : public PrefsSession {
protected:
    void SetUp() override {
        PrefsSession::SetUp();
        // 2 and 0 differ from the 1 and 3 that chooseFormFillerLarge picks, so a test can tell a
        // kept value from a replaced one.
        gCurrentUser.WINDOWS_AT_STARTUP = 2;
        gCurrentUser.PWD_WINDOW_SIZE_AT_STARTUP = 0;
        // Also written to the store, so that storedPreferences() starts at 2 and 0 and a later
        // difference there must come from the test.
        ASSERT_EQ(SaveUserPreferences(gCurrentUser, false), 0);
        preferences = new frmPMPref;
        gSubForms[PreferencesId] = preferences;
    }

    // Opens the dialog from the preferences window's button; `use` works it and must close it.
    void openDialog(std::function<void(frmSetStartUpWindows&)> use) {
        // Queued before the click: a zero timer fires only once an event loop runs, so the lambda
        // finds the dialog open even if the click does not return until the dialog closes.
        QTimer::singleShot(0, [use] {
            auto* dialog = qobject_cast<frmSetStartUpWindows*>(gSubForms[StartUpWindowsId].data());
            // A failed ASSERT leaves only the lambda; openDialog carries on after it.
            ASSERT_TRUE(dialog && dialog->isVisible()) << "the start-up windows dialog is not open";
            use(*dialog);
        });
        preferences->cmdWindowsOnStartup_Click();
        settle();
        EXPECT_FALSE(gSubForms[StartUpWindowsId]) << "the manager releases the dialog once it closed";
    }

    static void chooseFormFillerLarge(frmSetStartUpWindows& dialog) {
        dialog.optStartupWindows[1]->setChecked(true);
        dialog.optPassWinStartupSize[3]->setChecked(true);
    }

    // Becomes null when the window is destroyed, which is how the tests see that OK or Cancel
    // really closed it.
    QPointer<frmPMPref> preferences;
};

TEST_F(StartUpWindows, ShowsTheStoredChoices) {
    openDialog([](frmSetStartUpWindows& dialog) {
        EXPECT_TRUE(dialog.optStartupWindows[2]->isChecked());
        EXPECT_EQ(dialog.optStartupWindows[2]->text(), "Password Window Only");
        EXPECT_TRUE(dialog.optPassWinStartupSize[0]->isChecked());
        EXPECT_EQ(dialog.optPassWinStartupSize[0]->text(), "Miniature Size");
        dialog.cmdCancel_Click();
    });
}

TEST_F(StartUpWindows, ChoicesConfirmedHereAreSavedOnlyByThePreferencesOK) {
    openDialog([](frmSetStartUpWindows& dialog) {
        chooseFormFillerLarge(dialog);
        dialog.cmdOK_Click();
    });
    // The dialog's OK has changed the working copy only; the stored row still holds 2.
    EXPECT_EQ(preferences->WorkingPrefs.WINDOWS_AT_STARTUP, 1);
    EXPECT_EQ(preferences->WorkingPrefs.PWD_WINDOW_SIZE_AT_STARTUP, 3);
    EXPECT_EQ(storedPreferences().WINDOWS_AT_STARTUP, 2);

    preferences->OKButton_Click();
    settle();
    EXPECT_TRUE(preferences.isNull());
    EXPECT_EQ(storedPreferences().WINDOWS_AT_STARTUP, 1);
    EXPECT_EQ(storedPreferences().PWD_WINDOW_SIZE_AT_STARTUP, 3);
    EXPECT_EQ(gCurrentUser.WINDOWS_AT_STARTUP, 1);
}

TEST_F(StartUpWindows, CancelInThePreferencesDropsThemWithoutAsking) {
    openDialog([](frmSetStartUpWindows& dialog) {
        chooseFormFillerLarge(dialog);
        dialog.cmdOK_Click();
    });
    // No answer is queued for a message box, since dropping the changed choices must not raise a
    // question.
    preferences->CancelButton_Click();
    settle();
    EXPECT_TRUE(preferences.isNull());
    EXPECT_EQ(storedPreferences().WINDOWS_AT_STARTUP, 2);
    EXPECT_EQ(storedPreferences().PWD_WINDOW_SIZE_AT_STARTUP, 0);
    EXPECT_EQ(gCurrentUser.WINDOWS_AT_STARTUP, 2);
}

TEST_F(StartUpWindows, CancelInTheDialogKeepsTheFields) {
    openDialog([](frmSetStartUpWindows& dialog) {
        chooseFormFillerLarge(dialog);
        dialog.cmdCancel_Click();
    });
    EXPECT_EQ(preferences->tmpWINDOWS_AT_STARTUP, 2);
    EXPECT_EQ(preferences->tmpPWD_WINDOW_SIZE_AT_STARTUP, 0);
    EXPECT_EQ(preferences->WorkingPrefs.WINDOWS_AT_STARTUP, 2);
}

TEST_F(StartUpWindows, StoredValuesWithoutAnOptionChooseNothingAndStayUnlessChosen) {
    // 7 and -1 match no radio button. The first group is left alone and must keep its 7 through
    // OK, while the second gets a choice and must go from -1 to 4.
    preferences->WorkingPrefs.WINDOWS_AT_STARTUP = 7;
    preferences->WorkingPrefs.PWD_WINDOW_SIZE_AT_STARTUP = -1;
    openDialog([](frmSetStartUpWindows& dialog) {
        for (QRadioButton* option : dialog.optStartupWindows)
            EXPECT_FALSE(option->isChecked());
        dialog.optPassWinStartupSize[4]->setChecked(true);
        dialog.cmdOK_Click();
    });
    EXPECT_EQ(preferences->WorkingPrefs.WINDOWS_AT_STARTUP, 7);
    EXPECT_EQ(preferences->WorkingPrefs.PWD_WINDOW_SIZE_AT_STARTUP, 4);
}

TEST_F(StartUpWindows, WithoutAPreferencesWindowOKReportsAndStaysOpen) {
    gSubForms[PreferencesId] = nullptr;
    frmSetStartUpWindows dialog;
    dialog.show();
    user.answerNextBox(mb::OK, "Error Changing Setting. Error Number:91");
    dialog.cmdOK_Click();
    EXPECT_TRUE(dialog.isVisible());
    // gSubForms is global and outlives this test body, so the entry is put back.
    gSubForms[PreferencesId] = preferences;
}

TEST_F(StartUpWindows, HelpShowsItsTopic) {
    frmSetStartUpWindows dialog;
    dialog.cmdHelp_Click();
    EXPECT_EQ(shownHelpTopicClosingHelp(), 6400);
}

} // namespace
