#pragma once

#include <gtest/gtest.h>

class QWidget;

// Tests on a real desktop: an X server with a window manager that frames windows and a tray panel that keeps
// part of the screen for itself. A run without them fails instead of passing unseen on the offscreen platform.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// The checks of DesktopTest, for fixtures of their own.
void ExpectDesktopSession();

// Waits until the window manager has framed window (its frame is known to Qt); false after a few seconds.
bool WaitUntilFramed(QWidget& window);
