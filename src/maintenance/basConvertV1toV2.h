#pragma once

#include "maintenance/V1Databases.h"

#include <QString>

// The conversion of a version-1 database set into accounts of the current master database: each
// version-1 account becomes an account with the same login password, its settings its preferences and its
// records the records of its new user database. The version-1 files are read, never written.

// The shell's ConvertV1DatabasesToV2 hands its calls to this module's, once registered.
namespace basConvertV1toV2 {

// Converts the set in folder (a "\" is added, in the caller's variable too), asking the user first.
// 0 done; 1 no version-1 master database there; 4 the user declined; 6 failed (reported).
qint16 ConvertV1DatabasesToV2(QString& folder);

// Converts one account as a whole: on any failure after its creation it is removed again, so no account is
// left half made. newName receives the name used. 0 imported; 1 abandoned (reported); 6 failed; 8 the name
// was taken.
qint16 ImportV1User(QString folder, const V1UserRecord& record, QString& newName);

// Stores the account's settings in the open user database's preferences. 0 done, 6 failed (reported).
qint16 ImportV1Preferences(const V1UserRecord& record);

} // namespace basConvertV1toV2

// Makes the conversion the one the shell's windows start.
void RegisterConvertV1toV2();
