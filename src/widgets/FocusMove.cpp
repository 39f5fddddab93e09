#include "widgets/FocusMove.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

bool FocusMovedWithinWindow(const QWidget& left, const QFocusEvent& event) {
    if (event.reason() == Qt::PopupFocusReason)
        return false;
    // Qt names the new focus owner before it tells the old one.
    const QWidget* now = QApplication::focusWidget();
    return now && now != &left && !left.isAncestorOf(now) && now->window() == left.window() && left.isVisible();
}
