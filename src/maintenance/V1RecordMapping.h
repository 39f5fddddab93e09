#pragma once

#include "platform/jet/JetValue.h"

#include <QString>

// Copies the records of the open version-1 user database (gV1UserTables) into the current user database,
// whose record sets are open and whose data key is the process-wide key.

// 0 done; 2 the version-1 service table is empty; 6 failed (reported).
qint16 ImportV1ISPRecords();
// 0 done; 2 the version-1 identity table is empty; 4 the user declined after the row-count warning;
// 6 failed (reported).
qint16 ImportV1FormFillerRecords();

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
