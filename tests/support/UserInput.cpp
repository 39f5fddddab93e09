/*
 * Sends test input through Qt's event handling, so controls react as they do to a real user. Keys
 * go to the widget that has the focus when the call is made, so a test activates its window first.
 */
#include "support/UserInput.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace userinput {

namespace {

// Null means the failure is already recorded; the test runs on, so callers must stop by
// themselves.
QWidget* focused() {
    QWidget* widget = QApplication::focusWidget();
    if (!widget)
        ADD_FAILURE() << "no control has the focus";
    return widget;
}

} // namespace

void activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (QWidget* widget = focused())
        QTest::keyClick(widget, key, modifiers);
}

void type(const QString& keys) {
    QWidget* widget = focused();
    if (!widget)
        return;
    for (const QChar key : keys) {
        // A letter beyond ASCII comes as a keyboard gives it: the key of its capital, with the letter as text.
        if (key.unicode() < 0x80)
            QTest::keyClick(widget, key.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key.toUpper().unicode()), QString(key), Qt::NoModifier);
    }
}

void retype(const QString& keys) {
    press(Qt::Key_End);
    press(Qt::Key_Home, Qt::ShiftModifier);
    press(Qt::Key_Delete);
    type(keys);
}

void clickInto(QWidget& control) {
    QWidget* window = control.window();
    // The click goes to the native window, which exists once the window has been shown; a control
    // lying over this one would receive it.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control.mapTo(window, control.rect().center()));
}

void wheelNotch(QWidget& control, bool down) {
    // Qt counts 120 for a 15 degree notch, and negative values scroll down.
    const QPoint at = control.rect().center();
    QWheelEvent notch(at, control.mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&control, &notch);
}

} // namespace userinput
