#pragma once

#include "storage/UserDBHeader.h"

#include <QString>

// The records' key of an account is kept in its header wrapped under the password key. A password change first
// commits the key wrapped for the new password beside the current wrap (with the new password's check hash),
// then re-keys the database, then makes that wrap the header's own: whichever point a killed run stopped at, the
// password that opens the database finds its wrap in the header.

// The data key that wrapped gives under passwordKey; "" when it gives none (another password's wrap).
QString UnwrapDataKey(const QString& wrapped, const QString& passwordKey);

// The wrap that belongs to the password whose session check hash is checkHash: the pending one when it was made
// for that password, else the header's own.
const QString& WrapForPassword(const UserDBHeader& header, const QString& checkHash);

// Puts the wrap made for the new password beside the current one.
void SetPendingWrap(UserDBHeader& header, const QString& wrapped, const QString& checkHash);
// Makes the pending wrap the header's own when the database was re-keyed to its password, else forgets it, and
// commits the header. A failed commit leaves the pending wrap for the next log-in to settle.
void SettlePendingWrap(UserDBHeader& header, bool reKeyed);
// Overwrites the wraps a header read into memory holds.
void WipeWraps(UserDBHeader& header);

// At log-in, for the password that opened the database: its data key into dataKey ("" when the header holds none
// for it, nothing then written). A change that re-keyed the database to this password is finished, and one that
// never did is forgotten, each by one commit of the header; a failed commit is reported and left for the next
// log-in. False (reported) when the header could not be read.
bool SettleDataKey(const QString& passwordKey, const QString& checkHash, QString& dataKey);
