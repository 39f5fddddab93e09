/*
 * Checks how the numeric field codes connect a FormFillerRecord with its table columns and with
 * the text boxes of the windows. Most tests start from a record with a different value in each
 * text member, then write and load it through the recordsets or pass single codes to the get and
 * set functions. Column codes and text box codes are two overlapping sets, so a code valid for one
 * may be undefined for the other. An undefined code raises a message box whose answer must be
 * queued first.
 */
#include "UserDbFixture.h"

#include "platform/desktop/MsgBox.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/FormFillerRecord.h"
#include "userdb/UserDatabaseSession.h"

namespace {

// Every text member of the record, in declaration order.
QList<QString*> textMembers(FormFillerRecord& rec) {
    // The position in this list becomes the value that distinctRecord assigns: the email is second
    // and gets v2, the identifier gets v35 and the card number v40. Tests below compare with these
    // literals, so a member added or moved here shifts them. The pointers are valid only while the
    // record passed in exists.
    auto& p = rec.PersonalDetails;
    auto& c = rec.CreditCardDetails;
    auto& m = rec.MiscDeatils;
    return {&p.First_Name,
            &p.email,
            &p.Phone,
            &p.Work_Phone,
            &p.Mobile,
            &p.Address1,
            &p.Address2,
            &p.Town,
            &p.City,
            &p.Postcode,
            &p.Country,
            &p.Company_Name,
            &p.Date_of_Birth_D,
            &p.Sex,
            &p.Web_Site,
            &p.Date_of_Birth_M,
            &p.Date_of_Birth_Y,
            &p.Postcode_2,
            &p.Phone_AreaCode1,
            &p.Work_Phone_AreaCode1,
            &p.Mobile_AreaCode1,
            &p.Fax_Number_AreaCode1,
            &p.Phone_AreaCode2,
            &p.Work_Phone_AreaCode2,
            &p.Mobile_AreaCode2,
            &p.Fax_Number_AreaCode2,
            &p.Last_Name,
            &p.State,
            &p.Title,
            &p.Middle_Initial,
            &p.Fax_Number_Main,
            &p.Property_Name,
            &p.Property_Number,
            &p.Flat_Number,
            &p.Personal_Record_Identifier,
            &p.County,
            &c.Issuing_Bank,
            &c.Card_Type,
            &c.Name_on_Card,
            &c.Card_Number,
            &c.Issue,
            &c.Start_Date,
            &c.Expiry_Date,
            &c.Start_Date_Year,
            &c.Expiry_Date_Year,
            &c.Validation_Code,
            &c.Card_Identifier,
            &c.Bank_Contant_No,
            &c.Pin_Number,
            &m.Comments,
            &m.Misc_1,
            &m.Misc_2,
            &m.Misc_3,
            &m.Misc_4};
}

// A record whose every member holds its own short value.
FormFillerRecord distinctRecord() {
    // As no two text members are equal, two columns swapped in a write or a load cannot cancel out
    // unnoticed. The values are also short enough for both inserts to accept them.
    FormFillerRecord rec;
    int i = 0;
    for (QString* member : textMembers(rec))
        *member = QStringLiteral("v%1").arg(++i);
    rec.PersonalDetails.Age = 42;
    rec.PersonalDetails.DaytimePhoneOption = 2;
    rec.PersonalDetails.EveningPhoneOption = 3;
    return rec;
}

// What each text box the windows show holds for a record: composite fields joined by blanks in their order.
QList<std::pair<FormFillerFieldCode, QVariant>> expectedTextBoxes(const FormFillerRecord& rec) {
    const auto& p = rec.PersonalDetails;
    const auto& c = rec.CreditCardDetails;
    const auto& m = rec.MiscDeatils;
    // Empty parts are kept, so each still adds its blank. A name without a middle initial comes
    // out with two blanks between first and last name.
    const auto join = [](const QStringList& parts) { return QVariant(parts.join(QLatin1Char(' '))); };
    // Identity codes start at 0, card codes at 100, miscellaneous ones at 200, and from 501 follow
    // single parts of dates. Composite order is not member order: for distinctRecord, code 3 gives
    // v23 v19 v3. Codes 0 and 200 both show the identity's number. Codes without a text box value,
    // such as 13 and 16, are left out.
    return {
        {0, rec.RecordNumber},
        {1, join({p.First_Name, p.Middle_Initial, p.Last_Name})},
        {2, p.email},
        {3, join({p.Phone_AreaCode2, p.Phone_AreaCode1, p.Phone})},
        {4, join({p.Work_Phone_AreaCode2, p.Work_Phone_AreaCode1, p.Work_Phone})},
        {5, join({p.Mobile_AreaCode2, p.Mobile_AreaCode1, p.Mobile})},
        {6, p.Address1},
        {7, p.Address2},
        {8, p.Town},
        {9, p.City},
        {10, join({p.Postcode_2, p.Postcode})},
        {11, p.Country},
        {12, p.Company_Name},
        {14, p.Sex},
        {15, p.Web_Site},
        {17, p.State},
        {18, p.Title},
        {20, join({p.Fax_Number_AreaCode2, p.Fax_Number_AreaCode1, p.Fax_Number_Main})},
        {21, p.Age},
        {22, p.Property_Name},
        {23, p.Property_Number},
        {24, p.Flat_Number},
        {25, p.Personal_Record_Identifier},
        {30, p.County},
        {100, c.Record_number},
        {101, c.Issuing_Bank},
        {102, c.Card_Type},
        {103, c.Name_on_Card},
        {104, c.Card_Number},
        {105, c.Issue},
        {106, c.Start_Date},
        {107, c.Expiry_Date},
        {108, c.Validation_Code},
        {109, c.Card_Identifier},
        {110, c.Bank_Contant_No},
        {111, c.Pin_Number},
        {200, rec.RecordNumber},
        {201, m.Comments},
        {202, m.Misc_1},
        {203, m.Misc_2},
        {204, m.Misc_3},
        {205, m.Misc_4},
        {501, p.Date_of_Birth_D},
        {502, p.Date_of_Birth_M},
        {503, p.Date_of_Birth_Y},
        {506, c.Start_Date_Year},
        {507, c.Expiry_Date_Year},
    };
}

class FormFillerRecordTest : public UserDbTest {
protected:
    void SetUp() override {
        UserDbTest::SetUp();
        // The inserts and loads below work on these recordsets, which need the database from the
        // base class. If opening fails, the test body is not run.
        ASSERT_EQ(OpenFormFillerRecordsets(), 0);
    }
};

TEST_F(FormFillerRecordTest, EveryFieldCodeSurvivesAWriteAndALoad) {
    FormFillerRecord written = distinctRecord();
    ASSERT_EQ(InsertPersonalRecord(written), 0);
    ASSERT_EQ(InsertCreditCardRecord(written), 0);

    // Loading goes into a fresh record, so a field that was never read would show up as empty or
    // zero.
    FormFillerRecord loaded;
    LoadFFRecord(loaded, FFIdentityPart);
    LoadFFRecord(loaded, FFCardPart);
    // Both numbers are set to 1, the first one given in empty tables, so codes 0, 100 and 200 are
    // compared with a fixed value instead of what the insert returned.
    written.RecordNumber = 1;
    written.CreditCardDetails.Record_number = 1;
    for (const auto& [code, expected] : expectedTextBoxes(written))
        EXPECT_EQ(GetFFFieldForTextBox(loaded, code), expected) << code;
    // The phone options have no text box, so the loop above cannot cover them and they are
    // compared directly.
    EXPECT_EQ(loaded.PersonalDetails.DaytimePhoneOption, 2);
    EXPECT_EQ(loaded.PersonalDetails.EveningPhoneOption, 3);
    EXPECT_EQ(loaded.PersonalDetails.Record_number, 1);
    EXPECT_EQ(loaded.MiscDeatils.Record_number, 1);
    EXPECT_EQ(loaded.NumberOfRecords, 1);
    EXPECT_EQ(loaded.NumberOfCCRecords, 1);
    EXPECT_TRUE(desktop.boxes().isEmpty());
}

TEST_F(FormFillerRecordTest, GroupsAreStoredAsOneValueJoinedByCarriageReturns) {
    FormFillerRecord rec = distinctRecord();
    // The parts are stored in the order AreaCode2, AreaCode1, number with a carriage return
    // between them. The result is one encrypted value, which keeps the blank inside the number
    // apart from the separators.
    rec.PersonalDetails.Phone_AreaCode2 = QStringLiteral("+44");
    rec.PersonalDetails.Phone_AreaCode1 = QStringLiteral("020");
    rec.PersonalDetails.Phone = QStringLiteral("7946 0000");
    rec.CreditCardDetails.Expiry_Date = QStringLiteral("09");
    rec.CreditCardDetails.Expiry_Date_Year = QStringLiteral("2029");
    ASSERT_EQ(InsertPersonalRecord(rec), 0);
    ASSERT_EQ(InsertCreditCardRecord(rec), 0);
    EXPECT_EQ(decrypted(QStringLiteral("Personal_Details"), QStringLiteral("phone")),
              QStringList{QStringLiteral("+44\r020\r7946 0000")});
    EXPECT_EQ(decrypted(QStringLiteral("Credit_card_details"), QStringLiteral("Expiry_Date")),
              QStringList{QStringLiteral("09\r2029")});
    // The identifier is read without decryption here: it is stored as plain text, unlike the phone
    // and the expiry date.
    EXPECT_EQ(column(QStringLiteral("Personal_Details"), QStringLiteral("Personal_Record_Identifier")),
              QStringList{rec.PersonalDetails.Personal_Record_Identifier});
    // The text box uses the same order of parts but puts blanks where the column has carriage
    // returns.
    EXPECT_EQ(GetFFFieldForTextBox(rec, 3).toString(), QStringLiteral("+44 020 7946 0000"));
}

TEST_F(FormFillerRecordTest, AGroupWithFewerPartsFillsFromTheBack) {
    FormFillerRecord rec;
    rec.PersonalDetails.Phone_AreaCode2 = QStringLiteral("keep2");
    rec.PersonalDetails.Phone_AreaCode1 = QStringLiteral("keep1");
    // A single part is taken as the number itself, and both area codes keep what the record held
    // before. A load into a record that was not blanked can therefore leave old area codes behind.
    SetFFFieldDecrypted(rec, EncryptString(QStringLiteral("5550100"), ENC_BLOWFISH), 3, ENC_BLOWFISH);
    EXPECT_EQ(rec.PersonalDetails.Phone, QStringLiteral("5550100"));
    EXPECT_EQ(rec.PersonalDetails.Phone_AreaCode2, QStringLiteral("keep2"));
    EXPECT_EQ(rec.PersonalDetails.Phone_AreaCode1, QStringLiteral("keep1"));

    // With two parts the first goes to AreaCode2 and the last to the number. AreaCode1, the middle
    // part, is the one skipped.
    SetFFFieldDecrypted(rec, EncryptString(QStringLiteral("01\r5550199"), ENC_BLOWFISH), 3, ENC_BLOWFISH);
    EXPECT_EQ(rec.PersonalDetails.Phone_AreaCode2, QStringLiteral("01"));
    EXPECT_EQ(rec.PersonalDetails.Phone, QStringLiteral("5550199"));
    EXPECT_EQ(rec.PersonalDetails.Phone_AreaCode1, QStringLiteral("keep1"));
}

TEST_F(FormFillerRecordTest, NullValuesLoadAsEmptyTextAndZero) {
    FormFillerRecord rec = distinctRecord();
    // Codes 21 and 27 are numbers and become 0, while 2 and 109 are texts and become empty. The
    // record starts out filled, so these results can only come from the Null values.
    SetFFFieldDecrypted(rec, jet::Value::null(), 21, ENC_BLOWFISH);
    SetFFFieldDecrypted(rec, jet::Value::null(), 27, ENC_BLOWFISH);
    SetFFFieldDecrypted(rec, jet::Value::null(), 2, ENC_BLOWFISH);
    SetFFFieldDecrypted(rec, jet::Value::null(), 109, ENC_BLOWFISH);
    EXPECT_EQ(rec.PersonalDetails.Age, 0);
    EXPECT_EQ(rec.PersonalDetails.DaytimePhoneOption, 0);
    EXPECT_EQ(rec.PersonalDetails.email, QString());
    EXPECT_EQ(rec.CreditCardDetails.Card_Identifier, QString());
}

TEST_F(FormFillerRecordTest, TextBoxCodesWithoutAValueSaySoExceptTheTwoNameParts) {
    const FormFillerRecord rec = distinctRecord();
    // Some of these are gaps between valid codes and others lie just past the end of a group, as
    // 112 does after 111. Code 27 is a valid column code but has no text box.
    for (FormFillerFieldCode code : {13, 26, 27, 28, 29, 31, 112, 206, 500, 504, 508, -1}) {
        desktop.answerNextBox(mb::OK, QStringLiteral("Undefined Text box (%1) Value called during Ordinal value "
                                                     "setting 3624. No info to fill text box.")
                                          .arg(code));
        EXPECT_FALSE(GetFFFieldForTextBox(rec, code).isValid()) << code;
    }
    // These two codes also return an invalid value but raise no box. The total of 12 boxes, one
    // for each code in the loop, confirms it.
    EXPECT_FALSE(GetFFFieldForTextBox(rec, 16).isValid());
    EXPECT_FALSE(GetFFFieldForTextBox(rec, 19).isValid());
    EXPECT_EQ(desktop.boxes().size(), 12);
}

TEST_F(FormFillerRecordTest, TextBoxesShowNumbersAsNumbersAndTheFullName) {
    FormFillerRecord rec;
    rec.RecordNumber = 7;
    rec.PersonalDetails.Age = 30;
    rec.PersonalDetails.First_Name = QStringLiteral("Ann");
    rec.PersonalDetails.Last_Name = QStringLiteral("Lee");
    // Codes 0, 200 and 21 have to come back as integers, not as text.
    EXPECT_EQ(GetFFFieldForTextBox(rec, 0), QVariant(7));
    EXPECT_EQ(GetFFFieldForTextBox(rec, 200), QVariant(7));
    EXPECT_EQ(GetFFFieldForTextBox(rec, 21), QVariant(30));
    EXPECT_EQ(GetFFFieldForTextBox(rec, 1).toString(), QStringLiteral("Ann  Lee"));
}

TEST_F(FormFillerRecordTest, BlankRecordShowsTheFaxAsThreeZeros) {
    FormFillerRecord rec = distinctRecord();
    // A blanked fax consists of three parts that each hold 0, which the text box joins to 0 0 0.
    // Other texts, like the email, become empty, so a blank record is not the same as a newly
    // constructed one with all texts empty.
    BlankFFStructure(rec);
    EXPECT_EQ(GetFFFieldForTextBox(rec, 20).toString(), QStringLiteral("0 0 0"));
    EXPECT_EQ(GetFFFieldForTextBox(rec, 2).toString(), QString());
    EXPECT_EQ(rec.PersonalDetails.Age, 0);
}

TEST_F(FormFillerRecordTest, ColumnCodesOutsideTheTablesSaySoAndSparesHoldNothing) {
    const FormFillerRecord rec = distinctRecord();
    // Spare columns give Null without a message, so writing a whole row can pass over them.
    EXPECT_TRUE(GetFFFieldEncrypted(rec, 112, ENC_BLOWFISH).isNull());
    EXPECT_TRUE(GetFFFieldEncrypted(rec, 217, ENC_BLOWFISH).isNull());
    desktop.answerNextBox(mb::OK, QStringLiteral("Undefined Value called during Ordinal value setting 3624"));
    // Code 30 is the county in a text box but has no column of its own, so it is refused here.
    EXPECT_TRUE(GetFFFieldEncrypted(rec, 30, ENC_BLOWFISH).isNull());
    FormFillerRecord target;
    desktop.answerNextBox(mb::OK, QStringLiteral("Undefined value called. 6542647"));
    // The same split applies to 501, which is the day of birth in a text box but cannot be set
    // from a column.
    SetFFFieldDecrypted(target, QStringLiteral("x"), 501, ENC_BLOWFISH);
    // Despite the cipher argument, the identifier is returned as plain text and the age as a plain
    // number.
    EXPECT_EQ(GetFFFieldEncrypted(rec, 25, ENC_BLOWFISH), jet::Value(QStringLiteral("v35")));
    EXPECT_EQ(GetFFFieldEncrypted(rec, 21, ENC_BLOWFISH), jet::Value(42));
}

TEST_F(FormFillerRecordTest, BlankingTheIdentityLeavesTheCard) {
    FormFillerRecord rec = distinctRecord();
    rec.RecordNumber = 3;
    rec.NumberOfCCRecords = 2;
    rec.CreditCardDetails.Record_number = 2;
    // This part covers the personal and miscellaneous members along with the identity's number.
    // The daytime phone option is not reset and keeps its 2, so code that reuses the record must
    // not expect 0 there.
    BlankFFStructurePart(rec, FFIdentityPart);
    EXPECT_EQ(rec.RecordNumber, 0);
    EXPECT_EQ(rec.PersonalDetails.First_Name, QString());
    EXPECT_EQ(rec.MiscDeatils.Comments, QString());
    EXPECT_EQ(rec.PersonalDetails.DaytimePhoneOption, 2);
    EXPECT_EQ(rec.CreditCardDetails.Card_Number, QStringLiteral("v40"));
    EXPECT_EQ(rec.NumberOfCCRecords, 2);
    // The card is blanked by a call of its own, which also resets its record number.
    BlankFFStructurePart(rec, FFCardPart);
    EXPECT_EQ(rec.CreditCardDetails.Card_Number, QString());
    EXPECT_EQ(rec.CreditCardDetails.Record_number, 0);
}

TEST_F(FormFillerRecordTest, IdentityWithoutItsMiscellaneousRowReportsAfterLoadingThePersonalPart) {
    FormFillerRecord rec = distinctRecord();
    ASSERT_EQ(InsertPersonalRecord(rec), 0);
    execute(QStringLiteral("DELETE FROM Misc_details"));
    // The row was deleted by a direct statement, so the recordset has to be read again to notice
    // that it is empty.
    gRsMiscDetails->Requery();
    FormFillerRecord loaded;
    desktop.answerNextBox(mb::OK, QStringLiteral("Setting form Filler Data Strucutre Error"));
    LoadFFRecord(loaded, FFIdentityPart);
    // The personal row is loaded before the missing one is reached, so the record is filled in
    // part when the message appears. The email, v2, shows that this part stays.
    EXPECT_EQ(loaded.PersonalDetails.email, QStringLiteral("v2"));
}

TEST_F(FormFillerRecordTest, UnequalIdentityTablesWarnAndCountThePersonalRows) {
    FormFillerRecord rec = distinctRecord();
    ASSERT_EQ(InsertPersonalRecord(rec), 0);
    desktop.answerNextBox(mb::OK, QStringLiteral("Warning Number:10323"));
    // There are now two miscellaneous rows against one personal row. The count still returns 1,
    // taken from the personal table, and the difference leads only to the warning.
    execute(QStringLiteral("INSERT INTO Misc_details (Record_Number) VALUES (9)"));
    gRsMiscDetails->Requery();
    EXPECT_EQ(GetPersonalRecordCount(), 1);
}

} // namespace
