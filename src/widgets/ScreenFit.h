#pragma once

#include <QSize>

class QWidget;

// Keeps windows within reach when a layout or a larger text size grows them: the title bar and every button
// stay on the screen, where the user can still move, resize and close the window.

// The largest inner size the window can have with its frame and title bar on the part of its screen that
// windows may take (the screen less the desktop's panels).
QSize RoomOnScreen(const QWidget& window);

// Moves the window, as little as it can, so that its frame lies on that area; a window larger than the area
// keeps its title bar and left edge on it.
void KeepOnScreen(QWidget& window);
