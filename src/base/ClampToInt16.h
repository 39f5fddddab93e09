#pragma once

#include <QtGlobal>
#include <algorithm>
#include <limits>

// Record numbers, counts and window coordinates go into 16-bit stored values: one that does not fit is held
// at the nearest end of the range, never wrapped round to another value.
constexpr qint16 ClampToInt16(qint64 value) {
    return static_cast<qint16>(
        std::clamp<qint64>(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}
