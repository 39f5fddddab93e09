#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Keeps windows within reach when a layout or a larger text size grows them: the title bar and every button
// stay on the screen, where the user can still move, resize and close the window.

// The largest inner size the window can have with its frame and title bar on the part of its screen that
// windows may take (the screen less the desktop's panels).
QSize RoomOnScreen(const QWidget& window);

// Moves the window, as little as it can, so that its frame lies on that area; a window larger than the area
// keeps its title bar and left edge on it. A window the window manager has not framed yet is placed again, and
// kept on the screen with its real frame, once it has been.
void KeepOnScreen(QWidget& window);

// Moves the window so that its frame's top left corner, title bar included, lies at framePos; a window not
// framed yet is put there once the window manager has framed it.
void MoveFrameTo(QWidget& window, QPoint framePos);

// Keeps the window on its screen from now on: each time it is shown, and whenever it grows beyond the room
// on its screen, it is made no larger than that room, its smallest size too, and moved onto the free area.
// A window whose content could be taller than a small screen holds that content in a ScrollingPart, so
// that only the content, never the buttons, is given up.
void FitToScreen(QWidget& window);

// FitToScreen, with the window's content scrolling above its buttons: every row of the window's box layout
// but the last buttonRows moves, as it was, into a ScrollingPart that takes their place.
void FitToScreenAboveButtons(QWidget& window, int buttonRows = 1);
