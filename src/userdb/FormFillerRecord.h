#pragma once

#include "platform/jet/JetValue.h"

#include <QString>
#include <QVariant>

// The number of one identity or credit-card field: a column's ordinal in Personal_Details (+0),
// Credit_card_details (+100) or Misc_details (+200), or a text-box-only code (30, 501 to 507).
using FormFillerFieldCode = qint16;

struct FormFillerPersonalDetails {
    qint16 Record_number = 0;
    QString First_Name;
    QString email;
    QString Phone;
    QString Work_Phone;
    QString Mobile;
    QString Address1;
    QString Address2;
    QString Town;
    QString City;
    QString Postcode;
    QString Country;
    QString Company_Name;
    QString Date_of_Birth_D;
    QString Sex;
    QString Web_Site;
    QString Date_of_Birth_M;
    QString Date_of_Birth_Y;
    QString Postcode_2;
    QString Phone_AreaCode1;
    QString Work_Phone_AreaCode1;
    QString Mobile_AreaCode1;
    QString Fax_Number_AreaCode1;
    QString Phone_AreaCode2;
    QString Work_Phone_AreaCode2;
    QString Mobile_AreaCode2;
    QString Fax_Number_AreaCode2;
    QString Last_Name;
    QString State;
    QString Title;
    QString Middle_Initial;
    QString Fax_Number_Main;
    qint16 Age = 0;
    QString Property_Name;
    QString Property_Number;
    QString Flat_Number;
    QString Personal_Record_Identifier;
    QString County;
    qint16 DaytimePhoneOption = 0;
    qint16 EveningPhoneOption = 0;
};

struct FormFillerCardDetails {
    qint16 Record_number = 0;
    QString Issuing_Bank;
    QString Card_Type;
    QString Name_on_Card;
    QString Card_Number;
    QString Issue;
    QString Start_Date;
    QString Expiry_Date;
    QString Start_Date_Year;
    QString Expiry_Date_Year;
    QString Validation_Code;
    QString Card_Identifier;
    QString Bank_Contant_No;
    QString Pin_Number;
};

struct FormFillerMiscDetails {
    qint16 Record_number = 0;
    QString Comments;
    QString Misc_1;
    QString Misc_2;
    QString Misc_3;
    QString Misc_4;
};

// The current identity (personal and miscellaneous parts) and, apart from it, the current credit card,
// in plain text.
struct FormFillerRecord {
    qint16 RecordNumber = 0;
    qint16 NumberOfRecords = 0;
    qint16 NumberOfCCRecords = 0;
    FormFillerPersonalDetails PersonalDetails;
    FormFillerCardDetails CreditCardDetails;
    FormFillerMiscDetails MiscDeatils;
};

extern FormFillerRecord gFormFillerRecord;

// Which part LoadFFRecord and BlankFFStructurePart work on.
constexpr qint32 FFIdentityPart = 0;
constexpr qint32 FFCardPart = 3;

// The value shown in the form-filler text box with that code: an int, a text, or nothing.
QVariant GetFFFieldForTextBox(const FormFillerRecord& rec, FormFillerFieldCode code);
// The value to store in the column with that code; Null for columns that hold no data.
jet::Value GetFFFieldEncrypted(const FormFillerRecord& rec, FormFillerFieldCode code, qint32 method);
// Whether the column with that code holds enciphered text; identifiers are stored as they are.
bool FFColumnEnciphered(FormFillerFieldCode code);
// The size its table gives the column with that code.
int FFColumnSize(FormFillerFieldCode code);
// Stores a column's value into the record; grouped members are split at carriage returns.
void SetFFFieldDecrypted(FormFillerRecord& rec, const jet::Value& value, FormFillerFieldCode code, qint32 method);

// Loads the identity (FFIdentityPart) or the card (FFCardPart) from the current rows.
void LoadFFRecord(FormFillerRecord& rec, qint32 kind);
void BlankFFStructurePart(FormFillerRecord& rec, qint32 kind);
void BlankFFStructure(FormFillerRecord& rec);

qint16 GetPersonalRecordCount();
qint16 GetCreditCardRecordCount();
