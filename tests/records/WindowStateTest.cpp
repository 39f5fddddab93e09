/*
 * Checks how the password screen's window follows the preferences, the tray icon and the session
 * lock. The tests set the global preferences first, then load, restore or minimise the screen and
 * read the outcome from the window. What is decided at load needs a reload or unload for each
 * case, while the minimising cases reuse one window.
 */
#include "RecordsFixture.h"

#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "storage/modMasterDBDataAccess.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

class WindowStateTest : public PasswordScreenTest {
protected:
    // The tray icon on or off, as the installation-wide preference and the desktop have it.
    void useTray(bool on) {
        gGlobalPrefs.Systray_Icon_Enabled = on;
        if (on)
            user.addTrayIcon(QStringLiteral("Tarvik"), [](int) {});
        else
            user.removeTrayIcon();
    }
};

TEST_F(WindowStateTest, TheTaskBarButtonFollowsTheTrayAndThePreferenceAtLoad) {
    struct Case {
        bool tray;
        bool taskBarPanels;
        bool inTaskBar;
    };
    // The button is missing in just one of these cases, with the tray on and the task bar panels
    // off. Without a tray it is there whatever the panel preference says.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        gGlobalPrefs.Systray_Icon_Enabled = c.tray;
        gCurrentUser.TASKBAR_PANELS = c.taskBarPanels;
        reloadScreen();
        EXPECT_EQ(screen().VisibleInTaskBar(), c.inTaskBar) << c.tray << c.taskBarPanels;
        EXPECT_EQ(user.isVisibleInTaskBar(&screen()), c.inTaskBar) << c.tray << c.taskBarPanels;
    }
}

TEST_F(WindowStateTest, AStoredPositionOnTheScreenPlacesTheWindow) {
    const QRect available = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        int x;
        int y;
        QPoint placed;
    };
    // On a screen of 800 by 600 the last two cases are 810,0 and 0,600. Pixels run from 0 to 799
    // and 0 to 599, so both lie outside and the window goes to 0,0.
    const Case cases[] = {
        {40, 30, {40, 30}},
        {available.width() + 10, 0, {0, 0}},
        {0, available.height(), {0, 0}},
    };
    for (const Case& c : cases) {
        // The unload stores where the window was; the stored position is set after it.
        UnloadMainWindow(MainWindowId::PasswordScreen);
        gCurrentUser.MAIN_SCREEN_X = static_cast<qint16>(c.x);
        gCurrentUser.MAIN_SCREEN_Y = static_cast<qint16>(c.y);
        ShowMainWindow(MainWindowId::PasswordScreen);
        EXPECT_EQ(screen().pos(), c.placed) << c.x << "," << c.y;
    }
}

TEST_F(WindowStateTest, RestoringWhileLockedAsksForThePasswordAndStaysMinimised) {
    // Registers a plain widget as sub form 4, the one the locked restore opens, so the test can
    // find it in gSubForms without the real password window.
    RegisterSubFormFactory(4, [] { return new QWidget; });
    useTray(false);
    screen().showMinimized();
    gSessionLocked = 1;

    screen().showNormal();

    EXPECT_TRUE(screen().isMinimized());
    ASSERT_NE(gSubForms[4], nullptr);
    EXPECT_TRUE(gSubForms[4]->isVisible());
    gSessionLocked = 0;
}

TEST_F(WindowStateTest, MinimisingHidesToTheTrayOnlyWithoutATaskBarButton) {
    struct Case {
        bool tray;
        bool taskBarPanels;
        bool hidden;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        useTray(c.tray);
        gCurrentUser.TASKBAR_PANELS = c.taskBarPanels;
        // Brings the window back from the hidden or minimised state of the case before, so that
        // the next minimising is a real change of state.
        screen().showNormal();

        // As the window manager minimises it.
        screen().setWindowState(Qt::WindowMinimized);

        EXPECT_EQ(screen().isHidden(), c.hidden) << c.tray << c.taskBarPanels;
    }
}

} // namespace
