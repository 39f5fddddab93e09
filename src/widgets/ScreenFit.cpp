#include "widgets/ScreenFit.h"

#include "widgets/ScrollingPart.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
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

// Moves the layout's item at index to the end of into, as it was there.
void moveItem(QBoxLayout& layout, int index, QBoxLayout& into) {
    const int stretch = layout.stretch(index);
    QLayoutItem* item = layout.takeAt(index);
    if (QWidget* widget = item->widget()) {
        into.addWidget(widget, stretch, item->alignment());
        delete item;
    } else if (QLayout* inner = item->layout()) {
        into.addLayout(inner, stretch);
    } else {
        into.addItem(item);
    }
}

bool fits(QSize size, QSize room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

// Fits its window to the window's screen as it is shown and as it grows.
class ScreenFitter : public QObject {
public:
    explicit ScreenFitter(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::Show)
            takeWrappedTextHeight();
        if (event->type() == QEvent::Show || grewTooLarge(*event))
            fit();
        return false;
    }

private:
    bool grewTooLarge(const QEvent& event) const {
        if (event.type() != QEvent::Resize || !m_window.isVisible())
            return false;
        return !fits(m_window.size(), RoomOnScreen(m_window));
    }

    void fit() {
        const QSize room = RoomOnScreen(m_window);
        // Made to scroll, the window is given the room it would like, not what a window too large for its
        // screen is left with.
        if (!fits(m_window.minimumSize(), room) && letContentScroll())
            m_window.resize(m_window.sizeHint().expandedTo(m_window.size()).boundedTo(room));
        const QSize smallest = m_window.minimumSize();
        if (!fits(smallest, room))
            m_window.setMinimumSize(smallest.boundedTo(room));
        if (!fits(m_window.size(), room))
            m_window.resize(m_window.size().boundedTo(room));
        KeepOnScreen(m_window);
    }

    // Text that wraps needs more height than a window's smallest size says, and the toolkit opens a window
    // no taller than part of its screen: the window takes what its width needs, as far as the screen has room.
    void takeWrappedTextHeight() {
        const QLayout* layout = m_window.layout();
        if (!layout || !layout->hasHeightForWidth())
            return;
        const int needs = qMin(layout->totalHeightForWidth(m_window.width()), RoomOnScreen(m_window).height());
        if (needs > m_window.height())
            m_window.resize(m_window.width(), needs);
    }

    // The window's scrolling parts give up room, and its layout the smallest size they held. False where it
    // has none.
    bool letContentScroll() {
        const QList<ScrollingPart*> parts = m_window.findChildren<ScrollingPart*>();
        if (parts.isEmpty())
            return false;
        for (ScrollingPart* part : parts)
            part->letScroll();
        if (QLayout* layout = m_window.layout())
            layout->activate();
        return true;
    }

    QWidget& m_window;
};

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

void FitToScreen(QWidget& window) {
    new ScreenFitter(window);
}

void FitToScreenAboveButtons(QWidget& window, int buttonRows) {
    auto* layout = qobject_cast<QBoxLayout*>(window.layout());
    Q_ASSERT(layout && layout->count() > buttonRows);
    auto* part = new ScrollingPart(layout->direction(), layout->spacing());
    const int scrolled = layout->count() - buttonRows;
    for (int row = 0; row < scrolled; ++row)
        moveItem(*layout, 0, part->rows());
    layout->insertWidget(0, part, 1);
    // Moved into the part, the fields came after the buttons in the Tab order: the buttons pass through a
    // widget of their own and back, which puts them after the fields again.
    QWidget passage;
    QVBoxLayout passageRows(&passage);
    for (int row = 0; row < buttonRows; ++row)
        moveItem(*layout, 1, passageRows);
    while (passageRows.count() > 0)
        moveItem(passageRows, 0, *layout);
    FitToScreen(window);
}
