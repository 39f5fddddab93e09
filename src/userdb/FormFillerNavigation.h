#pragma once

#include "userdb/FormFillerRecord.h"

#include <QString>

// Finds by identifier (letter case ignored) and loads the part; False when not found (the part is reloaded
// from the unchanged current rows).
bool GoToPersonalRecordByIdentifier(FormFillerRecord& rec, const QString& identifier);
bool GoToCreditCardRecordByIdentifier(FormFillerRecord& rec, const QString& identifier);
// Whether the identifier is taken; the current rows do not change.
bool PersonalRecordIdentifierExists(const QString& identifier);
bool CardIdentifierExists(const QString& identifier);

// Makes record recordNo (1 to the count) current and loads it; outside that range nothing moves. Where a damaged
// file's unreadable rows were left out, recordNo is the record's place among the rows read.
void MoveToPersonalRecordNumber(FormFillerRecord& rec, qint16 recordNo);
void MoveToCreditCardRecordNumber(FormFillerRecord& rec, qint16 recordNo);
// The number the moves above take for the current record: shown as its number and kept when the window closes.
qint16 CurrentPersonalRecordNumber(const FormFillerRecord& rec);
qint16 CurrentCreditCardRecordNumber(const FormFillerRecord& rec);

// Writes the record back over the current rows. 0 done, 1 failed (reported).
qint32 UpdatePersonalRecord(FormFillerRecord& rec);
qint32 UpdateCreditCardRecord(FormFillerRecord& rec);
// Adds the record numbered after the highest number its table holds and makes it current. 0 done, 1 failed (reported).
qint32 InsertPersonalRecord(FormFillerRecord& rec);
qint32 InsertCreditCardRecord(FormFillerRecord& rec);

// Numbers each table's rows 1, 2, 3, ... in the order of their own record numbers, so an identity keeps its
// own miscellaneous row; then shows the first record. Where a damaged file's unreadable rows were left out the
// numbers stay as they are.
void RenumberPersonalRecords(FormFillerRecord& rec);
void RenumberCreditCardRecords(FormFillerRecord& rec);

// Deletes the current identity (both rows) or card and renumbers, all in one transaction, then shows the
// record that took its place. recordNo must be the identity's number; the card's is not consulted.
bool DeletePersonalRecord(FormFillerRecord& rec, qint16 recordNo);
bool DeleteCreditCardRecord(FormFillerRecord& rec, qint16 recordNo);
