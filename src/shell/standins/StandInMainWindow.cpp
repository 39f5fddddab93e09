#include "shell/standins/StandInMainWindow.h"

#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/basSystrayWindProc.h"
#include "shell/frmLogin.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

StandInMainWindow::StandInMainWindow(const QString& title, bool& loadedFlag) : m_loadedFlag(loadedFlag) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar;
    QMenu* session = menuBar->addMenu(QStringLiteral("&Session"));
    // Until the real windows bring their own options button, this reaches the preferences without a tray.
    connect(session->addAction(QStringLiteral("&Preferences...")), &QAction::triggered, this, &OpenPreferencesSubForm);
    session->addSeparator();
    connect(session->addAction(QStringLiteral("&Lock")), &QAction::triggered, this, &StandInMainWindow::mnuLock_Click);
    connect(session->addAction(QStringLiteral("Log &Out")), &QAction::triggered, this,
            &StandInMainWindow::mnuLogOut_Click);
    layout->setMenuBar(menuBar);
    layout->addWidget(new QLabel(QStringLiteral("This window is not built yet.")));
    m_loadedFlag = true;
}

void StandInMainWindow::Form_Unload() {
    m_loadedFlag = false;
}

void StandInMainWindow::mnuLock_Click() {
    LoginWindow().ActivateUserLockOut();
}

void StandInMainWindow::mnuLogOut_Click() {
    ResetInactivityTimer();
    gLoggingOut = true;
    LoginWindow().TimerLogOutUserSub.start();
}

void StandInMainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Restored while locked: the password first.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && gSessionLocked != 0) {
        OpenSubForm(4, 0, 0, true);
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void StandInMainWindow::closeEvent(QCloseEvent* event) {
    // Closing keeps the session while the tray can show the window again; the last window closed without
    // a tray ends the session.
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

MainForm* NewStandInFormFiller() {
    return new StandInMainWindow(QStringLiteral("Tarvik - Form Filler"), gFormFillerLoaded);
}
