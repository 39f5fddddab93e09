#pragma once

#include <QString>
#include <array>
#include <optional>

// The meanings of a service's three auto-login settings and the user's two defaults, as the settings
// dialogs show them.

// AutoFillStatus: 0 not recorded and on, 1 recorded and on, 2 not recorded and off, 4 recorded and off.
struct AutoLoginStatusView {
    bool recorded = false;
    bool switchedOff = false;
};
// Nothing for a value that is not a status.
std::optional<AutoLoginStatusView> StatusView(qint32 status);
// The status with auto login switched the other way; nothing for a value that is not a status.
std::optional<qint32> FlippedStatus(qint32 status);
// The status that keeps the recording state and has auto login on or off.
qint32 StatusWithoutRecording(bool switchedOff);

// AutoFillBrowserOption 0 (use the default), 1, 2, 4, 8 and AutoFillFillLevel 0 (use the default), 1, 2, 4:
// the value of each option button and back; -1 for a value no button stands for.
inline constexpr std::array<qint32, 5> BrowserOptionValues = {0, 1, 2, 4, 8};
inline constexpr std::array<qint32, 4> FillOptionValues = {0, 1, 2, 4};
int BrowserOptionButton(qint32 value);
int FillOptionButton(qint32 value);

// The position of a default among its choices, as its caption shows it ("Use Default Option (3)."); nothing
// for a value that is not a default.
std::optional<int> DefaultBrowserPosition(qint32 value);
std::optional<int> DefaultFillPosition(qint32 value);
QString DefaultOptionCaption(int position);

// The login address shown for a service without a recording.
QString NoLoginAddressText();
