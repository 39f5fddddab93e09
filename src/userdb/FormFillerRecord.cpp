/*
 * Carries form filler data between the database's current rows and a FormFillerRecord in memory,
 * and on to text boxes. One table of codes, bindColumn, ties each column to its members, and
 * loading, storing and display all go through it; a code is the column's ordinal plus 0 for
 * personal details, 100 for cards or 200 for miscellaneous details. Loading reads whatever rows
 * are current, so the caller positions the record sets first, both of them for an identity. Column
 * values are enciphered on the way out and deciphered on the way in, except numbers and
 * identifiers.
 */
#include "userdb/FormFillerRecord.h"

#include "platform/desktop/MsgBox.h"
#include "storage/UserDBTables.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/UserDatabaseSession.h"

#include <QStringList>
#include <type_traits>

// The functions below work on the record passed to them and never reach for this one themselves.
FormFillerRecord gFormFillerRecord;

namespace {

// Stored data depends on this character: groups are joined with it when written and cut at it when
// read, so both sides must use the same one.
const QChar GroupSeparator = QChar(13);

// How a column code maps onto the record's members; Rec is FormFillerRecord, const or not.
template <class Rec> struct ColumnBinding {
    using Text = std::conditional_t<std::is_const_v<Rec>, const QString, QString>;
    using Number = std::conditional_t<std::is_const_v<Rec>, const qint16, qint16>;
    // Spare is a column that exists in the table but has no member: it is written as null and
    // skipped on reading. Undefined is a code with no column here, which is reported to the user.
    enum Kind { Undefined, Spare, WholeNumber, Identifier, Encrypted };

    Kind kind = Undefined;
    QList<Text*> parts;     // Identifier: the member; Encrypted: the member, or a group stored joined by CR
    QList<Number*> numbers; // WholeNumber: read from the first, written to all
};

// The binding holds pointers into rec, so it must not outlive it. A const record yields pointers
// to const members, which lets the readers share this table with the loader.
template <class Rec> ColumnBinding<Rec> bindColumn(Rec& rec, FormFillerFieldCode code) {
    using Binding = ColumnBinding<Rec>;
    auto text = [](auto*... members) {
        Binding b;
        b.kind = Binding::Encrypted;
        b.parts = {members...};
        return b;
    };
    auto number = [](auto*... members) {
        Binding b;
        b.kind = Binding::WholeNumber;
        b.numbers = {members...};
        return b;
    };
    auto identifier = [](auto* member) {
        Binding b;
        b.kind = Binding::Identifier;
        b.parts = {member};
        return b;
    };
    auto& p = rec.PersonalDetails;
    auto& c = rec.CreditCardDetails;
    auto& m = rec.MiscDeatils;
    switch (code) {
    // Codes 0 and 200 both take their value from rec.RecordNumber, so the two rows of an identity
    // are stored under the same number whatever the parts' own Record_number members hold.
    case 0:
        return number(&rec.RecordNumber, &p.Record_number);
    case 1:
        return text(&p.First_Name);
    case 2:
        return text(&p.email);
    // The order of members is the order of the stored parts, here the second area code first and
    // the main number last. Reordering them would put existing data into the wrong members.
    case 3:
        return text(&p.Phone_AreaCode2, &p.Phone_AreaCode1, &p.Phone);
    case 4:
        return text(&p.Work_Phone_AreaCode2, &p.Work_Phone_AreaCode1, &p.Work_Phone);
    case 5:
        return text(&p.Mobile_AreaCode2, &p.Mobile_AreaCode1, &p.Mobile);
    case 6:
        return text(&p.Address1);
    case 7:
        return text(&p.Address2);
    case 8:
        return text(&p.Town);
    case 9:
        return text(&p.City);
    case 10:
        return text(&p.Postcode_2, &p.Postcode);
    case 11:
        return text(&p.Country);
    case 12:
        return text(&p.Company_Name);
    case 13:
        return text(&p.Date_of_Birth_D, &p.Date_of_Birth_M, &p.Date_of_Birth_Y);
    case 14:
        return text(&p.Sex);
    case 15:
        return text(&p.Web_Site);
    case 16:
        return text(&p.Last_Name);
    case 17:
        return text(&p.State);
    case 18:
        return text(&p.Title);
    case 19:
        return text(&p.Middle_Initial);
    case 20:
        return text(&p.Fax_Number_AreaCode2, &p.Fax_Number_AreaCode1, &p.Fax_Number_Main);
    case 21:
        return number(&p.Age);
    case 22:
        return text(&p.Property_Name);
    case 23:
        return text(&p.Property_Number);
    case 24:
        return text(&p.Flat_Number);
    case 25:
        return identifier(&p.Personal_Record_Identifier);
    case 26:
        return text(&p.County);
    case 27:
        return number(&p.DaytimePhoneOption);
    case 28:
        return number(&p.EveningPhoneOption);
    case 100:
        return number(&c.Record_number);
    case 101:
        return text(&c.Issuing_Bank);
    case 102:
        return text(&c.Card_Type);
    case 103:
        return text(&c.Name_on_Card);
    case 104:
        return text(&c.Card_Number);
    case 105:
        return text(&c.Issue);
    case 106:
        return text(&c.Start_Date, &c.Start_Date_Year);
    case 107:
        return text(&c.Expiry_Date, &c.Expiry_Date_Year);
    case 108:
        return text(&c.Validation_Code);
    case 109:
        return identifier(&c.Card_Identifier);
    case 110:
        return text(&c.Bank_Contant_No);
    case 111:
        return text(&c.Pin_Number);
    case 200:
        return number(&rec.RecordNumber, &m.Record_number);
    case 201:
        return text(&m.Comments);
    case 202:
        return text(&m.Misc_1);
    case 203:
        return text(&m.Misc_2);
    case 204:
        return text(&m.Misc_3);
    case 205:
        return text(&m.Misc_4);
    default:
        break;
    }
    Binding b;
    // These columns still need a kind of their own, because the loops over a table's ordinals pass
    // through them too and would otherwise raise a message for each.
    if ((code >= 112 && code <= 114) || (code >= 206 && code <= 217))
        b.kind = Binding::Spare;
    return b;
}

// Empty parts keep their separators, so every part can be found again by its place: "", "020" and
// "555" are stored as CR, "020", CR, "555".
template <class Parts> QString joined(const Parts& parts, const QString& separator) {
    QStringList texts;
    for (const auto* part : parts)
        texts << *part;
    return texts.join(separator);
}

// The invalid variant returned leaves the caller without a value to show.
QVariant undefinedTextBox(FormFillerFieldCode code) {
    MsgBox(QStringLiteral("Undefined Text box (") + QString::number(code) +
               QStringLiteral(") Value called during Ordinal value setting 3624. No info to fill text box."),
           mb::Critical);
    return QVariant();
}

// The decrypted group goes into its last member; each front member in turn takes the text before the
// first carriage return still held by the last one, until none is left.
void splitGroup(const QList<QString*>& parts, const QString& text) {
    // For three members, "44", CR, "020", CR, "555" first gives "44" to the first and leaves the
    // rest here, then gives "020" to the second and leaves "555". A single member skips the loop,
    // so a comment with line breaks stays whole. Carriage returns beyond the front members remain
    // in the last one.
    QString& last = *parts.last();
    last = text;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const qsizetype cr = last.indexOf(GroupSeparator);
        if (cr < 0)
            return;
        *parts[i] = last.left(cr);
        last = last.mid(cr + 1);
    }
}

