/*
 * Checks the two ways of resetting the session globals. Each test first moves the globals away
 * from their starting values, then resets and compares. With true the user, the key and the
 * current service record survive; with false they are cleared, while the user's preferences
 * remain.
 */
#include "ShellFixture.h"

#include "shell/SessionState.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ServiceRecord.h"

#include <algorithm>

namespace {

using SessionStateTest = ShellTest;

// Each value must differ from the one expected after a reset, or the comparison would pass without
// a reset. A new session global belongs both here and in expectSessionGlobalsAtStart.
void dirtySession() {
    gSessionLocked = 1;
    gPasswordScreenLoaded = gFormFillerLoaded = true;
    gPasswordScreenOnTop = gFormFillerOnTop = true;
    gPasswordWindowLayout = 4;
    gIdleMinutes = 9;
    gDraggedFieldIndex = 3;
    gRecordingStatus = 1;
    gLoggingOut = gClosingWithoutPrompts = gSkipRecordsetClose = true;
    gPasswordCheckResult = 1;
    gLoggedInUserName = QStringLiteral("alice");
    gCurrentUser.SessionHash = QStringLiteral("0123456789abcdef");
    gCurrentUser.EXIT_ON_LOGOUT = true;
    gCurrentServiceRecord.isp_name = QStringLiteral("bank");
    SetEncryptionKey(ENC_BLOWFISH, QStringLiteral("a key"));
}

void expectSessionGlobalsAtStart() {
    EXPECT_EQ(gSessionLocked, 0);
    EXPECT_FALSE(gPasswordScreenLoaded || gFormFillerLoaded || gPasswordScreenOnTop || gFormFillerOnTop);
    // The layout starts at 2, not 0, which is why it is dirtied with 4.
    EXPECT_EQ(gPasswordWindowLayout, 2);
    EXPECT_EQ(gIdleMinutes, 0);
    EXPECT_EQ(gDraggedFieldIndex, NoDraggedField);
    EXPECT_EQ(gRecordingStatus, 0);
    EXPECT_FALSE(gLoggingOut || gClosingWithoutPrompts || gSkipRecordsetClose);
    EXPECT_EQ(gPasswordCheckResult, 0);
}

// A key counts as set when at least one word of the schedule is not zero; a cleared schedule is
// zero throughout.
bool keySet() {
    return std::any_of(gBlowfishKeySchedule.begin(), gBlowfishKeySchedule.end(), [](quint32 w) { return w != 0; });
}

TEST_F(SessionStateTest, KeepingTheUserResetsOnlyTheSessionGlobals) {
    dirtySession();

    ResetSessionState(true);

    expectSessionGlobalsAtStart();
    EXPECT_EQ(gLoggedInUserName, QStringLiteral("alice"));
    EXPECT_FALSE(gCurrentUser.SessionHash.isEmpty());
    EXPECT_EQ(gCurrentServiceRecord.isp_name, QStringLiteral("bank"));
    EXPECT_TRUE(keySet());
}

TEST_F(SessionStateTest, TheLogOutResetForgetsTheUserTheKeyAndTheRecordsButKeepsThePreferences) {
    dirtySession();

    ResetSessionState(false);

    expectSessionGlobalsAtStart();
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
    EXPECT_TRUE(gCurrentUser.SessionHash.isEmpty());
    // The session hash and this preference live in the same struct, so the reset must clear the
    // one field without replacing the whole of gCurrentUser.
    EXPECT_TRUE(gCurrentUser.EXIT_ON_LOGOUT);
    EXPECT_TRUE(gCurrentServiceRecord.isp_name.isEmpty());
    EXPECT_FALSE(keySet());
}

} // namespace
