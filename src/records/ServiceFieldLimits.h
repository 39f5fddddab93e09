#pragma once

#include <QString>

// How much text each field of a service record may hold: the most characters a user can type into its box
// of the editor, and whether a text still fits its column once stored (the name plain, every other field
// enciphered, where a character beyond ASCII takes more than one byte).

// The most characters the editor's box of the field (0 to 34) takes from the keyboard.
int ServiceFieldMaxLength(int fieldIndex);

// True when text is no longer than the field's box allows and fits its column as stored.
bool ServiceFieldFits(int fieldIndex, const QString& text);
