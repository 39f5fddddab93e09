#pragma once

#include <QString>
#include <functional>
#include <memory>

// What the shell's windows call of database maintenance, registered by it at start-up.

// Imports every account of the version-1 database set in folder into the current master database, asking
// the user first. 0 done; 1 no version-1 master database there; 4 declined; 6 failed (each reported).
using ConvertV1Function = std::function<qint16(QString& folder)>;
void RegisterConvertV1DatabasesToV2(ConvertV1Function convert);
qint16 ConvertV1DatabasesToV2(QString& folder);

// Keeps, for as long as the handle it returns lives, the record of the removal of the account name whose database
// is file: its row goes first, then its browser data folder and, when deleteFile, file (local paths). A next start
// finishes a removal killed once the row was gone. Raises RuntimeError when the record cannot be kept; until
// maintenance registers itself, no record is kept.
using AccountRemovalRecorder = std::function<std::shared_ptr<void>(const QString& name, const QString& file,
                                                                   bool deleteFile, const QString& browserFolder)>;
void RegisterAccountRemovalRecorder(AccountRemovalRecorder recorder);
std::shared_ptr<void> RecordAccountRemoval(const QString& name, const QString& file, bool deleteFile,
                                           const QString& browserFolder);
