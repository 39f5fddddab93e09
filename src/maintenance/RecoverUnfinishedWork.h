#pragma once

#include "maintenance/UnfinishedWork.h"

#include <QString>

// Settles, at start-up and before the master database is opened, what every maintenance operation killed in
// the middle left: each is taken to its finished state when its last step was made, else back to the state
// before it. A journal whose work cannot be settled now (its files out of reach) stays for the next start.
void RecoverUnfinishedWork();

// The journal of the account the version-1 conversion is about to create under name, its database in the
// program folder & subFolder. Until it is removed, a next start removes that account, its row and its file,
// unless the conversion marked it imported.
UnfinishedWork AccountCreationWork(const QString& name, const QString& subFolder);
