/*
 * Checks inserting, moving, finding, updating and deleting for form filler identities and credit
 * cards. An identity is one row in Personal_Details and one in Misc_details joined by
 * Record_Number, while cards are numbered separately in a single table. The functions work on the
 * current rows of open recordsets and on a record passed in, mostly the global gFormFillerRecord,
 * so a test first inserts, then moves, then acts. Numbers are expected to run from 1 without gaps,
 * and a failure in one identity table must leave the other as it was.
 */
#include "UserDbFixture.h"

#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/FormFillerRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <QSet>

namespace {

// Rows are made through the insert functions and carry a marker in each table, such as id2 and m2.
// A listing like 2:id2 beside 2:m2 then shows at once whether the two halves of an identity still
// belong together.
class FormFillerNavigationTest : public UserDbTest {
protected:
    void SetUp() override {
        UserDbTest::SetUp();
        // The recordsets can only be opened once the base class has set up the database. A failed
        // assertion here keeps the test body from running.
        ASSERT_EQ(OpenFormFillerRecordsets(), 0);
    }

    // An identity named id<n> whose miscellaneous part carries m<n>.
    static FormFillerRecord identity(int n) {
        // The members left out stay at their defaults, and the caller fills in the record count if
        // the test needs one.
        FormFillerRecord rec;
        rec.PersonalDetails.Personal_Record_Identifier = QStringLiteral("id%1").arg(n);
        rec.PersonalDetails.email = QStringLiteral("e%1@example.org").arg(n);
        rec.MiscDeatils.Comments = QStringLiteral("m%1").arg(n);
        return rec;
    }

    // Identities 1 to count through the insert, as the editor adds them; the last one is shown.
    void insertIdentities(int count) {
        // Each round starts from a blank record, so the running count is carried over from the
        // global one and the inserted record then takes its place. An assertion that fails in here
        // leaves only this helper, not the calling test.
        for (int n = 1; n <= count; ++n) {
            FormFillerRecord rec = identity(n);
            rec.NumberOfRecords = gFormFillerRecord.NumberOfRecords;
            ASSERT_EQ(InsertPersonalRecord(rec), 0);
            gFormFillerRecord = rec;
        }
        // The insert leaves both recordsets on the new row, so this load shows the last identity.
        LoadFFRecord(gFormFillerRecord, FFIdentityPart);
    }

    void insertCards(int count) {
        for (int n = 1; n <= count; ++n) {
            FormFillerRecord rec;
            rec.NumberOfCCRecords = gFormFillerRecord.NumberOfCCRecords;
            rec.CreditCardDetails.Card_Identifier = QStringLiteral("card%1").arg(n);
            ASSERT_EQ(InsertCreditCardRecord(rec), 0);
            // Only the count is copied back. Assigning the whole record, as the identity helper
            // does, would wipe the identity a test may already have loaded.
            gFormFillerRecord.NumberOfCCRecords = rec.NumberOfCCRecords;
        }
        LoadFFRecord(gFormFillerRecord, FFCardPart);
    }

    // Each identity table's rows as "number:marker", in stored order.
    QStringList personalRows() const { return pairs(QStringLiteral("Personal_Details"), false); }
    // Comments are stored encrypted and the identifier is not, hence the flag that chooses how the
    // marker column is read.
    QStringList miscRows() const { return pairs(QStringLiteral("Misc_details"), true); }

    QString shownIdentifier() const { return gFormFillerRecord.PersonalDetails.Personal_Record_Identifier; }

    void failWritesTo(const QString& table, const QString& change) {
        // ABORT undoes only the statement that fired the trigger and leaves the transaction open
        // with its earlier changes. Undoing those is left to the code under test. The trigger name
        // is fixed, so a test can call this once per database.
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'injected failure'); "
                               "END")
                    .arg(change, table));
    }

private:
    QStringList pairs(const QString& table, bool misc) const {
        const QStringList numbers = column(table, QStringLiteral("Record_Number"));
        const QStringList markers = misc ? decrypted(table, QStringLiteral("Comments"))
                                         : column(table, QStringLiteral("Personal_Record_Identifier"));
        QStringList rows;
        // Numbers and markers come from two reads of the same table and are matched by index, so
        // both must list the rows in the same order.
        for (qsizetype i = 0; i < numbers.size(); ++i)
            rows << numbers[i] + u':' + markers[i];
        return rows;
    }
};

