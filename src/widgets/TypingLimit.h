#pragma once

#include <QString>

class QLineEdit;

// A box's typing limit holds for what the user types, never for a stored value a window shows in it: a stored
// value longer than the limit is shown whole, and typing cannot make it longer still.

// The most characters the user may bring a box to when it shows a stored text of shownLength characters.
qsizetype TypingAllowance(int typingLimit, qsizetype shownLength);

// The most characters box takes from the keyboard.
void SetTypingLimit(QLineEdit& box, int typingLimit);

// Shows text in box whole, however long; the box then takes no more than TypingAllowance characters.
void ShowWholeText(QLineEdit& box, const QString& text);