// The rows of one record set into the record, column code = ordinal + base.
void loadColumns(FormFillerRecord& rec, const jet::Recordset& rs, int codeBase) {
    // The table's field order must match the codes in bindColumn: ordinal 3 with base 100 is code
    // 103, the name on the card.
    for (int ordinal = 0; ordinal < rs.FieldCount(); ++ordinal)
        SetFFFieldDecrypted(rec, rs.Field(ordinal), FormFillerFieldCode(codeBase + ordinal), ENC_BLOWFISH);
}

} // namespace

// Codes here name text boxes, which differ from columns in places: the special cases come first,
// and only the remaining codes fall through to the column binding. Groups are joined by spaces for
// reading, not by the stored separator.
QVariant GetFFFieldForTextBox(const FormFillerRecord& rec, FormFillerFieldCode code) {
    const auto& p = rec.PersonalDetails;
    const auto& c = rec.CreditCardDetails;
    switch (code) {
    case 1:
        return p.First_Name + QLatin1Char(' ') + p.Middle_Initial + QLatin1Char(' ') + p.Last_Name;
    // The box of code 1 already shows the whole name, so the last name and middle initial have no
    // value of their own and raise no message.
    case 16:
    case 19:
        return QVariant();
    // These are valid columns but not text boxes: the date of birth is asked for in parts as 501
    // to 503, and the county as 30.
    case 13:
    case 26:
    case 27:
    case 28:
        return undefinedTextBox(code);
    case 30:
        return p.County;
    // A column stored as one group is shown in two boxes, so 106 and 107 give the first part and
    // 506 and 507 the year.
    case 106:
        return c.Start_Date;
    case 107:
        return c.Expiry_Date;
    case 501:
        return p.Date_of_Birth_D;
    case 502:
        return p.Date_of_Birth_M;
    case 503:
        return p.Date_of_Birth_Y;
    case 506:
        return c.Start_Date_Year;
    case 507:
        return c.Expiry_Date_Year;
    default:
        break;
    }
    const auto binding = bindColumn(rec, code);
    switch (binding.kind) {
    case ColumnBinding<const FormFillerRecord>::WholeNumber:
        return int(*binding.numbers.first());
    case ColumnBinding<const FormFillerRecord>::Identifier:
    case ColumnBinding<const FormFillerRecord>::Encrypted:
        return joined(binding.parts, QStringLiteral(" "));
    default:
        return undefinedTextBox(code);
    }
}