TEST_F(FormFillerNavigationTest, InsertNumbersEachNewIdentityAfterTheLast) {
    insertIdentities(4);
    FormFillerRecord rec = identity(5);
    rec.NumberOfRecords = 4;
    ASSERT_EQ(InsertPersonalRecord(rec), 0);
    EXPECT_EQ(rec.RecordNumber, 5);
    EXPECT_EQ(rec.NumberOfRecords, 5);
    EXPECT_EQ(personalRows().last(), QStringLiteral("5:id5"));
    EXPECT_EQ(miscRows().last(), QStringLiteral("5:m5"));
    // The record still holds number 5 from the first insert. It is not taken for an update: a
    // second pair of rows is added as number 6, and both recordsets end up on it.
    ASSERT_EQ(InsertPersonalRecord(rec), 0);
    EXPECT_EQ(rec.RecordNumber, 6);
    EXPECT_EQ(gRsPersonalDetails->Field(QStringLiteral("Record_Number")).toInteger(), 6);
    EXPECT_EQ(gRsMiscDetails->Field(QStringLiteral("Record_Number")).toInteger(), 6);
}

// A caller's count may be stale (a copy taken before another insert): the tables decide the number.
TEST_F(FormFillerNavigationTest, InsertNumbersFromTheTablesNotFromTheCallersCount) {
    insertIdentities(3);
    insertCards(2);
    // Starting with three identities and two cards, the counts 0, 1 and 7 are all wrong. The
    // identities must still become 4, 5 and 6 and the cards 3, 4 and 5. Trusting the counts would
    // give a number already in use for 0 and 1, and a gap for 7.
    for (const qint16 staleCount : {qint16(0), qint16(1), qint16(7)}) {
        SCOPED_TRACE(staleCount);
        FormFillerRecord rec = identity(10 + staleCount);
        rec.NumberOfRecords = staleCount;
        rec.NumberOfCCRecords = staleCount;
        rec.CreditCardDetails.Card_Identifier = QStringLiteral("card-%1").arg(staleCount);
        // Read before the insert, so the expected number is this plus one.
        const int identities = personalRows().size();
        ASSERT_EQ(InsertPersonalRecord(rec), 0);
        EXPECT_EQ(rec.RecordNumber, identities + 1);
        EXPECT_EQ(personalRows().last(), QStringLiteral("%1:id%2").arg(identities + 1).arg(10 + staleCount));
        EXPECT_EQ(miscRows().last(), QStringLiteral("%1:m%2").arg(identities + 1).arg(10 + staleCount));
        ASSERT_EQ(InsertCreditCardRecord(rec), 0);
        const QStringList cardNumbers = column(QStringLiteral("Credit_card_details"), QStringLiteral("Record_Number"));
        EXPECT_EQ(cardNumbers.last().toInt(), cardNumbers.size());
        // The set drops duplicates, so equal sizes mean that no card number occurs twice.
        EXPECT_EQ(QSet<QString>(cardNumbers.begin(), cardNumbers.end()).size(), cardNumbers.size());
    }
}

TEST_F(FormFillerNavigationTest, FailedSecondHalfOfAnInsertLeavesBothTablesAsTheyWere) {
    insertIdentities(2);
    FormFillerRecord rec = identity(3);
    rec.NumberOfRecords = 2;
    // These 300 characters fail in the miscellaneous row, while the personal values are valid.
    // Without an undo across both tables, Personal_Details would be left with an identity 3 that
    // has no partner.
    rec.MiscDeatils.Misc_1 = QString(300, QLatin1Char('x'));
    desktop.answerNextBox(mb::OK, QStringLiteral("Unable to insert new Record!"));
    EXPECT_EQ(InsertPersonalRecord(rec), 1);
    EXPECT_EQ(personalRows(), QStringList({QStringLiteral("1:id1"), QStringLiteral("2:id2")}));
    EXPECT_EQ(miscRows(), QStringList({QStringLiteral("1:m1"), QStringLiteral("2:m2")}));
    // The caller's record gets its number only when the insert succeeds.
    EXPECT_EQ(rec.RecordNumber, 0);
}

