/*
 * Rounds halves away from zero and limits the value to 1e15 either way before the cast to qint64,
 * which larger doubles would overflow.
 */
#include "records/ClampedNumbers.h"

#include "base/VbText.h"

#include <QString>
#include <algorithm>
#include <cmath>

qint16 LeadingRecordNumber(const QString& text) {
    const double value = Val(text);
    if (!std::isfinite(value))
        return 0;
    return ClampToInt16(static_cast<qint64>(std::clamp(std::round(value), -1e15, 1e15)));
}