// Gives the value as it is to be stored. Identifiers stay in plain text, which lets the record
// sets be searched for them directly; method applies to the enciphered columns only.
jet::Value GetFFFieldEncrypted(const FormFillerRecord& rec, FormFillerFieldCode code, qint32 method) {
    const auto binding = bindColumn(rec, code);
    switch (binding.kind) {
    case ColumnBinding<const FormFillerRecord>::WholeNumber:
        return jet::Value(int(*binding.numbers.first()));
    case ColumnBinding<const FormFillerRecord>::Identifier:
        return jet::Value(*binding.parts.first());
    case ColumnBinding<const FormFillerRecord>::Encrypted:
        return jet::Value(EncryptString(joined(binding.parts, QString(GroupSeparator)), qint16(method)));
    case ColumnBinding<const FormFillerRecord>::Spare:
        // Null also tells an insert that keeps unvalued columns to leave this one untouched.
        return jet::Value::null();
    case ColumnBinding<const FormFillerRecord>::Undefined:
        break;
    }
    MsgBox(QStringLiteral("Undefined Value called during Ordinal value setting 3624"), mb::OKOnly);
    return jet::Value::null();
}

bool FFColumnEnciphered(FormFillerFieldCode code) {
    // Only the kind is wanted, and that depends on the code alone, so one empty record serves
    // every call.
    static const FormFillerRecord blank;
    return bindColumn(blank, code).kind == ColumnBinding<const FormFillerRecord>::Encrypted;
}

int FFColumnSize(FormFillerFieldCode code) {
    const jet::TableDef table = code >= 200   ? MiscDetailsTableDef()
                                : code >= 100 ? CreditCardTableDef()
                                              : PersonalDetailsTableDef();
    // The remainder is the field's ordinal: 107 is field 7 of the card table. Only column codes
    // belong here; a text box code such as 501 would pick field 1 of the miscellaneous table.
    return table.fields.at(code % 100).size;
}

// Errors are caught for each column, so one that cannot be converted or deciphered is reported and
// the loading loop goes on with the next.
void SetFFFieldDecrypted(FormFillerRecord& rec, const jet::Value& value, FormFillerFieldCode code, qint32 method) {
    try {
        const auto binding = bindColumn(rec, code);
        const QString text = value.isNull() ? QString() : value.toText();
        switch (binding.kind) {
        case ColumnBinding<FormFillerRecord>::WholeNumber: {
            // Null and empty text both count as 0 and are never passed to the conversion.
            const qint16 number = text.isEmpty() ? 0 : value.toInteger();
            for (qint16* member : binding.numbers)
                *member = number;
            return;
        }
        case ColumnBinding<FormFillerRecord>::Identifier:
            *binding.parts.first() = text;
            return;
        case ColumnBinding<FormFillerRecord>::Encrypted:
            splitGroup(binding.parts, DecryptString(text, qint16(method)));
            return;
        case ColumnBinding<FormFillerRecord>::Spare:
            return;
        case ColumnBinding<FormFillerRecord>::Undefined:
            break;
        }
        MsgBox(QStringLiteral("Undefined value called. 6542647"), mb::Critical);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Setting Form Filler Data Error"), 9999, e, mb::Critical);
    }
}

