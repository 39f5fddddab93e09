#include "widgets/DigitBox.h"

#include <QRegularExpressionValidator>
#include <QTimer>

DigitBox::DigitBox(int digits, QWidget* parent) : QLineEdit(parent) {
    setMaxLength(digits);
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
