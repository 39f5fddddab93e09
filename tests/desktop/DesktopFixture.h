#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class QTabWidget;
class QWidget;

// Tests on a real desktop: an X server with a window manager that frames windows and a tray panel that keeps
// part of the screen for itself. A run without them fails instead of passing unseen on the offscreen platform.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// Waits until the window manager has framed window (its frame is known to Qt); false after several seconds.
bool WaitUntilFramed(QWidget& window);

// The checks DesktopTest makes, for fixtures of other kinds: fails the test (fatally) off a real desktop.
void RequireRealDesktop();

// What of window, as it shows on the desktop, a person cannot reach: its frame, title bar included, off the
// screen's free area, or a button that is not whole in the window's visible part or that a click at its centre
// does not reach (another window or control lies over it). A button in a part that scrolls is scrolled into
// view first, as a person does.
QStringList OutOfReachOnDesktop(QWidget& window);

// Once the window manager has framed window and the window has settled, fails the test with every part of it
// out of reach, on each page of tabs in turn (when given).
void ExpectInReachOnDesktop(QWidget& window, const QString& name, QTabWidget* tabs = nullptr);
