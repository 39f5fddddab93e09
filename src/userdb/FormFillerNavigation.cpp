#include "userdb/FormFillerNavigation.h"

#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ErrorDetailsBox.h"
#include "userdb/RecordsetPosition.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserDbTransaction.h"

#include <algorithm>
#include <vector>

namespace {

const QString NumberColumn = QStringLiteral("Record_Number");
const QString IdentityColumn = QStringLiteral("Personal_Record_Identifier");
const QString CardColumn = QStringLiteral("Card_Identifier");

void warnCorruption() {
    ShowApplicationWarning(
        QStringLiteral("Warning! Potential DB Corruption Detected. Make sure you back up your data!"), 7000,
        mb::Critical);
}

bool outOfRange(qint16 recordNo, qint16 count) {
    if (recordNo >= 1 && recordNo <= count)
        return false;
    ShowApplicationWarning(
        QStringLiteral("Warning! Attempt to move to record out of Range!\r\nCancelling move record call!"), 7005,
        mb::Critical);
    return true;
}

// Finds the row with that number; when there is none, warns and falls back to the first row.
void seekNumber(jet::Recordset& rs, const jet::Value& recordNo, const char* fallbackText) {
    rs.FindFirst(NumberColumn, recordNo);
    if (!rs.NoMatch())
        return;
    warnCorruption();
    MsgBox(QString::fromLatin1(fallbackText), mb::Exclamation);
    rs.MoveFirst();
}

// Rows of a damaged file left out as unreadable leave gaps in the record numbers of the rows that were read.
// There the number a move takes counts the rows held instead, so that every readable record is reached and a
// gap is not taken for corruption.
bool cardsLeftOut(const jet::Recordset& cards) {
    return cards.UnreadableRecordCount() > 0;
}

// A row left out of either table of an identity takes its partner in the other out with it.
bool identitiesLeftOut(const jet::Recordset& personal, const jet::Recordset& misc) {
    return personal.UnreadableRecordCount() + misc.UnreadableRecordCount() > 0;
}

// The place (1 to the count) of the current row among the rows held; 0 when there is none.
qint16 placeAmongHeld(const jet::Recordset& rs) {
    return qint16(rs.AbsolutePosition() + 1);
}

bool holdsNumber(const jet::Recordset& rs, qint16 recordNo) {
    const jet::Value number = rs.Field(NumberColumn);
    return !number.isNull() && number.toInteger() == recordNo;
}

// Every column of the current (new or edited) row from the record, column code = ordinal + codeBase.
// keepUnvalued leaves the columns the record has no value for untouched.
void writeColumns(jet::Recordset& rs, const FormFillerRecord& rec, int codeBase, bool keepUnvalued = false) {
    for (int ordinal = 0; ordinal < rs.FieldCount(); ++ordinal) {
        const jet::Value value = GetFFFieldEncrypted(rec, FormFillerFieldCode(codeBase + ordinal), ENC_BLOWFISH);
        if (!(keepUnvalued && value.isNull()))
            rs.SetField(ordinal, value);
    }
}

// The identity's two rows written in one transaction: startRow begins a new row or an edit of the current one
// in each table.
void writeIdentity(jet::Recordset& personal, jet::Recordset& misc, const FormFillerRecord& rec,
                   void (jet::Recordset::*startRow)()) {
    UserDbTransaction transaction({&personal, &misc});
    (personal.*startRow)();
    writeColumns(personal, rec, 0);
    personal.Update();
    (misc.*startRow)();
    writeColumns(misc, rec, 200);
    misc.Update();
    transaction.commit();
}

// Numbers the rows 1, 2, 3, ... in the order of their present numbers (equal numbers in row order), so rows
// that shared a number before share one after, whatever order each table keeps its rows in.
void renumberRows(jet::Recordset& rs) {
    if (rs.RecordCount() == 0)
        return;
    struct Row {
        jet::Bookmark bookmark;
        qint16 number;
    };
    std::vector<Row> rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        rows.push_back({rs.GetBookmark(), rs.Field(NumberColumn).toInteger()});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.number < b.number; });
    for (qint16 n = 1; n <= qint16(rows.size()); ++n) {
        const Row& row = rows[n - 1];
        if (row.number == n)
            continue;
        rs.SetBookmark(row.bookmark);
        rs.Edit();
        rs.SetField(NumberColumn, n);
        rs.Update();
    }
}

