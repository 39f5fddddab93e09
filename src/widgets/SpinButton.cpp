#include "widgets/SpinButton.h"

#include <QMouseEvent>

SpinButton::SpinButton(Qt::ArrowType arrow, QWidget* parent) : QToolButton(parent) {
    setArrowType(arrow);
    // The right button steps; it must not open a context menu as well.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    qint16 button = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        button = LeftButton;
        break;
    case Qt::RightButton:
        button = RightButton;
        break;
    case Qt::MiddleButton:
        button = MiddleButton;
        break;
    default:
        break;
    }
    QToolButton::mousePressEvent(event);
    emit MouseDown(button);
    event->accept();
}
