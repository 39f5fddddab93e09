#pragma once

#include "base/ClampToInt16.h"

class QString;

// A typed or pasted number as a whole number: its leading decimal value, rounded; 0 when it has none.
qint16 LeadingRecordNumber(const QString& text);
