#pragma once

#include <QtGlobal>
#include <algorithm>
#include <limits>

class QString;

// Record numbers and counts go into 16-bit stored values and boxes: one that does not fit is held at the
// nearest end of the range, never wrapped round to another record.
constexpr qint16 ClampToInt16(qint64 value) {
    return static_cast<qint16>(
        std::clamp<qint64>(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

// A typed or pasted number as a whole number: its leading decimal value, rounded; 0 when it has none.
qint16 LeadingRecordNumber(const QString& text);
