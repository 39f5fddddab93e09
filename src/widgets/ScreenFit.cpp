#include "widgets/ScreenFit.h"

#include "widgets/ScrollingPart.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <utility>

namespace {

// Windows the desktop draws no frame around.
bool frameless(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return window.windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip ||
           type == Qt::SplashScreen || type == Qt::Desktop;
}

// The frame around the inner area as the desktop reports it now. The widget keeps a copy of it that can date from
// before the window manager framed the window; the window's own is kept up to date.
QMargins reportedFrame(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible())
        return handle->frameMargins();
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// Whether the window's frame is known: the window manager has framed the window, or it has no frame.
bool frameKnown(const QWidget& window) {
    return frameless(window) || !reportedFrame(window).isNull();
}

// The frame around the inner area. Until the window manager has framed the window (and for a hidden window, which
// it may frame anew) it is not known: then at least a title bar and thin borders, as desktops draw them.
QMargins frameMargins(const QWidget& window) {
    const QMargins known = reportedFrame(window);
    if (frameless(window) || (window.isVisible() && frameKnown(window)))
        return known;
    constexpr int Border = 4;
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(qMax(known.left(), Border), qMax(known.top(), titleBar + Border), qMax(known.right(), Border),
                    qMax(known.bottom(), Border));
}

// Where the frame's top left corner is: for a framed window, by the frame the desktop reports; else where the window
// was moved to.
QPoint framePosition(const QWidget& window) {
    if (!window.isVisible() || !frameKnown(window))
        return window.pos();
    const QMargins frame = reportedFrame(window);
    return window.geometry().topLeft() - QPoint(frame.left(), frame.top());
}

QSize frameExtent(const QWidget& window) {
    const QMargins frame = frameMargins(window);
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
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

// The window's helper object of that class (these helpers have no meta-object of their own), if any.
template <class Helper> Helper* helperOf(const QWidget& window) {
    for (QObject* child : window.children()) {
        if (auto* helper = dynamic_cast<Helper*>(child))
            return helper;
    }
    return nullptr;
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

private:
    bool grewTooLarge(const QEvent& event) const {
        if (event.type() != QEvent::Resize || !m_window.isVisible())
            return false;
        return !fits(m_window.size(), RoomOnScreen(m_window));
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

// Places and fits the window again once the window manager has framed it, with the frame it has: until then
// the window was placed and sized for a frame the desktop could only be guessed to draw, and the toolkit may
// have put the inner area, not the frame, where the frame was meant to be.
class FrameWatch : public QObject {
public:
    static FrameWatch& of(QWidget& window) {
        auto* watch = helperOf<FrameWatch>(window);
        return watch ? *watch : *new FrameWatch(window);
    }

    // The frame's top left corner is meant to be at framePos.
    void placeFrameAt(QPoint framePos) {
        m_framePos = framePos;
        watch();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Show)
            watch();
        return false;
    }

private:
    // The window manager frames a window as it maps it, soon after the show on an idle desktop and within
    // seconds on a busy one.
    static constexpr int CheckIntervalMs = 20;
    static constexpr int Checks = 10000 / CheckIntervalMs;

    explicit FrameWatch(QWidget& window) : QObject(&window), m_window(window) {
        m_checks.setInterval(CheckIntervalMs);
        connect(&m_checks, &QTimer::timeout, this, &FrameWatch::check);
        window.installEventFilter(this);
    }

    void watch() {
        if (!m_window.isVisible() || frameKnown(m_window) || m_checks.isActive())
            return;
        m_checksLeft = Checks;
        m_checks.start();
    }

    void check() {
        if (!m_window.isVisible() || --m_checksLeft < 0) {
            m_checks.stop();
            return;
        }
        // The frame may be known before the window manager has mapped the window, which places it once more.
        if (!frameKnown(m_window) || !m_window.windowHandle()->isExposed())
            return;
        m_checks.stop();
        if (m_framePos)
            MoveFrameTo(m_window, *std::exchange(m_framePos, std::nullopt));
        if (auto* fitter = helperOf<ScreenFitter>(m_window))
            fitter->fit();
        else
            KeepOnScreen(m_window);
    }

    QWidget& m_window;
    QTimer m_checks;
    int m_checksLeft = 0;
    std::optional<QPoint> m_framePos;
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
    QRect frame(framePosition(window), window.size() + frameExtent(window));
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    // The title bar before all else: it is how the window is moved.
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    MoveFrameTo(window, frame.topLeft());
}

void MoveFrameTo(QWidget& window, QPoint framePos) {
    if (window.isVisible() && frameKnown(window)) {
        if (framePos == framePosition(window))
            return;
        // A move places the frame by the widget's copy of it, which may not be the frame the desktop reports.
        const QPoint copiedFrameOffset = window.geometry().topLeft() - window.pos();
        const QMargins frame = reportedFrame(window);
        window.move(framePos + QPoint(frame.left(), frame.top()) - copiedFrameOffset);
        return;
    }
    if (framePos != window.pos())
        window.move(framePos);
    if (!frameKnown(window))
        FrameWatch::of(window).placeFrameAt(framePos);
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
