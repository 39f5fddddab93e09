#pragma once

#include "userdb/ServiceRecord.h"

#include <QString>

// Every move is made on both service record sets and reloads rec. Stepping never wraps.
void MoveNextServiceRecord(ServiceRecord& rec);
void MovePreviousServiceRecord(ServiceRecord& rec);
void MoveFirstServiceRecord(ServiceRecord& rec);
void MoveLastServiceRecord(ServiceRecord& rec);

// position is 1-based. 0 moved, 1 out of range, 2 no services, 6 failure.
qint32 MoveToServiceRecordPosition(ServiceRecord& rec, qint16 position);

// The number of services; a failure raises into the caller's handler.
qint32 GetServiceRecordCount();
// 1-based number of the current service; 0 when there is none.
qint32 GetCurrentServiceRecordIndex();

// Insert, update and delete change both service tables together or neither. 0 done, 1 failed (reported).
qint32 InsertServiceRecord(ServiceRecord& rec);
qint32 UpdateCurrentServiceRecord(ServiceRecord& rec);
// The same update for a service renamed from oldName: its recorded auto-login steps move to the new name in
// the same transaction, so a failed update leaves them where they were.
qint32 UpdateAndRenameCurrentServiceRecord(ServiceRecord& rec, const QString& oldName);
// True when the service shown (rec) was deleted with its recorded auto-login steps.
bool DeleteCurrentServiceRecord(ServiceRecord& rec);

bool IsServiceTableEmpty();
// Moves both record sets to the service named like key and loads it into rec; True when it was found.
bool GoToServiceRecordByName(ServiceRecord& rec, const ServiceRecord& key);
// True when a service of that name exists (letter case ignored); the current service does not change.
bool ServiceNameExists(const QString& name);
