#pragma once

#include <QWidget>

// A decorative straight line of a record window, placed by its end points in its container's pixels.
class LayoutLine : public QWidget {
    Q_OBJECT

public:
    explicit LayoutLine(QWidget* parent = nullptr);

    void setEnds(QPoint from, QPoint to);
    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
};