TEST_F(FormFillerNavigationTest, MovesOutsideTheRecordsAreRefused) {
    insertIdentities(5);
    MoveToPersonalRecordNumber(gFormFillerRecord, 2);
    // With five identities these are the nearest numbers outside the range at either end. The
    // refusal leaves identity 2 loaded.
    for (qint16 outside : {qint16(0), qint16(6)}) {
        desktop.answerNextBox(mb::OK, QStringLiteral("Warning! Attempt to move to record out of Range!\r\nCancelling"));
        MoveToPersonalRecordNumber(gFormFillerRecord, outside);
        EXPECT_EQ(shownIdentifier(), QStringLiteral("id2"));
    }
    MoveToPersonalRecordNumber(gFormFillerRecord, 5);
    EXPECT_EQ(shownIdentifier(), QStringLiteral("id5"));
    EXPECT_EQ(gFormFillerRecord.MiscDeatils.Comments, QStringLiteral("m5"));
}

TEST_F(FormFillerNavigationTest, DeletingRenumbersEachTableByItsOwnNumbersWhateverItsRowOrder) {
    for (int n = 1; n <= 5; ++n)
        gUserDB->Execute(QStringLiteral("INSERT INTO Personal_Details (Record_Number, Personal_Record_Identifier) "
                                        "VALUES (?, ?)"),
                         {n, QStringLiteral("id%1").arg(n)});
    // The miscellaneous rows are stored in the order 4, 2, 5, 3, 1, so the same row position in
    // the two tables means different identities. The comments are encrypted here because the rows
    // bypass the insert function.
    for (int n : {4, 2, 5, 3, 1})
        gUserDB->Execute(QStringLiteral("INSERT INTO Misc_details (Record_Number, Comments) VALUES (?, ?)"),
                         {n, EncryptString(QStringLiteral("m%1").arg(n), ENC_BLOWFISH)});
    // The rows were added behind the recordsets' backs, and a requery is needed before they can be
    // seen.
    gRsPersonalDetails->Requery();
    gRsMiscDetails->Requery();
    LoadFFRecord(gFormFillerRecord, FFIdentityPart);
    MoveToPersonalRecordNumber(gFormFillerRecord, 3);
    ASSERT_EQ(gFormFillerRecord.MiscDeatils.Comments, QStringLiteral("m3"));

    // After identity 3 is gone, each number above it drops by one in its own row: 3:m4, 2:m2,
    // 4:m5, 1:m1. Numbering by row position would give 1, 2, 3, 4 and pair m4 with id1.
    EXPECT_TRUE(DeletePersonalRecord(gFormFillerRecord, 3));
    EXPECT_EQ(personalRows(), QStringList({QStringLiteral("1:id1"), QStringLiteral("2:id2"), QStringLiteral("3:id4"),
                                           QStringLiteral("4:id5")}));
    EXPECT_EQ(miscRows(), QStringList({QStringLiteral("3:m4"), QStringLiteral("2:m2"), QStringLiteral("4:m5"),
                                       QStringLiteral("1:m1")}));
    // The number stays at 3 but now means the former identity 4, which moved into the gap and is
    // shown from both tables.
    EXPECT_EQ(gFormFillerRecord.RecordNumber, 3);
    EXPECT_EQ(shownIdentifier(), QStringLiteral("id4"));
    EXPECT_EQ(gFormFillerRecord.MiscDeatils.Comments, QStringLiteral("m4"));
    EXPECT_EQ(gFormFillerRecord.NumberOfRecords, 4);
}

TEST_F(FormFillerNavigationTest, DeletingTheLastShowsTheNewLastAndTheOnlyLeavesABlankIdentity) {
    insertIdentities(2);
    MoveToPersonalRecordNumber(gFormFillerRecord, 2);
    // There is no successor to show after the last identity, so the one before it is loaded.
    EXPECT_TRUE(DeletePersonalRecord(gFormFillerRecord, 2));
    EXPECT_EQ(shownIdentifier(), QStringLiteral("id1"));
    EXPECT_EQ(gFormFillerRecord.RecordNumber, 1);
    // With no rows left, the record is blanked and both its number and its count become 0.
    EXPECT_TRUE(DeletePersonalRecord(gFormFillerRecord, 1));
    EXPECT_EQ(gFormFillerRecord.RecordNumber, 0);
    EXPECT_EQ(gFormFillerRecord.NumberOfRecords, 0);
    EXPECT_EQ(shownIdentifier(), QString());
    EXPECT_TRUE(personalRows().isEmpty());
    EXPECT_TRUE(miscRows().isEmpty());
}

