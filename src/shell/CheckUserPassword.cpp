/*
 * Checks a typed password by hashing it three times and comparing the result with the session's
 * hash.
 */
#include "shell/CheckUserPassword.h"

#include "base/SecretText.h"
#include "shell/SessionState.h"
#include "storage/modEncryptionFunctions.h"

bool CheckUserPassword(const QString& password) {
    QString hash = password;
    for (int round = 0; round < 3; ++round)
        hash = OneWayHash(hash, OWH_MD5_PRINTABLE);
    // An empty session hash matches no password.
    const bool correct = !gCurrentUser.SessionHash.isEmpty() && hash == gCurrentUser.SessionHash;
    WipeText(hash);
    gPasswordCheckResult = correct ? 1 : 2;
    return correct;
}
