#pragma once

#include <QList>
#include <QString>

// How much text a text column holds once stored. A column counts stored characters: a plain column holds the
// text's own, an enciphered column the cipher text's, one per byte, in whole cipher blocks; there a character
// beyond ASCII takes two or more. A box's typing limit counts the characters the user sees, so a text that fits
// its box may still not fit its column.

// The most characters of plain ASCII text a column of columnSize holds.
int StoredTextCapacity(int columnSize, bool enciphered);

// True when text, enciphered with the session's key where the column is enciphered, fits a column of columnSize.
bool StoredTextFits(const QString& text, int columnSize, bool enciphered);

// A field of a window whose text does not fit its column.
struct OverlongField {
    QString caption;
    qsizetype length = 0; // the characters it holds
    int capacity = 0;     // StoredTextCapacity of its column, less what the column needs besides the field's text
};

// Tells the user, in one box, every field that is too long to be stored and what each can hold.
void ShowOverlongFields(const QList<OverlongField>& fields);
