#pragma once

#include "storage/UserDBHeader.h"

#include <QString>

// Results of the load and save: 0 done, 4 the table has no row, 6 an error was reported.

// Copies the first Header row into hdr. When the load fails hdr is blank, never another account's header.
qint32 LoadUserDBHeader(UserDBHeader& hdr);
// Writes hdr over the first Header row, exactly as held; nothing is written on a failure.
qint32 SaveUserDBHeader(const UserDBHeader& hdr);
// The wrapped data key as stored; "" when there is none.
QString GetHeaderActualPwd();
