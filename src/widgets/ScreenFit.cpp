#include "widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

// The room the frame takes around the inner area. Before the desktop has framed the window it is not known:
// then a title bar and thin borders, as desktops draw them.
QSize frameExtent(const QWidget& window) {
    const QSize known = window.frameGeometry().size() - window.geometry().size();
    if (window.isVisible())
        return known;
    constexpr int Border = 4;
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return known.expandedTo(QSize(2 * Border, titleBar + 2 * Border));
}

// The part of the window's screen that windows may take (the screen less the desktop's panels).
QRect availableScreenArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QSize RoomOnScreen(const QWidget& window) {
    const QRect area = availableScreenArea(window);
    if (area.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return (area.size() - frameExtent(window)).expandedTo(QSize(1, 1));
}

void KeepOnScreen(QWidget& window) {
    const QRect area = availableScreenArea(window);
    if (area.isEmpty())
        return;
    QRect frame(window.pos(), window.size() + frameExtent(window));
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    // The title bar before all else: it is how the window is moved.
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    if (frame.topLeft() != window.pos())
        window.move(frame.topLeft());
}
