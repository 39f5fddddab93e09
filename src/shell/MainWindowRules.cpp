/*
 * Decides what happens when a main window is closed, minimised, restored or placed, from the
 * session flags, the user's preferences and the tray icon. The log-out is not carried out here:
 * ConfirmLogOut and CloseMainWindow start the login window's timer and return, so the calling
 * window's code can finish first. The position functions work on the primary screen's extent.
 */
#include "shell/MainWindowRules.h"

#include "base/ClampToInt16.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/basSystrayWindProc.h"
#include "shell/frmLogin.h"
#include "userdb/UserPreferences.h"
#include "widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int YesNoQuestionDefaultNo = mb::YesNo + mb::Question + mb::DefaultButton2;

bool otherMainWindowLoaded(MainWindowId id) {
    return id == MainWindowId::PasswordScreen ? gFormFillerLoaded : gPasswordScreenLoaded;
}

// A stored coordinate when it lies on the screen's extent; -1 when unset (0) or off it.
int storedWindowCoordinate(qint16 stored, int screenExtent) {
    // On a screen 1920 pixels wide, 1 to 1919 are kept, while 0, negative values and 1920 give -1.
    return stored >= 1 && stored < screenExtent ? stored : -1;
}

} // namespace

QString LogOutQuestion() {
    return gCurrentUser.EXIT_ON_LOGOUT ? QStringLiteral("Are you sure you want to exit application?")
                                       : QStringLiteral("Are you sure you want to logout?");
}

void ConfirmLogOut() {
    ResetInactivityTimer();
    if (MsgBox(LogOutQuestion(), YesNoQuestionDefaultNo) != mb::Yes)
        return;
    // While this is set, CloseMainWindow does not ask the same question again.
    gLoggingOut = true;
    LoginWindow().TimerLogOutUserSub.start();
}

bool CloseMainWindow(MainWindowId id, bool sessionEnding) {
    const bool lastWindow = !TrayIconInUse() && !otherMainWindowLoaded(id);
    // The box stands last in the condition, so it appears only when the three tests before it
    // hold.
    if (!sessionEnding && lastWindow && !gLoggingOut && MsgBox(LogOutQuestion(), YesNoQuestionDefaultNo) != mb::Yes)
        return false;
    // The window is unloaded before the database closes, because its unload handling still saves
    // its last record numbers.
    UnloadMainWindow(id);
    if (lastWindow) {
        CloseUserDatabase();
        LoginWindow().TimerLogOutUserSub.start();
    }
    return true;
}

void FollowMainWindowState(MainForm& form) {
    QWidget& window = form.window();
    const bool trayOnly = !gCurrentUser.TASKBAR_PANELS && TrayIconInUse();
    if (!window.isMinimized() && gSessionLocked != 0) {
        OpenSubForm(4, 0, 0, true);
        // Minimising raises another state change; if the session is still locked then, no branch
        // matches a minimised window and the chain ends.
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        if (trayOnly)
            window.hide();
    } else if (window.isMinimized() && gSessionLocked == 0 && trayOnly) {
        window.hide();
    } else if (!window.isMinimized() && gSessionLocked == 0 && trayOnly) {
        form.setVisibleInTaskBar(false);
    }
}

QRect PrimaryScreenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void MoveToStoredPosition(QWidget& window, qint16 storedX, qint16 storedY) {
    const QRect screen = PrimaryScreenGeometry();
    const int x = storedWindowCoordinate(storedX, screen.width());
    const int y = storedWindowCoordinate(storedY, screen.height());
    // Each axis falls back by itself: stored values 300 and 0 move the window to x 300 and keep
    // its own y.
    MoveFrameTo(window, QPoint(x >= 0 ? x : window.pos().x(), y >= 0 ? y : window.pos().y()));
}

void StoreWindowPosition(const QWidget& window, MainWindowId id, qint16& storedX, qint16& storedY, qint32 windowSize) {
    const QRect screen = PrimaryScreenGeometry();
    const QPoint at = window.pos();
    if (at.x() >= screen.width() || at.y() >= screen.height() || window.isMinimized())
        return;
    // The caller's values change even when the layout is not kept on exit; only the
    // SaveScreenCoordinates call depends on that preference.
    storedX = ClampToInt16(at.x());
    storedY = ClampToInt16(at.y());
    if (gCurrentUser.SAVE_SCREEN_LAYOUT_ON_EXIT)
        SaveScreenCoordinates(static_cast<qint16>(id), storedX, storedY, windowSize);
}
