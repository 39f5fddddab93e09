#pragma once

#include <QString>

class QLineEdit;

// Puts value in the box with the cursor at its start, so that a value wider than the box shows its beginning
// (a path its root, a name its first words) instead of its end.
void SetBoxText(QLineEdit& box, const QString& value);