void LoadFFRecord(FormFillerRecord& rec, qint32 kind) {
    try {
        // Both record sets must already stand on the same identity; nothing here compares their
        // numbers.
        if (kind == FFIdentityPart) {
            const jet::Recordset& personal = requireOpen(gRsPersonalDetails);
            if (personal.RecordCount() == 0) {
                BlankFFStructurePart(rec, FFIdentityPart);
                return;
            }
            // Both loads set rec.RecordNumber, so after them it holds the number from the
            // miscellaneous row.
            loadColumns(rec, personal, 0);
            loadColumns(rec, requireOpen(gRsMiscDetails), 200);
            // The count is refreshed with each load because moves check the requested number
            // against it.
            rec.NumberOfRecords = GetPersonalRecordCount();
        } else if (kind == FFCardPart) {
            const jet::Recordset& cards = requireOpen(gRsCreditCardDetails);
            if (cards.RecordCount() == 0) {
                BlankFFStructurePart(rec, FFCardPart);
                return;
            }
            loadColumns(rec, cards, 100);
            rec.NumberOfCCRecords = GetCreditCardRecordCount();
        }
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Setting form Filler Data Strucutre Error"), 9999, e, mb::Critical);
    }
}

// Empties one half of the record and leaves the other alone. The identity half keeps its two inner
// record numbers and the phone options, which are saved before the parts are replaced; the card
// half keeps nothing.
void BlankFFStructurePart(FormFillerRecord& rec, qint32 kind) {
    if (kind == FFIdentityPart) {
        const qint16 personalNumber = rec.PersonalDetails.Record_number;
        const qint16 miscNumber = rec.MiscDeatils.Record_number;
        const qint16 daytime = rec.PersonalDetails.DaytimePhoneOption;
        const qint16 evening = rec.PersonalDetails.EveningPhoneOption;
        rec.PersonalDetails = FormFillerPersonalDetails();
        rec.PersonalDetails.Record_number = personalNumber;
        rec.PersonalDetails.DaytimePhoneOption = daytime;
        rec.PersonalDetails.EveningPhoneOption = evening;
        rec.MiscDeatils = FormFillerMiscDetails();
        rec.MiscDeatils.Record_number = miscNumber;
        rec.RecordNumber = 0;
        // With a count of 0, a move to any record number is refused as out of range.
        rec.NumberOfRecords = 0;
    } else if (kind == FFCardPart) {
        rec.CreditCardDetails = FormFillerCardDetails();
        rec.NumberOfCCRecords = 0;
    }
}

// Unlike the partial blanking, this keeps nothing, and both halves and both counts start afresh.
// The three fax parts are set to "0", so they would be stored as "0", CR, "0", CR, "0".
void BlankFFStructure(FormFillerRecord& rec) {
    rec = FormFillerRecord();
    rec.PersonalDetails.Fax_Number_Main = QStringLiteral("0");
    rec.PersonalDetails.Fax_Number_AreaCode1 = QStringLiteral("0");
    rec.PersonalDetails.Fax_Number_AreaCode2 = QStringLiteral("0");
}

qint16 GetPersonalRecordCount() {
    try {
        const int personal = requireOpen(gRsPersonalDetails).RecordCount();
        if (personal == 0)
            return 0;
        // The personal table decides the count. A different number of miscellaneous rows brings a
        // warning, but the personal count is still returned; an empty personal table returns
        // before this comparison.
        if (requireOpen(gRsMiscDetails).RecordCount() != personal)
            MsgBox(QStringLiteral("Warning: Abnormal Rerord Count in Form Filler DB. Potential DB corruption!\r\n"
                                  "Warning Number:10323"),
                   mb::Critical);
        return qint16(personal);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Getting record count!"), 9999, e, mb::Critical);
        // A failure gives the same 0 as an empty table; only the message tells them apart.
        return 0;
    }
}

// Cards live in a single table, so there is no second count to compare.
qint16 GetCreditCardRecordCount() {
    try {
        return qint16(requireOpen(gRsCreditCardDetails).RecordCount());
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error Getting record count!"), 9999, e, mb::Critical);
        return 0;
    }
}
