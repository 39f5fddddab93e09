#pragma once

class QFocusEvent;
class QWidget;

// True when the focus that left lost went to another control of the same window: not to left's own list or
// menu, not to another window, and not away because the window is hiding or closing. A box that confirms its
// text on leaving confirms only then, while the window's data is still there.
bool FocusMovedWithinWindow(const QWidget& left, const QFocusEvent& event);
