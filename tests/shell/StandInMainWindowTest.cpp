/*
 * Drives the "Preferences..." entry in the menus of the main windows. The action is found by its
 * text and triggered, and the result is read from gSubForms, where slot 2 holds the preferences
 * window while it is open.
 */
#include "ShellFixture.h"

#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmPMPref.h"

#include <QAction>

namespace {

using StandInMainWindowTest = LoggedInTest;

// The text must match exactly, with the ampersand and the dots; without a match the result is
// null.
QAction* menuEntry(QWidget& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Without a tray the main windows are the only way to the preferences.
TEST_F(StandInMainWindowTest, PreferencesOpensThePreferencesWindowFromEitherMainWindow) {
    user.trayAvailable = false;
    for (MainWindowId id : {MainWindowId::PasswordScreen, MainWindowId::FormFiller}) {
        QWidget& window = MainWindow(id).window();
        SCOPED_TRACE(window.windowTitle().toStdString());
        QAction* preferences = menuEntry(window, QStringLiteral("&Preferences..."));
        ASSERT_NE(preferences, nullptr);
        bool preferencesShown = false;
        // Has to be queued before the trigger, which returns only after the modal window has been
        // closed from inside its own loop.
        whenModal([&preferencesShown] {
            auto* shown = qobject_cast<frmPMPref*>(shownSubForm(2));
            preferencesShown = shown != nullptr;
            if (shown)
                shown->CancelButton_Click();
        });

        preferences->trigger();

        EXPECT_TRUE(preferencesShown);
        EXPECT_EQ(gSubForms[2], nullptr);
    }
}

TEST_F(StandInMainWindowTest, PreferencesWhileRecordingALoginIsRefused) {
    QAction* preferences =
        menuEntry(MainWindow(MainWindowId::PasswordScreen).window(), QStringLiteral("&Preferences..."));
    ASSERT_NE(preferences, nullptr);
    gRecordingStatus = 1;
    user.answerNextBox(mb::OK, QStringLiteral("Cannot change Preference settings whilst Auto Login Recording"));

    preferences->trigger();

    // The refusal comes before any window is created, so the slot stays empty.
    EXPECT_EQ(gSubForms[2], nullptr);
    EXPECT_TRUE(user.allAnswersUsed());
}

} // namespace
