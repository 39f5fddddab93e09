#pragma once

#include "platform/jet/JetValue.h"

#include <QString>
#include <QStringList>

// Copies the records of the open version-1 user database (gV1UserTables) into the current user database,
// whose record sets are open and whose data key is the process-wide key. Dates are read into their parts
// (ReadV1Date), without a time or note written after them. Nothing else is cut or left out: a value too long for its
// new field is kept whole, under the field's caption, in the comments of its service (the extra comments) or identity
// (a card's in the identity of its position), and comments longer than their fields go on in further services or
// identities named like the first ("-001").

// 0 done; 2 the version-1 service table is empty; 6 failed (reported).
qint16 ImportV1ISPRecords();
// Every identity, card and miscellaneous row. 0 done; 2 the three version-1 tables are empty; 4 the user
// declined after the row-count warning; 6 failed (reported).
qint16 ImportV1FormFillerRecords();

// The records ("service Mail", "identity  3:Ann", "card  7:Bank") whose values did not all fit their fields
// since the last call.
QStringList TakeV1RecordsWithMovedValues();

// A value cut from the right: its last n characters, and the characters before them.
struct RightSplitText {
    QString prefix;
    QString main;
};
RightSplitText RightSplit(const QString& value, int n);

// The identifier of a version-1 identity or card: the record number as " 3", ":" and the name (the number
// alone for a Null name), cut to 56 characters, the characters identifiers may not hold made "-".
QString V1RecordIdentifier(const jet::Value& recordNumber, const jet::Value& name);

// A version-1 service name as names are kept now: the forbidden characters made "-", at most 56
// characters, never empty, and unlike every service name already stored (letter case ignored).
QString ImportedServiceName(const QString& name);
