#pragma once

#include "shell/MainWindows.h"

#include <QRect>
#include <QString>

class QWidget;

// The rules both main windows follow when they are closed, minimised or restored, and when their menu logs
// the user out.

// The question before a log-out, or before the end of the program when a log-out ends it.
QString LogOutQuestion();

// The window menu's "Log Out": asks (No by default); Yes lets the shell log out on its next tick.
void ConfirmLogOut();

// A main window's close request. When the window is the last way into the session (no tray icon, the other
// main window not loaded), the user is asked first, unless the desktop session ends or a log-out runs; No
// keeps the window and gives false. Otherwise the window is unloaded through the shell; as the last window it
// also closes the user database and lets the shell log out on its next tick.
bool CloseMainWindow(MainWindowId id, bool sessionEnding);

// After a main window's state changed. Restored while the session is locked: the password is asked for and
// the window goes back to minimised. A window that lives in the tray only (tray icon on, no task-bar panels)
// hides when minimised and stays out of the task bar when restored.
void FollowMainWindowState(MainForm& form);

// The primary screen's extent; empty when there is no screen.
QRect PrimaryScreenGeometry();

// At load: moves a main window to its stored position (pixels). A coordinate that is unset (0) or off the
// screen keeps the window's own.
void MoveToStoredPosition(QWidget& window, qint16 storedX, qint16 storedY);

// At unload: when the window is not minimised and lies on the screen, its position becomes the stored one,
// saved under the window's id (with its layout) when the user keeps the screen layout on exit.
void StoreWindowPosition(const QWidget& window, MainWindowId id, qint16& storedX, qint16& storedY, qint32 windowSize);
