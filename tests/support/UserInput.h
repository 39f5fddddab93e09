#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Input as a user gives it: keys go to the control that has the focus, the wheel to the control under the
// pointer. A control reached only through another one (the edit field of a list box) is never sent to.
namespace userinput {

// Shows window and makes it the active window, as a user's click on it does; the test fails when it does not become
// active.
void activate(QWidget& window);
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void type(const QString& keys);
// Replaces the text of the box that has the focus: all of it selected from the end, deleted, then keys typed.
void retype(const QString& keys);
// A click at the middle of control, given to its window as the pointer gives it.
void clickInto(QWidget& control);
// One notch of the wheel over the middle of control, down (towards later entries) or up.
void wheelNotch(QWidget& control, bool down);

} // namespace userinput
