#pragma once

#include <QString>

// How much text each field of a service record may hold: the most characters a user can type into its box
// of the editor, and whether a text fits its column once stored (the name plain, every other field
// enciphered; see StoredTextRoom.h). A stored value may be longer than the typing limit; only the column decides
// whether it can be stored.

// The most characters the editor's box of the field (0 to 34) takes from the keyboard.
int ServiceFieldMaxLength(int fieldIndex);

// The most characters of plain ASCII text the field's column holds once stored.
int ServiceFieldCapacity(int fieldIndex);

// True when text fits the field's column as stored.
bool ServiceFieldFits(int fieldIndex, const QString& text);
