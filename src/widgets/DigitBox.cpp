#include "widgets/DigitBox.h"

#include <QRegularExpressionValidator>
#include <QTimer>

DigitBox::DigitBox(int digits, QWidget* parent) : QLineEdit(parent) {
    // The validator limits typing only; a stored number with more digits (a window position on a wide
    // screen) is shown whole.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), this));
}

qint16 DigitBox::value() const {
    return static_cast<qint16>(text().toInt());
}

void DigitBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // After a click, once the click has placed the cursor.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
