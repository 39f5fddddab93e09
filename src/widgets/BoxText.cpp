/*
 * Sets the text first, because setText moves the cursor to the end.
 */
#include "widgets/BoxText.h"

#include <QLineEdit>

void SetBoxText(QLineEdit& box, const QString& value) {
    box.setText(value);
    box.setCursorPosition(0);
}
