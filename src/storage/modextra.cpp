/*
 * Helpers for input windows that keep no state: one gets a folder from the desktop, the other
 * works out a numeric box's next text.
 */
#include "storage/modextra.h"

#include "base/VbText.h"
#include "platform/desktop/Desktop.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString BrowseForFolder() {
    return desktop().browseForFolder(QStringLiteral("Please select a folder to place Export Files"));
}

QString StepNumericValue(bool up, qint16 button, const QString& currentText, qint32 minimum, qint32 maximum) {
    // A pasted number beyond the 32-bit range is taken at the range's end rather than overflowing.
    constexpr double lowest = std::numeric_limits<qint32>::min();
    constexpr double highest = std::numeric_limits<qint32>::max();
    const double read = Val(currentText);
    // NaN is caught first because clamp would let it through. The 64-bit value leaves room to step
    // past a 32-bit bound before it is cut back: 95 plus 10 with maximum 100 gives 105, then 100.
    qint64 value = std::isnan(read) ? 0 : RoundHalfEven(std::clamp(read, lowest, highest));

    const qint64 step = button == 1 ? 1 : button == 2 ? 10 : 0;
    if (step != 0) {
        if (up) {
            value += step;
            if (value > maximum)
                value = maximum;
        } else {
            value -= step;
            if (value < minimum)
                value = minimum;
        }
    }
    return QString::number(value);
}
