#include "shell/VerifyLogin.h"

#include "base/SecretText.h"
#include "platform/desktop/MsgBox.h"
#include "shell/AccountBrowserData.h"
#include "shell/SessionState.h"
#include "storage/MasterDBTables.h"
#include "storage/StoredTextRoom.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/WrappedDataKey.h"

namespace {

qint16 readAccountRow(UserAccountRecord& row) {
    switch (GetUserRow(row)) {
    case RowDone:
        return LoginDone;
    case RowNoRows:
        MsgBox(QStringLiteral("There are no users defined in Master Database!"), mb::Information);
        return LoginNoAccounts;
    case RowNotFound:
        MsgBox(QStringLiteral("User Not found in Master Database!"), mb::Exclamation);
        return LoginNoSuchUser;
    default:
        MsgBox(QStringLiteral("Unspecified return value! 234986"), mb::Critical);
        return LoginFailed;
    }
}

// The opened database's preferences and its data key, made the active key. False (reported, and no key left
// set) when any of it failed.
bool loadSession(const QString& passwordKey) {
    QString dataKey;
    if (LoadUserPreferences(gCurrentUser) != 0 || !SettleDataKey(passwordKey, gCurrentUser.SessionHash, dataKey))
        return false;
    const bool unwrapped = !dataKey.isEmpty();
    if (unwrapped) {
        SetEncryptionKey(ENC_BLOWFISH, dataKey);
    } else {
        ClearEncryptionKey(ENC_BLOWFISH);
        MsgBox(QStringLiteral("The key of this account's records could not be read. The login has been cancelled."),
               mb::Critical);
    }
    WipeText(dataKey);
    return unwrapped;
}

} // namespace

qint16 VerifyLoginAndOpenUserDB(QString& username, QString& password) {
    // Nothing of an earlier session may carry over into this one.
    gCurrentUser = UserPreferences();
    UserAccountRecord row;
    row.USERNAME = username;
    const qint16 found = readAccountRow(row);
    if (found != LoginDone)
        return found;
    const bool storedPasswordUsed = password.isEmpty() && row.Password_On_Startup;
    if (storedPasswordUsed)
        password = row.Raw_Password;
    // Once the typed password opens the account, a stored one that differs does not.
    const bool storedPasswordBehind = row.Password_On_Startup && row.Raw_Password != password;
    WipeText(row.Raw_Password);

    QString passwordKey = OneWayHash(password, OWH_MD5_PRINTABLE);
    QString secondHash = OneWayHash(passwordKey, OWH_MD5_PRINTABLE);
    gCurrentUser.SessionHash = OneWayHash(secondHash, OWH_MD5_PRINTABLE);
    QString dbPassword = Sanitize(secondHash);
    WipeText(secondHash);
    const qint32 opened = OpenUserDatabase(row.Main_File_Location, row.Main_File_Name, dbPassword, false);
    WipeText(dbPassword);
    switch (opened) {
    case 0:
        break;
    case 5:
        WipeText(passwordKey);
        // A stored password falls behind when a run was ended between a password change and its update.
        MsgBox(storedPasswordUsed
                   ? QStringLiteral("The password stored for logging in without typing does not open this account. "
                                    "Please type your password.")
                   : QStringLiteral("You provided incorrect log in details. Rememeber passwords are case sensative. "
                                    "Please try again!"),
               mb::Exclamation);
        return LoginWrongPassword;
    default:
        WipeText(passwordKey);
        return static_cast<qint16>(opened);
    }

    ResetSessionState(true);
    bool loaded = false;
    try {
        loaded = loadSession(passwordKey);
    } catch (const RuntimeError& e) {
        ClearEncryptionKey(ENC_BLOWFISH);
        ShowApplicationError(QStringLiteral("Error while logging in."), 9997, e, mb::Critical);
    }
    WipeText(passwordKey);
    if (!loaded) {
        CloseUserDatabase();
        return LoginFailed;
    }
    // Stored again, so that the next log-in without typing opens the account.
    if (storedPasswordBehind && gCurrentUser.SAVE_PASSWORD && StoredTextFits(password, StoredPasswordLength, false))
        SetStoredPassword(password, true, username);
    gCurrentUser.UserName = username;
    gLoggedInUserName = username;
    UseAccountBrowserData(row);
    return LoginDone;
}