// Where rows were left out the rows held keep their numbers, as the moves count them there. Numbering them anew
// would give the numbers of the unreadable rows to the halves of other identities, which the next session would
// pair wrongly, and each rewritten row risks reaching into the damaged pages.
void renumberIdentities(jet::Recordset& personal, jet::Recordset& misc) {
    if (identitiesLeftOut(personal, misc))
        return;
    if (personal.RecordCount() != misc.RecordCount())
        MsgBox(QStringLiteral("Warning, found different counts in each table!"), mb::Critical);
    renumberRows(personal);
    renumberRows(misc);
}

// Shows the first identity (or a blank identity part when none is left).
void showFirstIdentity(FormFillerRecord& rec, jet::Recordset& personal, jet::Recordset& misc) {
    if (identitiesLeftOut(personal, misc) && personal.RecordCount() > 0) {
        personal.MoveFirst();
        misc.FindFirst(NumberColumn, personal.Field(NumberColumn));
    } else {
        personal.FindFirst(NumberColumn, 1);
        misc.FindFirst(NumberColumn, 1);
    }
    LoadFFRecord(rec, FFIdentityPart);
}

// Cards have no other half, but are rewritten no more than identities where rows were left out.
void renumberCards(jet::Recordset& cards) {
    if (!cardsLeftOut(cards))
        renumberRows(cards);
}

void showFirstCard(FormFillerRecord& rec, jet::Recordset& cards) {
    if (cardsLeftOut(cards) && cards.RecordCount() > 0)
        cards.MoveFirst();
    else
        cards.FindFirst(NumberColumn, 1);
    LoadFFRecord(rec, FFCardPart);
}

// The number shown after deleting the current record of count: the one that took its place, the new last
// one when the last was deleted, or none.
qint16 numberAfterDelete(qint16 current, qint16 count) {
    if (count == 1)
        return 0;
    return current == count && count >= 2 ? qint16(current - 1) : current;
}

// The number after the highest one the table holds, so a new row never shares a number with an old one,
// whatever count the caller believes.
qint16 nextRecordNumber(jet::Recordset& rs) {
    qint16 highest = 0;
    forEachRow(rs, [&highest](jet::Recordset& row) {
        const jet::Value number = row.Field(NumberColumn);
        if (!number.isNull())
            highest = std::max(highest, qint16(number.toInteger()));
    });
    return qint16(highest + 1);
}

bool identifierExists(const std::unique_ptr<jet::Recordset>& set, const QString& column, const QString& identifier,
                      const char* failureText) {
    try {
        jet::Recordset& rs = requireOpen(set);
        if (rs.RecordCount() == 0)
            return false;
        RestorePositionOnExit keep(rs);
        rs.FindFirst(column, identifier);
        return !rs.NoMatch();
    } catch (const RuntimeError& e) {
        ShowApplicationError(QString::fromLatin1(failureText), 2020, e, mb::Critical);
        return false;
    }
}

} // namespace

bool GoToPersonalRecordByIdentifier(FormFillerRecord& rec, const QString& identifier) {
    try {
        jet::Recordset& personal = requireOpen(gRsPersonalDetails);
        jet::Recordset& misc = requireOpen(gRsMiscDetails);
        if (personal.RecordCount() == 0)
            return false;
        personal.FindFirst(IdentityColumn, identifier);
        const bool found = !personal.NoMatch();
        if (found) {
            misc.FindFirst(NumberColumn, personal.Field(NumberColumn));
            if (misc.NoMatch()) {
                ShowApplicationWarning(QStringLiteral("Potential DB Corruption Detected on click combo!"), 9997,
                                       mb::Critical);
                MsgBox(QStringLiteral("Moving to first record!"), mb::Exclamation);
                personal.MoveFirst();
                misc.MoveFirst();
            }
        }
        LoadFFRecord(rec, FFIdentityPart);
        return found;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error:Could not move to PD record in DB!"), 2016, e, mb::Critical);
        return false;
    }
}

