#include "maintenance/V1RecordMapping.h"

#include "base/VbText.h"
#include "maintenance/V1Databases.h"
#include "platform/desktop/MsgBox.h"
#include "shell/ShellRoutines.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

namespace {

constexpr int CommentLength = 248;
constexpr int NameLength = 56;
constexpr int FirstNameLength = 152;
constexpr int PhoneLength = 16;
constexpr int PartLength = 8;
constexpr int DateOfBirthLength = 24;
constexpr int CardDateLength = 16;
constexpr int MaxNameTries = 999;

// The ISPDetails columns after the service name, by field index; comments (8) has its own rule.
const char* const ServiceColumns[] = {
    nullptr,
    "URL",
    "USERNAME",
    "PASSWORD",
    "setup_date",
    "last_logged_on",
    "main_telephone",
    "tech_support",
    "Comments",
    "dailup_user_id",
    "dailup_password",
    "access_telephone_1",
    "access_telephone_2",
    "email_logon_code",
    "email_password",
    "incoming_mail_server",
    "outgoing_mail_server",
    "ftp_address",
    "webspace_username",
    "webspace_password",
    "web_space",
    "news_username",
    "news_password",
    "main_email_address",
    "free_url_address",
};
constexpr int CommentsField = 8;
constexpr int ExtraCommentsField = 27;

V1UserTables& v1Tables() {
    if (!gV1UserTables)
        throw objectNotSet();
    return *gV1UserTables;
}

jet::Value field(const jetv1::Recordset& rs, const char* column) {
    return rs.Field(QString::fromLatin1(column));
}

// A Null column gives the empty text.
QString text(const jetv1::Recordset& rs, const char* column) {
    return field(rs, column).toDisplayText();
}

qint16 recordNumber(const jetv1::Recordset& rs) {
    const jet::Value value = field(rs, "Record_number");
    return value.isNull() ? qint16(0) : value.toInteger();
}

void readService(const jetv1::Recordset& rs, ServiceRecord& rec) {
    rec.isp_name = ImportedServiceName(text(rs, "isp_name"));
    for (int index = 1; index < ServiceRecord::FirstSecondTableField; ++index)
        if (index != CommentsField)
            SetServiceFieldEncrypted(rec, qint16(index), text(rs, ServiceColumns[index]), ENC_BLOWFISH);
    const QString comments = text(rs, "Comments");
    SetServiceFieldEncrypted(rec, CommentsField, comments.left(CommentLength), ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, ExtraCommentsField, comments.mid(CommentLength), ENC_BLOWFISH);
}

void splitPhone(const jetv1::Recordset& rs, const char* column, QString& number, QString& areaCode) {
    const RightSplitText split = RightSplit(text(rs, column), PhoneLength);
    number = split.main;
    areaCode = split.prefix;
}

void readIdentity(const jetv1::Recordset& rs, FormFillerPersonalDetails& p) {
    p.Record_number = recordNumber(rs);
    const QString fullName = text(rs, "Full_Name");
    p.First_Name = fullName.left(FirstNameLength);
    p.Last_Name = fullName.mid(FirstNameLength);
    p.Personal_Record_Identifier = V1RecordIdentifier(field(rs, "Record_number"), field(rs, "Full_Name"));
    p.email = text(rs, "email");
    splitPhone(rs, "Phone", p.Phone, p.Phone_AreaCode1);
    splitPhone(rs, "Work_Phone", p.Work_Phone, p.Work_Phone_AreaCode1);
    splitPhone(rs, "Mobile", p.Mobile, p.Mobile_AreaCode1);
    p.Address1 = text(rs, "Address1");
    p.Address2 = text(rs, "Address2");
    p.Town = text(rs, "Town");
    p.City = text(rs, "City");
    const RightSplitText postcode = RightSplit(text(rs, "Postcode"), PartLength);
    p.Postcode_2 = postcode.main;
    p.Postcode = postcode.prefix;
    p.Country = text(rs, "Country");
    p.Company_Name = text(rs, "Company_Name");
    const RightSplitText year = RightSplit(text(rs, "Date_of_Birth").left(DateOfBirthLength), PartLength);
    const RightSplitText dayMonth = RightSplit(year.prefix, PartLength);
    p.Date_of_Birth_Y = year.main;
    p.Date_of_Birth_M = dayMonth.main;
    p.Date_of_Birth_D = dayMonth.prefix;
    p.Sex = text(rs, "Sex");
    p.Web_Site = text(rs, "Web_Site");
}

void readCard(const jetv1::Recordset& rs, FormFillerCardDetails& c) {
    c.Record_number = recordNumber(rs);
    c.Issuing_Bank = text(rs, "Issuing_Bank");
    c.Card_Identifier = V1RecordIdentifier(field(rs, "Record_number"), field(rs, "Issuing_Bank"));
    c.Card_Type = text(rs, "Card_Type");
    c.Name_on_Card = text(rs, "Name_on_Card");
    c.Card_Number = text(rs, "Card_Number");
    c.Issue = text(rs, "Issue");
    const RightSplitText start = RightSplit(text(rs, "Start_Date").left(CardDateLength), PartLength);
    c.Start_Date_Year = start.main;
    c.Start_Date = start.prefix;
    const RightSplitText expiry = RightSplit(text(rs, "Expiry_Date").left(CardDateLength), PartLength);
    c.Expiry_Date_Year = expiry.main;
    c.Expiry_Date = expiry.prefix;
}

void readMisc(const jetv1::Recordset& rs, FormFillerMiscDetails& m) {
    m.Record_number = recordNumber(rs);
    m.Comments = text(rs, "Comments").left(CommentLength);
    m.Misc_1 = text(rs, "Misc_1").left(CommentLength);
    m.Misc_2 = text(rs, "Misc_2").left(CommentLength);
    m.Misc_3 = text(rs, "Misc_3").left(CommentLength);
    m.Misc_4 = text(rs, "Misc_4").left(CommentLength);
}

void reportCopyFailure(const RuntimeError& e) {
    ShowApplicationError(QStringLiteral("Error converting Version 1 Databases to Version 2 while updating ISPs 45245!"),
                         9997, e, mb::Critical);
}

} // namespace

