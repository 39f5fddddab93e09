#include "shell/SessionState.h"

#include "base/SecretText.h"
#include "platform/browser/BrowserProfile.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/FormFillerRecord.h"
#include "userdb/ServiceRecord.h"

UserPreferences gCurrentUser;
QString gLoggedInUserName;
qint32 gSessionLocked = 0;
qint32 gIdleMinutes = 0;
qint32 gDeferredActionCode = 0;
bool gLoggingOut = false;
bool gClosingWithoutPrompts = false;
qint32 gPasswordCheckResult = 0;
qint32 gRecordingStatus = 0;
bool gPasswordScreenLoaded = false;
bool gPasswordScreenOnTop = false;
bool gFormFillerLoaded = false;
bool gFormFillerOnTop = false;
qint16 gDraggedFieldIndex = NoDraggedField;
qint32 gPasswordWindowLayout = 2;
qint32 gInsertEditMode = 0;
bool gAboutBoxOpen = false;

namespace {

// Counts the sessions ended since the start.
quint64 sessionsEnded = 0;

} // namespace

SessionWatch::SessionWatch() : m_session(sessionsEnded) {}

bool SessionWatch::ended() const {
    return sessionsEnded != m_session;
}

void ResetSessionState(bool keepUser) {
    gSessionLocked = 0;
    gPasswordScreenLoaded = false;
    gFormFillerLoaded = false;
    gPasswordWindowLayout = 2;
    gIdleMinutes = 0;
    gFormFillerOnTop = false;
    gPasswordScreenOnTop = false;
    gDraggedFieldIndex = NoDraggedField;
    gRecordingStatus = 0;
    gLoggingOut = false;
    gClosingWithoutPrompts = false;
    gPasswordCheckResult = 0;
    gSkipRecordsetClose = false;
    if (keepUser)
        return;
    ++sessionsEnded;
    gLoggedInUserName.clear();
    // The account's cookies and site data stay in its own folder, out of the next user's reach.
    SetBrowserDataOwner(QString());
    // The check hash is only needed while the session lasts; the preferences stay for the log-out to read.
    WipeText(gCurrentUser.SessionHash);
    ClearEncryptionKey(ENC_BLOWFISH);
    BlankServiceStructure(gCurrentServiceRecord);
    BlankFFStructure(gFormFillerRecord);
}
