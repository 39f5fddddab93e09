#include "widgets/ScrollingPart.h"

#include <QScrollBar>

namespace {

// The rows of a scrolling part: a change of their sizes is at once one of the part's, as it is for the rows
// a window holds itself.
class ScrolledRows : public QBoxLayout {
public:
    ScrolledRows(Direction direction, QWidget* content, QWidget& part) : QBoxLayout(direction, content), m_part(part) {}

    void invalidate() override {
        QBoxLayout::invalidate();
        m_part.updateGeometry();
    }

private:
    QWidget& m_part;
};

} // namespace

ScrollingPart::ScrollingPart(QBoxLayout::Direction direction, int spacing) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The window's first field takes the focus and Tab goes from field to field, as without the part.
    setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    m_rows = new ScrolledRows(direction, content, *this);
    m_rows->setContentsMargins(QMargins());
    m_rows->setSpacing(spacing);
    setWidget(content);
    // Seen as part of the window, not as a box of its own.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

void ScrollingPart::letScroll() {
    m_scrolls = true;
    updateGeometry();
}

QSize ScrollingPart::sizeHint() const {
    const QWidget* content = widget();
    return content->sizeHint().expandedTo(content->minimumSizeHint());
}

QSize ScrollingPart::minimumSizeHint() const {
    // As narrow as the rows can be, the vertical scroll bar beside them once that shows; the window's smallest
    // size narrows the part further where the screen is narrower. Once it scrolls, as low as a scroll bar can be.
    QSize smallest = widget()->minimumSizeHint();
    if (m_scrolls)
        smallest.setHeight(QScrollArea::minimumSizeHint().height());
    if (m_scrolledDown)
        smallest.rwidth() += verticalScrollBar()->sizeHint().width();
    return smallest;
}

bool ScrollingPart::hasHeightForWidth() const {
    return !m_scrolls && widget()->hasHeightForWidth();
}

int ScrollingPart::heightForWidth(int width) const {
    return widget()->heightForWidth(width);
}

void ScrollingPart::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    const bool scrolledDown = scrollsDown();
    if (scrolledDown != m_scrolledDown) {
        m_scrolledDown = scrolledDown;
        updateGeometry();
    }
}

bool ScrollingPart::scrollsDown() const {
    const QWidget* content = widget();
    const int needs =
        content->hasHeightForWidth() ? content->heightForWidth(width()) : content->minimumSizeHint().height();
    return needs > height();
}
