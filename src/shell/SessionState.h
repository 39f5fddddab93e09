#pragma once

#include "userdb/UserDatabaseSession.h" // gSkipRecordsetClose
#include "userdb/UserPreferences.h"

#include <QString>

// The session's globals: who is logged in and what the session is doing. ResetSessionState brings them
// back to their start values at login and at log-out.

// The logged-in user's preferences, with the name and the session check hash.
extern UserPreferences gCurrentUser;
// The logged-in user's name; "" while nobody is logged in.
extern QString gLoggedInUserName;

// Non-zero while the session is locked for inactivity.
extern qint32 gSessionLocked;
// Lock-out timer ticks since the last ResetInactivityTimer.
extern qint32 gIdleMinutes;
// The action the start-up window's deferred-action timer runs next: 1 tray icon refresh, 3 task-bar
// refresh, 4 the login-recording wizard, any other value the unlock. 0 after every run.
extern qint32 gDeferredActionCode;

// Set before a confirmed log-out or exit: the main windows then skip their own "log out?" questions.
extern bool gLoggingOut;
// Set while the session closes every window: sub-windows then close without asking anything.
extern bool gClosingWithoutPrompts;

// Result of the password re-entry dialog: 1 correct, 2 wrong (also while the dialog is open),
// 3 cancelled, 0 before any check.
extern qint32 gPasswordCheckResult;
// Non-zero while the auto-login recorder or its configuration runs.
extern qint32 gRecordingStatus;

// The main windows: loaded, and their keep-on-top check boxes.
extern bool gPasswordScreenLoaded;
extern bool gPasswordScreenOnTop;
extern bool gFormFillerLoaded;
extern bool gFormFillerOnTop;

// The password screen field being dragged (field index 0 to 34); NoDraggedField when none.
constexpr qint16 NoDraggedField = -1;
extern qint16 gDraggedFieldIndex;

// The password screen's screen-size layout: 0 miniature, 1 small, 2 medium, 3 large, 4 maximum.
extern qint32 gPasswordWindowLayout;

// 1 when a record editor is to insert a new record, 0 when it is to edit the current one.
extern qint32 gInsertEditMode;

// The About window opened from the login window is loaded.
extern bool gAboutBoxOpen;

// Taken where work for the session begins: a box or a window's own loop lets the user end the session before the
// work goes on, and the work then stops.
class SessionWatch {
public:
    SessionWatch();
    // True once the session this was taken in has ended.
    bool ended() const;

private:
    quint64 m_session;
};

// keepUser False (the log-out) also forgets the user's name, leaves the browser without an owner, clears the
// encryption key and blanks the current service and form-filler records. gCurrentUser is left as it is.
void ResetSessionState(bool keepUser);