TEST_F(FormFillerNavigationTest, DeleteRefusesWhenTheCurrentRowsCarryAnotherNumber) {
    insertIdentities(3);
    MoveToPersonalRecordNumber(gFormFillerRecord, 2);
    desktop.answerNextBox(mb::OK, QStringLiteral("Error in the database! Cancelling Delete"));
    // The recordsets stand on identity 2 while 3 is to be deleted. The number is compared with the
    // current rows, so a caller has to move to an identity before deleting it.
    EXPECT_FALSE(DeletePersonalRecord(gFormFillerRecord, 3));
    EXPECT_EQ(personalRows().size(), 3);
}

TEST_F(FormFillerNavigationTest, FailedRenumberingKeepsTheDeletedIdentity) {
    insertIdentities(3);
    MoveToPersonalRecordNumber(gFormFillerRecord, 1);
    // Blocking updates lets the deletion itself pass and stops the renumbering that follows.
    // Identity 1 is the one deleted so that 2 and 3 need new numbers; deleting the last would
    // cause no update at all.
    failWritesTo(QStringLiteral("Misc_details"), QStringLiteral("UPDATE"));
    desktop.answerNextBox(mb::OK, QStringLiteral("Undefined while removing Personal record"));
    EXPECT_FALSE(DeletePersonalRecord(gFormFillerRecord, 1));
    EXPECT_EQ(personalRows(), QStringList({QStringLiteral("1:id1"), QStringLiteral("2:id2"), QStringLiteral("3:id3")}));
    EXPECT_EQ(miscRows(), QStringList({QStringLiteral("1:m1"), QStringLiteral("2:m2"), QStringLiteral("3:m3")}));
    // The recordsets must still be usable after the undo, with identity 3 under its old number.
    MoveToPersonalRecordNumber(gFormFillerRecord, 3);
    EXPECT_EQ(shownIdentifier(), QStringLiteral("id3"));
}

TEST_F(FormFillerNavigationTest, UpdateWritesBothRowsOrNeither) {
    insertIdentities(2);
    MoveToPersonalRecordNumber(gFormFillerRecord, 1);
    gFormFillerRecord.PersonalDetails.email = QStringLiteral("new@example.org");
    gFormFillerRecord.MiscDeatils.Misc_2 = QStringLiteral("note");
    EXPECT_EQ(UpdatePersonalRecord(gFormFillerRecord), 0);
    EXPECT_EQ(decrypted(QStringLiteral("Personal_Details"), QStringLiteral("email")).first(),
              QStringLiteral("new@example.org"));
    EXPECT_EQ(decrypted(QStringLiteral("Misc_details"), QStringLiteral("Misc_2")).first(), QStringLiteral("note"));
    // Misc_9 has no member in the record. It holds Null, which column returns as (null), and not
    // empty text.
    EXPECT_EQ(column(QStringLiteral("Misc_details"), QStringLiteral("Misc_9")).first(), QStringLiteral("(null)"));

    gFormFillerRecord.PersonalDetails.email = QStringLiteral("lost@example.org");
    // The email change is valid and belongs to the other table. It has to be taken back when this
    // text is refused, so the stored address remains the one from the first update.
    gFormFillerRecord.MiscDeatils.Misc_3 = QString(300, QLatin1Char('x'));
    desktop.answerNextBox(mb::OK, QStringLiteral("Error Updating Record!\r\n"));
    EXPECT_EQ(UpdatePersonalRecord(gFormFillerRecord), 1);
    EXPECT_EQ(decrypted(QStringLiteral("Personal_Details"), QStringLiteral("email")).first(),
              QStringLiteral("new@example.org"));
}

TEST_F(FormFillerNavigationTest, FindingByIdentifierIgnoresCaseAndReloadsWhenNotFound) {
    insertIdentities(3);
    FormFillerRecord rec = identity(4);
    rec.PersonalDetails.Personal_Record_Identifier = QStringLiteral("Mum's");
    rec.NumberOfRecords = 3;
    ASSERT_EQ(InsertPersonalRecord(rec), 0);
    LoadFFRecord(gFormFillerRecord, FFIdentityPart);

    // The search matches the whole identifier without regard to case, and it moves both
    // recordsets, so the comment loaded is m2.
    EXPECT_TRUE(GoToPersonalRecordByIdentifier(gFormFillerRecord, QStringLiteral("ID2")));
    EXPECT_EQ(shownIdentifier(), QStringLiteral("id2"));
    EXPECT_EQ(gFormFillerRecord.MiscDeatils.Comments, QStringLiteral("m2"));
    EXPECT_TRUE(GoToPersonalRecordByIdentifier(gFormFillerRecord, QStringLiteral("mum's")));
    EXPECT_EQ(gFormFillerRecord.RecordNumber, 4);

    gFormFillerRecord.PersonalDetails.email = QStringLiteral("unsaved");
    // A failed search reloads the current identity, number 4, from the tables. The unsaved email
    // is lost in the process, so edits have to be saved before searching.
    EXPECT_FALSE(GoToPersonalRecordByIdentifier(gFormFillerRecord, QStringLiteral("x' OR 'a'='a")));
    EXPECT_EQ(shownIdentifier(), QStringLiteral("Mum's"));
    EXPECT_EQ(gFormFillerRecord.PersonalDetails.email, QStringLiteral("e4@example.org"));
}

