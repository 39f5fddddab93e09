#pragma once

#include <QBoxLayout>
#include <QScrollArea>

// The part of a window that scrolls when the window's screen is too small for it, so that the rest of the
// window (its buttons) stays in view. Until then it looks, sizes and holds its window's size as its rows
// alone would.
class ScrollingPart : public QScrollArea {
    Q_OBJECT

public:
    // Rows laid out in direction, spacing apart.
    ScrollingPart(QBoxLayout::Direction direction, int spacing);

    // The layout of what scrolls.
    QBoxLayout& rows() const { return *m_rows; }

    // From now on the window may be made lower than the rows, which then scroll, and narrower than them
    // where the window's smallest size says so.
    void letScroll();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Whether the rows are taller than the part, so that the vertical scroll bar takes room beside them.
    bool scrollsDown() const;

    QBoxLayout* m_rows;
    bool m_scrolls = false;
    bool m_scrolledDown = false;
};
