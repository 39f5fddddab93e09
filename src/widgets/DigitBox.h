#pragma once

#include <QLineEdit>

// A box that takes up to a fixed number of decimal digits from the keyboard and nothing else; a stored number
// is shown whole, however many digits it has. Entering it selects the whole value, so typing replaces it.
class DigitBox : public QLineEdit {
    Q_OBJECT

public:
    explicit DigitBox(int digits, QWidget* parent = nullptr);

    // The digits as a number; 0 for an empty box.
    qint16 value() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
};