RightSplitText RightSplit(const QString& value, int n) {
    if (value.size() <= n)
        return {QString(), value};
    return {value.left(value.size() - n), value.right(n)};
}

QString V1RecordIdentifier(const jet::Value& recordNumber, const jet::Value& name) {
    QString identifier = Str(recordNumber.isNull() ? 0 : recordNumber.toInteger());
    if (!name.isNull())
        identifier += u':' + name.toText();
    QString cleaned;
    SanitiseText(identifier.left(NameLength), cleaned);
    return cleaned;
}

QString ImportedServiceName(const QString& name) {
    QString cleaned;
    SanitiseText(name.trimmed(), cleaned);
    if (cleaned.isEmpty())
        cleaned = QStringLiteral("Unnamed Service");
    cleaned = cleaned.left(NameLength);
    if (!ServiceNameExists(cleaned))
        return cleaned;
    for (int i = 1; i <= MaxNameTries; ++i) {
        const QString suffix = QStringLiteral("-%1").arg(i, 3, 10, QChar(u'0'));
        const QString candidate = cleaned.left(NameLength - suffix.size()) + suffix;
        if (!ServiceNameExists(candidate))
            return candidate;
    }
    throw RuntimeError(rterr::Overflow, QStringLiteral("No free name for the service ") + cleaned);
}

qint16 ImportV1ISPRecords() {
    try {
        jetv1::Recordset& services = v1Tables().ISPDetails;
        if (services.RecordCount() == 0)
            return 2;
        ServiceRecord rec;
        BlankServiceStructure(rec);
        for (services.MoveFirst(); !services.IsEOF(); services.MoveNext()) {
            readService(services, rec);
            // A service that could not be stored would be lost; its failure was reported.
            if (InsertServiceRecord(rec) != 0)
                return 6;
        }
        return 0;
    } catch (const RuntimeError& e) {
        reportCopyFailure(e);
        return 6;
    }
}

qint16 ImportV1FormFillerRecords() {
    try {
        V1UserTables& tables = v1Tables();
        jetv1::Recordset& personal = tables.Personal_Details;
        jetv1::Recordset& cards = tables.Credit_card_details;
        jetv1::Recordset& misc = tables.Misc_details;
        if (personal.RecordCount() == 0)
            return 2;
        if (cards.RecordCount() != misc.RecordCount() || personal.RecordCount() != misc.RecordCount()) {
            const QString question =
                QStringLiteral("An error has been detected in the Form Filler Version 1 Database.\r\n"
                               "If you continue importing this part of the Database, you may also import the "
                               "error.\r\n"
                               "If you do not, the Form Filler data for this user will be unavailable.\r\n\r\n"
                               "If you would like to attempt to continue the import select \"Yes\".\r\n"
                               "Select \"No\" to abandon import of Form Filler tables for this user.");
            if (MsgBox(question, mb::YesNo | mb::Critical | mb::DefaultButton2) == mb::No)
                return 4;
        }
        // Tables of unequal length are copied as far as each goes: every identity (with the
        // miscellaneous row of its position, when there is one) and every card.
        FormFillerRecord rec;
        BlankFFStructure(rec);
        personal.MoveFirst();
        cards.MoveFirst();
        misc.MoveFirst();
        while (!personal.IsEOF() || !cards.IsEOF()) {
            if (!personal.IsEOF()) {
                readIdentity(personal, rec.PersonalDetails);
                if (misc.IsEOF())
                    rec.MiscDeatils = FormFillerMiscDetails();
                else
                    readMisc(misc, rec.MiscDeatils);
                if (InsertPersonalRecord(rec) != 0)
                    return 6;
                personal.MoveNext();
                if (!misc.IsEOF())
                    misc.MoveNext();
            }
            if (!cards.IsEOF()) {
                readCard(cards, rec.CreditCardDetails);
                if (InsertCreditCardRecord(rec) != 0)
                    return 6;
                cards.MoveNext();
            }
        }
        return 0;
    } catch (const RuntimeError& e) {
        reportCopyFailure(e);
        return 6;
    }
}
