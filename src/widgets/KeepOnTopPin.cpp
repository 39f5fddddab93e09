/*
 * Sets up a checkable tool button with a fixed caption and the given tip.
 */
#include "widgets/KeepOnTopPin.h"

#include <QToolButton>

QToolButton* NewKeepOnTopPin(const QString& toolTip, QWidget* parent) {
    auto* pin = new QToolButton(parent);
    pin->setCheckable(true);
    pin->setText(QStringLiteral("Keep on Top"));
    pin->setToolTip(toolTip);
    return pin;
}
