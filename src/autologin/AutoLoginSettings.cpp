/*
 * Turns the stored auto-login numbers into what the dialogs show and back. The status functions
 * work by fixed cases, the option functions by a value's place in the tables of the header.
 */
#include "autologin/AutoLoginSettings.h"

#include <algorithm>

namespace {

template <size_t N> int indexOf(const std::array<qint32, N>& values, qint32 value) {
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

} // namespace

std::optional<AutoLoginStatusView> StatusView(qint32 status) {
    switch (status) {
    case 0:
        return AutoLoginStatusView{false, false};
    case 1:
        return AutoLoginStatusView{true, false};
    case 2:
        return AutoLoginStatusView{false, true};
    case 4:
        return AutoLoginStatusView{true, true};
    default:
        return std::nullopt;
    }
}

// Swaps 0 with 2 and 1 with 4, so two flips give the first status back; 3 is no status.
std::optional<qint32> FlippedStatus(qint32 status) {
    switch (status) {
    case 0:
        return 2;
    case 1:
        return 4;
    case 2:
        return 0;
    case 4:
        return 1;
    default:
        return std::nullopt;
    }
}

// Both results mean not recorded: a service at 4 that loses its recording while off goes to 2.
qint32 StatusWithoutRecording(bool switchedOff) {
    return switchedOff ? 2 : 0;
}

int BrowserOptionButton(qint32 value) {
    return indexOf(BrowserOptionValues, value);
}

int FillOptionButton(qint32 value) {
    return indexOf(FillOptionValues, value);
}

// The value 8 stands at place 4 and gives 4; 0 and an unknown value such as 3 give nothing.
std::optional<int> DefaultBrowserPosition(qint32 value) {
    const int button = BrowserOptionButton(value);
    return button >= 1 ? std::optional<int>(button) : std::nullopt;
}

std::optional<int> DefaultFillPosition(qint32 value) {
    const int button = FillOptionButton(value);
    return button >= 1 ? std::optional<int>(button) : std::nullopt;
}

QString DefaultOptionCaption(int position) {
    return QStringLiteral("Use Default Option (%1).").arg(position);
}

QString NoLoginAddressText() {
    return QStringLiteral("---Auto Login Data Not Defined---");
}
