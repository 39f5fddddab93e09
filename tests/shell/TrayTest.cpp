/*
 * Clicks the tray icon through the simulated user and checks which window, menu or change of
 * session follows, first with nobody logged in and then with a user logged in. A menu entry is
 * queued with chooseNextMenuItem before the right click that pops the menu up, and answers to
 * message boxes are queued in the same way. Tests that end the program or the session call
 * settle() between the click and their look at the login window.
 */
#include "ShellFixture.h"

#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"

#include <QApplication>

namespace {

constexpr int LeftUp = DesktopBackend::TrayLeftButtonUp;
constexpr int Double = DesktopBackend::TrayLeftDoubleClick;
constexpr int RightUp = DesktopBackend::TrayRightButtonUp;

using NotLoggedInTrayTest = ShellTest;
using TrayTest = LoggedInTest;

// A window that is not loaded counts as not shown. So does a minimized one, which needs its own
// test because isVisible() stays true for a minimized window.
bool shown(MainWindowId id) {
    MainForm* form = MainWindowIfLoaded(id);
    return form && form->window().isVisible() && !form->window().isMinimized();
}

// Gives a case a start with neither window visible, so that one left over from the case before
// cannot pass for the result of this click.
void hideMainWindows() {
    for (MainWindowId id : {MainWindowId::PasswordScreen, MainWindowId::FormFiller})
        MainWindow(id).window().hide();
}

TEST_F(NotLoggedInTrayTest, ASingleClickDoesNothingADoubleClickShowsTheLoginWindow) {
    frmLogin& login = startUp();
    login.hide();

    user.clickTray(LeftUp);
    EXPECT_FALSE(login.isVisible());

    user.clickTray(Double);
    EXPECT_TRUE(login.isVisible());
}

TEST_F(NotLoggedInTrayTest, ARightClickPopsUpTheNotLoggedInMenu) {
    frmLogin& login = startUp();
    user.clickTray(RightUp);
    EXPECT_EQ(user.poppedMenus(), QStringList{QStringLiteral("TVKNotLoggedInMenu")});
    EXPECT_FALSE(login.mFile[5]->isVisible());
}

TEST_F(NotLoggedInTrayTest, ShowLoginScreenRestoresTheWindow) {
    frmLogin& login = startUp();
    login.hide();
    // The choice has to be queued first: the click pops the menu up, and the next check already
    // expects the entry's effect.
    user.chooseNextMenuItem(QStringLiteral("Show Login Screen"));
    user.clickTray(RightUp);
    EXPECT_TRUE(login.isVisible());
}

TEST_F(NotLoggedInTrayTest, GlobalPreferencesShowsTheLoginWindowThenTheDialog) {
    frmLogin& login = startUp();
    login.hide();
    bool loginShownFirst = false;
    // The callback runs while the dialog is open. It notes the login window's state at that
    // moment, as a check after the click could not tell which came first, and it closes the dialog
    // so that the click can return.
    whenModal([&] {
        loginShownFirst = login.isVisible();
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tarvik - Global Preferences"));
        dialog->close();
    });
    user.chooseNextMenuItem(QStringLiteral("Global Preferences"));
    user.clickTray(RightUp);
    EXPECT_TRUE(loginShownFirst);
}

TEST_F(NotLoggedInTrayTest, CloseRemovesTheIconAndEndsTheProgram) {
    startUp();
    user.chooseNextMenuItem(QStringLiteral("Close TVK"));
    user.clickTray(RightUp);
    EXPECT_FALSE(user.trayIconPresent());

    settle();
    EXPECT_EQ(LoginWindowIfLoaded(), nullptr);
}

TEST_F(TrayTest, TheClicksFollowTheNumberOfClicksTheUserWants) {
    struct Case {
        qint16 clicks;
        int message;
        bool acts;
    };
    // Action 1 shows the password screen alone, so that window tells whether the click acted.
    gCurrentUser.SYSTRAY_CLK_ACTION = 1;
    for (const Case& c :
         {Case{1, LeftUp, true}, Case{1, Double, false}, Case{2, LeftUp, false}, Case{2, Double, true}}) {
        SCOPED_TRACE(testing::Message() << c.clicks << " click(s), message " << c.message);
        gCurrentUser.SYSTRAY_RQD_CLKS = c.clicks;
        hideMainWindows();
        // A nonzero start makes a reset visible. A double click sets it to 0 even where one click
        // is wanted and nothing is shown; a button-up leaves the 3.
        gIdleMinutes = 3;

        user.clickTray(c.message);

        EXPECT_EQ(shown(MainWindowId::PasswordScreen), c.acts);
        EXPECT_EQ(gIdleMinutes, c.message == Double ? 0 : 3);
    }
}

TEST_F(TrayTest, TheClickActionChoosesWhatIsShown) {
    struct Case {
        qint16 action;
        bool passwordScreen;
        bool formFiller;
        QStringList menus;
    };
    gCurrentUser.SYSTRAY_RQD_CLKS = 1;
    for (const Case& c : {Case{0, true, true, {}}, Case{1, true, false, {}}, Case{2, false, true, {}},
                          Case{3, false, false, {QStringLiteral("TVKLoggedInMenu")}}}) {
        SCOPED_TRACE(c.action);
        gCurrentUser.SYSTRAY_CLK_ACTION = c.action;
        hideMainWindows();
        // The list of menus grows over the whole test. Taking what comes after this count leaves
        // the menus of the current case: one for action 3, none for the others.
        const qsizetype menusBefore = user.poppedMenus().size();

        user.clickTray(LeftUp);

        EXPECT_EQ(shown(MainWindowId::PasswordScreen), c.passwordScreen);
        EXPECT_EQ(shown(MainWindowId::FormFiller), c.formFiller);
        EXPECT_EQ(user.poppedMenus().mid(menusBefore), c.menus);
    }
}

TEST_F(TrayTest, TheShowEntriesLoadAWindowThatIsNotLoaded) {
    // Without the unload the entry might just show a window that is already there, and loading
    // would not be tested.
    UnloadMainWindow(MainWindowId::FormFiller);
    ASSERT_FALSE(gFormFillerLoaded);

    user.chooseNextMenuItem(QStringLiteral("Show Form Filler Screen"));
    user.clickTray(RightUp);

    EXPECT_EQ(user.poppedMenus(), QStringList{QStringLiteral("TVKLoggedInMenu")});
    EXPECT_TRUE(gFormFillerLoaded);
    EXPECT_TRUE(shown(MainWindowId::FormFiller));
}

TEST_F(TrayTest, WhileRecordingTheFormFillerPreferencesLogOutAndCloseAreRefused) {
    gRecordingStatus = 1;
    hideMainWindows();
    const std::pair<const char*, const char*> refusals[] = {
        {"Show Form Filler Screen", "Form Filler remains hidden whilst configuring the Auto Login."},
        {"Preferences", "Cannot change Preference settings whilst Auto Login Recording in process."},
        {"Log Out", "Cannot Logout while Auto Login Recording is in progress."},
        {"Close TVK", "Cannot Close program while Auto Login Recording is in progress."},
    };
    // Both the box's answer and the menu entry are used up within the click, so they are queued
    // ahead of it.
    for (const auto& [entry, message] : refusals) {
        user.answerNextBox(mb::OK, QString::fromUtf8(message));
        user.chooseNextMenuItem(QString::fromUtf8(entry));
        user.clickTray(RightUp);
    }

    EXPECT_FALSE(shown(MainWindowId::FormFiller));
    EXPECT_EQ(gLoggedInUserName, Alice);
    // Four entries give four boxes: after a refusal nothing more is asked, such as the log-out
    // question.
    EXPECT_EQ(user.boxes().size(), 4);

    // The password screen stays within reach while recording, which also shows that the menu still
    // works after the refusals.
    user.chooseNextMenuItem(QStringLiteral("Show Password Screen"));
    user.clickTray(RightUp);
    EXPECT_TRUE(shown(MainWindowId::PasswordScreen));
}

TEST_F(TrayTest, LockUserOutLocks) {
    user.chooseNextMenuItem(QStringLiteral("Lock User Out"));
    user.clickTray(RightUp);
    EXPECT_NE(gSessionLocked, 0);
}

TEST_F(TrayTest, PreferencesOpensThePreferencesOrWhileLockedTheUnlockDialog) {
    registerTestWindow(2, QStringLiteral("preferences"));
    bool preferencesShown = false;
    // The preferences are modal here, so the callback has to close them before clickTray can
    // return.
    whenModal([&preferencesShown] {
        preferencesShown = shownSubForm(2) != nullptr;
        gSubForms[2]->close();
    });
    user.chooseNextMenuItem(QStringLiteral("Preferences"));
    user.clickTray(RightUp);
    EXPECT_TRUE(preferencesShown);
    EXPECT_EQ(gSubForms[2], nullptr);

    // No modal callback is set for the second click, as it is expected to return with window 4
    // still open.
    LoginWindow().ActivateUserLockOut();
    user.chooseNextMenuItem(QStringLiteral("Preferences"));
    user.clickTray(RightUp);
    EXPECT_NE(shownSubForm(4), nullptr);
    EXPECT_EQ(gSubForms[2], nullptr);
}

TEST_F(TrayTest, LogOutAsksAndReturnsToTheLoginWindowEvenWhenTheUserExitsOnLogOut) {
    // With this set a log-out would normally end the program. A log-out chosen from the tray must
    // still leave the login window and the icon.
    gCurrentUser.EXIT_ON_LOGOUT = true;
    user.answerNextBox(mb::Cancel, QStringLiteral("Are you sure you want to log out?"));
    user.chooseNextMenuItem(QStringLiteral("Log Out"));
    user.clickTray(RightUp);
    EXPECT_EQ(gLoggedInUserName, Alice);

    user.answerNextBox(mb::OK, QStringLiteral("Are you sure you want to log out?"));
    user.chooseNextMenuItem(QStringLiteral("Log Out"));
    user.clickTray(RightUp);
    settle();

    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    ASSERT_NE(LoginWindowIfLoaded(), nullptr);
    EXPECT_TRUE(LoginWindow().isVisible());
    EXPECT_TRUE(user.trayIconPresent());
}

TEST_F(TrayTest, CloseLogsOutAndEndsTheProgram) {
    user.answerNextBox(mb::OK, QStringLiteral("Are you sure you want to completely close Tarvik?"));
    user.chooseNextMenuItem(QStringLiteral("Close TVK"));
    user.clickTray(RightUp);
    // The log-out and the icon's removal are expected by the time the click returns, the end of
    // the login window after settle().
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    EXPECT_FALSE(user.trayIconPresent());

    settle();
    EXPECT_EQ(LoginWindowIfLoaded(), nullptr);
}

} // namespace
