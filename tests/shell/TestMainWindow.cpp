/*
 * The constructor raises the caller's flag through a reference and Form_Unload lowers it, so that
 * bool must outlive the window; the two event handlers tie showing and hiding to the session's
 * state.
 */
#include "TestMainWindow.h"

#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/basSystrayWindProc.h"
#include "shell/frmLogin.h"

#include <QCloseEvent>

TestMainWindow::TestMainWindow(const QString& title, bool& loadedFlag) : m_loadedFlag(loadedFlag) {
    setWindowTitle(title);
    m_loadedFlag = true;
}

void TestMainWindow::Form_Unload() {
    m_loadedFlag = false;
}

void TestMainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The minimizing below brings another state change; !isMinimized() keeps that one from opening
    // the dialog again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && gSessionLocked != 0) {
        OpenSubForm(4, 0, 0, true);
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void TestMainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the widget alive.
    event->ignore();
    hide();
    if (TrayIconInUse())
        return;
    for (MainWindowId id : {MainWindowId::PasswordScreen, MainWindowId::FormFiller}) {
        if (MainForm* other = MainWindowIfLoaded(id); other && other->window().isVisible())
            return;
    }
    LoginWindow().TimerLogOutUserSub.start();
}
