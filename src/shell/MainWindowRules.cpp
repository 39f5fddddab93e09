#include "shell/MainWindowRules.h"

#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/basSystrayWindProc.h"
#include "shell/frmLogin.h"

namespace {

constexpr int YesNoQuestionDefaultNo = mb::YesNo + mb::Question + mb::DefaultButton2;

bool otherMainWindowLoaded(MainWindowId id) {
    return id == MainWindowId::PasswordScreen ? gFormFillerLoaded : gPasswordScreenLoaded;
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
    gLoggingOut = true;
    LoginWindow().TimerLogOutUserSub.start();
}

bool CloseMainWindow(MainWindowId id, bool sessionEnding) {
    const bool lastWindow = !TrayIconInUse() && !otherMainWindowLoaded(id);
    if (!sessionEnding && lastWindow && !gLoggingOut && MsgBox(LogOutQuestion(), YesNoQuestionDefaultNo) != mb::Yes)
        return false;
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
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        if (trayOnly)
            window.hide();
    } else if (window.isMinimized() && gSessionLocked == 0 && trayOnly) {
        window.hide();
    } else if (!window.isMinimized() && gSessionLocked == 0 && trayOnly) {
        form.setVisibleInTaskBar(false);
    }
}

int StoredWindowCoordinate(qint16 stored, int screenExtent) {
    return stored >= 1 && stored < screenExtent ? stored : -1;
}