bool GoToCreditCardRecordByIdentifier(FormFillerRecord& rec, const QString& identifier) {
    try {
        jet::Recordset& cards = requireOpen(gRsCreditCardDetails);
        if (cards.RecordCount() == 0)
            return false;
        cards.FindFirst(CardColumn, identifier);
        const bool found = !cards.NoMatch();
        LoadFFRecord(rec, FFCardPart);
        return found;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error:Could not move to CC record in DB!"), 2017, e, mb::Critical);
        return false;
    }
}

bool PersonalRecordIdentifierExists(const QString& identifier) {
    return identifierExists(gRsPersonalDetails, IdentityColumn, identifier, "Internal Error while accessing DB. 2B.");
}

bool CardIdentifierExists(const QString& identifier) {
    return identifierExists(gRsCreditCardDetails, CardColumn, identifier, "Internal Error while accessing DB. 3C.");
}

qint16 CurrentPersonalRecordNumber(const FormFillerRecord& rec) {
    try {
        if (gRsPersonalDetails && gRsMiscDetails && identitiesLeftOut(*gRsPersonalDetails, *gRsMiscDetails))
            return placeAmongHeld(*gRsPersonalDetails);
    } catch (const RuntimeError&) {
        // The record sets went with the database: the record's own number is all there is.
    }
    return rec.RecordNumber;
}

qint16 CurrentCreditCardRecordNumber(const FormFillerRecord& rec) {
    try {
        if (gRsCreditCardDetails && cardsLeftOut(*gRsCreditCardDetails))
            return placeAmongHeld(*gRsCreditCardDetails);
    } catch (const RuntimeError&) {
        // The record sets went with the database: the record's own number is all there is.
    }
    return rec.CreditCardDetails.Record_number;
}

void MoveToPersonalRecordNumber(FormFillerRecord& rec, qint16 recordNo) {
    if (outOfRange(recordNo, rec.NumberOfRecords))
        return;
    try {
        jet::Recordset& personal = requireOpen(gRsPersonalDetails);
        jet::Recordset& misc = requireOpen(gRsMiscDetails);
        if (identitiesLeftOut(personal, misc)) {
            personal.SetAbsolutePosition(recordNo - 1);
            seekNumber(misc, personal.Field(NumberColumn), "Moving to first record!");
        } else {
            seekNumber(personal, recordNo, "Due to Error, Moving to first record!");
            seekNumber(misc, recordNo, "Moving to first record!");
        }
        LoadFFRecord(rec, FFIdentityPart);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Internal Error while moving to new record!"), 2250, e, mb::Critical);
    }
}

void MoveToCreditCardRecordNumber(FormFillerRecord& rec, qint16 recordNo) {
    if (outOfRange(recordNo, rec.NumberOfCCRecords))
        return;
    try {
        jet::Recordset& cards = requireOpen(gRsCreditCardDetails);
        if (cardsLeftOut(cards))
            cards.SetAbsolutePosition(recordNo - 1);
        else
            seekNumber(cards, recordNo, "Moving to first record!");
        LoadFFRecord(rec, FFCardPart);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Internal Error while moving to new record!"), 2250, e, mb::Critical);
    }
}

qint32 UpdatePersonalRecord(FormFillerRecord& rec) {
    try {
        jet::Recordset& personal = requireOpen(gRsPersonalDetails);
        jet::Recordset& misc = requireOpen(gRsMiscDetails);
        writeIdentity(personal, misc, rec, &jet::Recordset::Edit);
        MoveToPersonalRecordNumber(rec, CurrentPersonalRecordNumber(rec));
        return 0;
    } catch (const RuntimeError& e) {
        ShowErrorDetailsBox(QStringLiteral("Error Updating Record!"), e);
        return 1;
    }
}

qint32 UpdateCreditCardRecord(FormFillerRecord& rec) {
    try {
        jet::Recordset& cards = requireOpen(gRsCreditCardDetails);
        {
            UserDbTransaction transaction({&cards});
            cards.Edit();
            writeColumns(cards, rec, 100);
            cards.Update();
            transaction.commit();
        }
        MoveToCreditCardRecordNumber(rec, CurrentCreditCardRecordNumber(rec));
        return 0;
    } catch (const RuntimeError& e) {
        ShowErrorDetailsBox(QStringLiteral("Error Updating Record!"), e);
        return 1;
    }
}

