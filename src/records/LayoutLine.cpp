#include "records/LayoutLine.h"

#include <QPainter>

LayoutLine::LayoutLine(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LayoutLine::setEnds(QPoint from, QPoint to) {
    m_from = from;
    m_to = to;
    // The widget covers the line's bounding box, at least one pixel each way.
    setGeometry(QRect(from, to).normalized().adjusted(0, 0, 1, 1));
    update();
}

void LayoutLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(m_from - pos(), m_to - pos());
}
