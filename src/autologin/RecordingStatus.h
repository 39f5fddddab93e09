#pragma once

#include <QtGlobal>

// The values of gRecordingStatus, the state of the login recorder (0 when no recording runs).
namespace recording {
constexpr qint32 None = 0;
constexpr qint32 PageLoading = 1;
constexpr qint32 AwaitingUser = 2;
constexpr qint32 ActionRecorded = 3;
constexpr qint32 Completing = 5;
constexpr qint32 Cancelled = 6;
constexpr qint32 BrowserClosed = 7;
constexpr qint32 ManualStop = 8;
constexpr qint32 ActionAfterManualStop = 9;
constexpr qint32 Completed = 10;
constexpr qint32 NetworkDialog = 15;
constexpr qint32 NetworkDialogValueCopied = 16;
constexpr qint32 WizardOpen = 20;

inline bool networkDialogShown(qint32 status) {
    return status == NetworkDialog || status == NetworkDialogValueCopied;
}
} // namespace recording
