#pragma once

#include "userdb/ListControl.h"

// Replaces the list with every service name in row order; an empty service table empties it.
void FillServiceNameList(ListControl& combo);

// The editor's user-name box: heading, an empty entry, then each distinct decrypted user name.
// 0 filled, 1 failure, 2 no services (box untouched).
qint32 FillOtherUsernamesCombo(EditableListControl& combo);