TEST_F(FormFillerNavigationTest, IdentifierChecksLeaveTheCurrentRows) {
    insertIdentities(3);
    insertCards(2);
    MoveToPersonalRecordNumber(gFormFillerRecord, 2);
    EXPECT_TRUE(PersonalRecordIdentifierExists(QStringLiteral("Id3")));
    // Part of an identifier is not a match, although three identifiers begin with id.
    EXPECT_FALSE(PersonalRecordIdentifierExists(QStringLiteral("id")));
    EXPECT_TRUE(CardIdentifierExists(QStringLiteral("CARD1")));
    EXPECT_FALSE(CardIdentifierExists(QStringLiteral("card1' --")));
    // The checks ran while row 2 was current in both recordsets and must not move them, since a
    // later update or delete acts on the current row.
    EXPECT_EQ(gRsPersonalDetails->Field(QStringLiteral("Record_Number")).toInteger(), 2);
    EXPECT_EQ(gRsCreditCardDetails->Field(QStringLiteral("Record_Number")).toInteger(), 2);
    EXPECT_EQ(shownIdentifier(), QStringLiteral("id2"));
}

TEST_F(FormFillerNavigationTest, CardsAreNumberedFoundAndRenumberedOnTheirOwn) {
    insertCards(3);
    EXPECT_EQ(gFormFillerRecord.NumberOfCCRecords, 3);
    // A card number left empty is stored as empty text, while the unused spare column stays Null.
    EXPECT_EQ(column(QStringLiteral("Credit_card_details"), QStringLiteral("Card_Number")).first(), QString());
    EXPECT_EQ(column(QStringLiteral("Credit_card_details"), QStringLiteral("Spare1")).first(),
              QStringLiteral("(null)"));
    EXPECT_TRUE(GoToCreditCardRecordByIdentifier(gFormFillerRecord, QStringLiteral("card2")));
    EXPECT_EQ(gFormFillerRecord.CreditCardDetails.Record_number, 2);
    // The card that goes is the current one, card2, although the number passed is 0. Card 3 then
    // becomes number 2 and is shown in its place.
    EXPECT_TRUE(DeleteCreditCardRecord(gFormFillerRecord, 0));
    EXPECT_EQ(column(QStringLiteral("Credit_card_details"), QStringLiteral("Record_Number")),
              QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(gFormFillerRecord.CreditCardDetails.Card_Identifier, QStringLiteral("card3"));
    EXPECT_EQ(gFormFillerRecord.CreditCardDetails.Record_number, 2);
    EXPECT_EQ(gFormFillerRecord.NumberOfCCRecords, 2);
    // The deleted identifier is no longer found, and the reload leaves card3 in view.
    EXPECT_FALSE(GoToCreditCardRecordByIdentifier(gFormFillerRecord, QStringLiteral("card2")));
    EXPECT_EQ(gFormFillerRecord.CreditCardDetails.Card_Identifier, QStringLiteral("card3"));
}

TEST_F(FormFillerNavigationTest, CardUpdateRewritesTheCurrentCard) {
    insertCards(2);
    // The update writes to whichever card is current, and after the inserts that is card 2. The
    // move makes the first row the one that changes.
    MoveToCreditCardRecordNumber(gFormFillerRecord, 1);
    gFormFillerRecord.CreditCardDetails.Card_Number = QStringLiteral("4111111111111111");
    EXPECT_EQ(UpdateCreditCardRecord(gFormFillerRecord), 0);
    EXPECT_EQ(decrypted(QStringLiteral("Credit_card_details"), QStringLiteral("Card_Number")).first(),
              QStringLiteral("4111111111111111"));
    EXPECT_EQ(gFormFillerRecord.CreditCardDetails.Card_Identifier, QStringLiteral("card1"));
}

} // namespace
