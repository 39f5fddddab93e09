#pragma once

#include "maintenance/UnfinishedWork.h"

#include <QString>

// Settles, at start-up and before the master database is opened, what every maintenance operation killed in
// the middle left: each is taken to its finished state when its last step was made, else back to the state
// before it. Only a journal cut short while it was written is removed unread. One whose work cannot be settled
// now (its files out of reach, its record unreadable or of an unknown kind) stays for the next start, and the
// user is told once what could not be finished and what remains; what changed after that start is not its
// work's to settle. Then the log a process that ended without closing left beside the master database is
// written into it.
void RecoverUnfinishedWork();

// Writes into their files the logs a process that ended without closing left beside the accounts' databases, so
// that each main file holds every commit before anything copies or moves it. Run by the start once it has opened
// the master database, whose accounts it lists.
void WriteBackAccountLogs();

// The journal of the account the version-1 conversion is about to create under name, its database in the
// program folder & subFolder. Until it is removed, a next start removes that account, its row and its file,
// unless the conversion marked it imported.
UnfinishedWork AccountCreationWork(const QString& name, const QString& subFolder);

// Has every account creation keep a journal until its row is in, and every account removal one from before its row
// goes to its last step, so that the next start removes what a killed creation made and finishes a killed removal.
void RecordAccountWork();
