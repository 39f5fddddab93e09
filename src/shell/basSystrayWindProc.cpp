/*
 * Turns mouse messages from the tray icon into windows and menus. SysTrayWindowProc chooses by the
 * message and by whether gLoggedInUserName is set, and hands a logged-in user's click to
 * SysTrayClickAction, which follows that user's preference. The single-click and double-click
 * branches each test SYSTRAY_RQD_CLKS, so for a given user at most one of the two gestures runs
 * the action.
 */
#include "shell/basSystrayWindProc.h"

#include "base/RuntimeError.h"
#include "platform/desktop/Desktop.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"

bool TrayIconInUse() {
    return gGlobalPrefs.Systray_Icon_Enabled && desktop().trayIconPresent();
}

void SysTrayWindowProc(int mouseMessage) {
    frmLogin& login = LoginWindow();
    const bool loggedIn = !gLoggedInUserName.isEmpty();
    try {
        switch (mouseMessage) {
        case DesktopBackend::TrayLeftButtonUp:
            if (loggedIn && gCurrentUser.SYSTRAY_RQD_CLKS == 1)
                SysTrayClickAction();
            break;
        case DesktopBackend::TrayLeftDoubleClick:
            if (!loggedIn) {
                login.setWindowState(Qt::WindowNoState);
                login.show();
                break;
            }
            ResetInactivityTimer();
            if (gCurrentUser.SYSTRAY_RQD_CLKS == 2)
                SysTrayClickAction();
            break;
        case DesktopBackend::TrayRightButtonUp:
            // On Windows a tray menu closes on a click elsewhere only if its owner is the
            // foreground window, so this must come before popUpMenu.
            desktop().setForegroundWindow(&login);
            desktop().popUpMenu(loggedIn ? login.TVKLoggedInMenu : login.TVKNotLoggedInMenu);
            break;
        default:
            break;
        }
    } catch (const RuntimeError&) {
        // A click on the icon never reports a failure.
    }
}

void SysTrayClickAction() {
    switch (gCurrentUser.SYSTRAY_CLK_ACTION) {
    case 1:
        ShowMainWindow(MainWindowId::PasswordScreen);
        break;
    case 2:
        ShowMainWindow(MainWindowId::FormFiller);
        break;
    case 3:
        desktop().popUpMenu(LoginWindow().TVKLoggedInMenu);
        break;
    default:
        ShowMainWindow(MainWindowId::FormFiller);
        ShowMainWindow(MainWindowId::PasswordScreen);
        break;
    }
}