qint32 InsertPersonalRecord(FormFillerRecord& rec) {
    const qint16 previousNumber = rec.RecordNumber;
    try {
        jet::Recordset& personal = requireOpen(gRsPersonalDetails);
        jet::Recordset& misc = requireOpen(gRsMiscDetails);
        rec.RecordNumber = std::max(nextRecordNumber(personal), nextRecordNumber(misc));
        writeIdentity(personal, misc, rec, &jet::Recordset::AddNew);
        personal.SetBookmark(personal.LastModified());
        misc.SetBookmark(misc.LastModified());
        rec.NumberOfRecords = GetPersonalRecordCount();
        return 0;
    } catch (const RuntimeError& e) {
        rec.RecordNumber = previousNumber;
        ShowApplicationError(QStringLiteral("Unable to insert new Record!"), 9997, e, mb::Critical);
        return 1;
    }
}

qint32 InsertCreditCardRecord(FormFillerRecord& rec) {
    const qint16 previousNumber = rec.CreditCardDetails.Record_number;
    try {
        jet::Recordset& cards = requireOpen(gRsCreditCardDetails);
        rec.CreditCardDetails.Record_number = nextRecordNumber(cards);
        {
            UserDbTransaction transaction({&cards});
            cards.AddNew();
            writeColumns(cards, rec, 100, true);
            cards.Update();
            transaction.commit();
        }
        cards.SetBookmark(cards.LastModified());
        rec.NumberOfCCRecords = GetCreditCardRecordCount();
        return 0;
    } catch (const RuntimeError&) {
        rec.CreditCardDetails.Record_number = previousNumber;
        MsgBox(QStringLiteral("Unable to insert new CC Record!"), mb::Critical);
        return 1;
    }
}

void RenumberPersonalRecords(FormFillerRecord& rec) {
    try {
        jet::Recordset& personal = requireOpen(gRsPersonalDetails);
        jet::Recordset& misc = requireOpen(gRsMiscDetails);
        if (personal.RecordCount() > 0) {
            UserDbTransaction transaction({&personal, &misc});
            renumberIdentities(personal, misc);
            transaction.commit();
        }
        showFirstIdentity(rec, personal, misc);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("undefined - reordering record numbers"), 9997, e, mb::Critical);
    }
}

void RenumberCreditCardRecords(FormFillerRecord& rec) {
    try {
        jet::Recordset& cards = requireOpen(gRsCreditCardDetails);
        if (cards.RecordCount() > 0) {
            UserDbTransaction transaction({&cards});
            renumberCards(cards);
            transaction.commit();
        }
        showFirstCard(rec, cards);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("undefined - reordering record numbers"), 9997, e, mb::Critical);
    }
}

bool DeletePersonalRecord(FormFillerRecord& rec, qint16 recordNo) {
    try {
        jet::Recordset& personal = requireOpen(gRsPersonalDetails);
        jet::Recordset& misc = requireOpen(gRsMiscDetails);
        if (!holdsNumber(personal, recordNo) || !holdsNumber(misc, recordNo)) {
            MsgBox(QStringLiteral("Error in the database! Cancelling Delete"), mb::Critical);
            return false;
        }
        const qint16 next = numberAfterDelete(CurrentPersonalRecordNumber(rec), rec.NumberOfRecords);
        {
            UserDbTransaction transaction({&personal, &misc});
            personal.Delete();
            misc.Delete();
            renumberIdentities(personal, misc);
            transaction.commit();
        }
        showFirstIdentity(rec, personal, misc);
        if (next > 0)
            MoveToPersonalRecordNumber(rec, next);
        return true;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Undefined while removing Personal record"), 9997, e, mb::Critical);
        return false;
    }
}

bool DeleteCreditCardRecord(FormFillerRecord& rec, [[maybe_unused]] qint16 recordNo) {
    try {
        jet::Recordset& cards = requireOpen(gRsCreditCardDetails);
        const qint16 next = numberAfterDelete(CurrentCreditCardRecordNumber(rec), rec.NumberOfCCRecords);
        {
            UserDbTransaction transaction({&cards});
            cards.Delete();
            renumberCards(cards);
            transaction.commit();
        }
        showFirstCard(rec, cards);
        if (next > 0)
            MoveToCreditCardRecordNumber(rec, next);
        return true;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Undefined while removing record"), 9997, e, mb::Critical);
        return false;
    }
}
