#pragma once

#include <QToolButton>

// The small up or down button next to a numeric box. It reports which mouse button pressed it, since the
// left button steps by one and the right button by ten.
class SpinButton : public QToolButton {
    Q_OBJECT

public:
    // The mouse buttons as the step routine numbers them.
    static constexpr qint16 LeftButton = 1;
    static constexpr qint16 RightButton = 2;
    static constexpr qint16 MiddleButton = 4;

    explicit SpinButton(Qt::ArrowType arrow, QWidget* parent = nullptr);

signals:
    void MouseDown(qint16 Button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
