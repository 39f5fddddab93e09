#pragma once

#include <QString>
#include <functional>

// What the shell's windows call of database maintenance, registered by it at start-up.

// Imports every account of the version-1 database set in folder into the current master database, asking
// the user first. 0 done; 1 no version-1 master database there; 4 declined; 6 failed (each reported).
using ConvertV1Function = std::function<qint16(QString& folder)>;
void RegisterConvertV1DatabasesToV2(ConvertV1Function convert);
qint16 ConvertV1DatabasesToV2(QString& folder);
