#include "userdb/WrappedDataKey.h"

#include "base/SecretText.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/HeaderAccess.h"

#include <algorithm>

namespace {

// A data key is a printable hash: this many characters from blank to tilde. A wrap unwrapped under another
// password's key gives random bytes, which pass for one about once in eight million tries.
constexpr qsizetype DataKeyLength = 16;

bool isDataKey(const QString& text) {
    return text.size() == DataKeyLength &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; });
}

bool hasPendingWrap(const UserDBHeader& header) {
    return !header.Spare1.isEmpty() || !header.Spare2.isEmpty();
}

// The pending wrap was made for the password whose check hash this is.
bool pendingFor(const UserDBHeader& header, const QString& checkHash) {
    return !header.Spare1.isEmpty() && !checkHash.isEmpty() && header.Spare2 == checkHash;
}

void dropPendingWrap(UserDBHeader& header) {
    WipeText(header.Spare1);
    WipeText(header.Spare2);
}

} // namespace

QString UnwrapDataKey(const QString& wrapped, const QString& passwordKey) {
    SetEncryptionKey(ENC_BLOWFISH, passwordKey);
    QString dataKey = DecryptString(wrapped, ENC_BLOWFISH);
    ClearEncryptionKey(ENC_BLOWFISH);
    if (isDataKey(dataKey))
        return dataKey;
    WipeText(dataKey);
    return QString();
}

const QString& WrapForPassword(const UserDBHeader& header, const QString& checkHash) {
    return pendingFor(header, checkHash) ? header.Spare1 : header.Actual_Pwd;
}

void SetPendingWrap(UserDBHeader& header, const QString& wrapped, const QString& checkHash) {
    header.Spare1 = wrapped;
    header.Spare2 = checkHash;
}

void SettlePendingWrap(UserDBHeader& header, bool reKeyed) {
    if (reKeyed) {
        WipeText(header.Actual_Pwd);
        header.Actual_Pwd = header.Spare1;
    }
    dropPendingWrap(header);
    SaveUserDBHeader(header);
}

void WipeWraps(UserDBHeader& header) {
    WipeText(header.Actual_Pwd);
    dropPendingWrap(header);
}

bool SettleDataKey(const QString& passwordKey, const QString& checkHash, QString& dataKey) {
    UserDBHeader header;
    if (LoadUserDBHeader(header) != 0)
        return false;
    const bool reKeyed = pendingFor(header, checkHash);
    dataKey = UnwrapDataKey(WrapForPassword(header, checkHash), passwordKey);
    if (!dataKey.isEmpty() && hasPendingWrap(header))
        SettlePendingWrap(header, reKeyed);
    WipeWraps(header);
    return true;
}
