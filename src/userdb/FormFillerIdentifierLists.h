#pragma once

#include "userdb/ListControl.h"

// Replace the list with every identity (card) identifier in row order; an empty table empties the list.
void FillPersonalRecordIdentifierCombo(ListControl& combo);
void FillCardIdentifierCombo(ListControl& combo);
