#include "maintenance/V1RecordMapping.h"

#include "base/TextBytes.h"
#include "base/VbText.h"
#include "maintenance/V1Databases.h"
#include "maintenance/V1DateParts.h"
#include "platform/desktop/MsgBox.h"
#include "records/ServiceFieldCaptions.h"
#include "shell/ShellRoutines.h"
#include "storage/StoredTextRoom.h"
#include "storage/UserDBTables.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <span>
#include <utility>

namespace {

constexpr int CommentLength = 248;
constexpr int NameLength = 56;
constexpr int FirstNameLength = 152;
constexpr int PhoneLength = 16;
constexpr int PostcodePartLength = 8;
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

const QString LineBreak = QStringLiteral("\r\n");

// A version-1 column's value that does not fit its new field, kept under the field's caption.
QString captioned(const QString& caption, const QString& value) {
    return caption + QStringLiteral(": ") + value;
}

// The records whose values did not all fit their fields, since the last TakeV1RecordsWithMovedValues.
QStringList& movedValues() {
    static QStringList records;
    return records;
}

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

// A version-1 row whose columns in left read as empty: their values are kept elsewhere.
struct V1Row {
    const jetv1::Recordset& rs;
    QSet<QString> left;

    QString text(const char* column) const {
        const QString name = QString::fromLatin1(column);
        return left.contains(name) ? QString() : rs.Field(name).toDisplayText();
    }
};

qint16 recordNumber(const jetv1::Recordset& rs) {
    const jet::Value value = field(rs, "Record_number");
    return value.isNull() ? qint16(0) : value.toInteger();
}

// Takes from the front of text the most characters an encrypted column of this size holds.
QString takeFitting(QString& text, int columnSize) {
    // An encrypted column holds the text's UTF-8 bytes, one stored character per byte.
    const qsizetype capacity = StoredTextCapacity(columnSize, true);
    qsizetype bytes = 0;
    qsizetype length = 0;
    while (length < text.size()) {
        const qsizetype width = text[length].isHighSurrogate() && length + 1 < text.size() ? 2 : 1;
        const qsizetype size = plainTextToBytes(text.mid(length, width)).size();
        if (bytes + size > capacity)
            break;
        bytes += size;
        length += width;
    }
    const QString start = text.left(length);
    text.remove(0, length);
    return start;
}

// The lines joined after the text, on lines of their own.
QString withLines(const QString& text, const QStringList& lines) {
    if (lines.isEmpty())
        return text;
    return text.isEmpty() ? lines.join(LineBreak) : text + LineBreak + lines.join(LineBreak);
}

// Makes a name unlike every one exists() knows by adding "-001", "-002", ... within length characters.
QString uniqueName(const QString& name, int length, const std::function<bool(const QString&)>& exists) {
    if (!exists(name))
        return name;
    for (int i = 1; i <= MaxNameTries; ++i) {
        const QString suffix = QStringLiteral("-%1").arg(i, 3, 10, QChar(u'0'));
        const QString candidate = name.left(length - suffix.size()) + suffix;
        if (!exists(candidate))
            return candidate;
    }
    throw RuntimeError(rterr::Overflow, QStringLiteral("No free name for ") + name);
}

int serviceColumnSize(int fieldIndex) {
    static const jet::TableDef details = ISPDetailsTableDef();
    static const jet::TableDef details2 = ISPDetails2TableDef();
    return fieldIndex < ServiceRecord::FirstSecondTableField
               ? details.fields[fieldIndex].size
               : details2.fields[fieldIndex - ServiceRecord::FirstSecondTableField + 1].size;
}

// Fills the service's fields from the row; a value too long for its field leaves it empty and is returned
// under its caption. The comments are the caller's.
QStringList readService(const jetv1::Recordset& rs, ServiceRecord& rec) {
    QStringList leftovers;
    const QString name = text(rs, "isp_name");
    rec.isp_name = ImportedServiceName(name);
    if (name.trimmed().size() > NameLength)
        leftovers.append(captioned(ServiceFieldCaption(0), name));
    for (int index = 1; index < ServiceRecord::FirstSecondTableField; ++index) {
        if (index == CommentsField)
            continue;
        const QString value = text(rs, ServiceColumns[index]);
        SetServiceFieldEncrypted(rec, qint16(index), value, ENC_BLOWFISH);
        if (rec.field(index).size() > serviceColumnSize(index)) {
            SetServiceFieldEncrypted(rec, qint16(index), QString(), ENC_BLOWFISH);
            leftovers.append(captioned(ServiceFieldCaption(index), value));
        }
    }
    return leftovers;
}

// The comments and the extra comments take as much of text as they hold.
void setComments(ServiceRecord& rec, QString& text) {
    SetServiceFieldEncrypted(rec, CommentsField, takeFitting(text, serviceColumnSize(CommentsField)), ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, ExtraCommentsField, takeFitting(text, serviceColumnSize(ExtraCommentsField)),
                             ENC_BLOWFISH);
}

// Inserts the service; what its comments do not hold goes on in services of its own, named like it.
bool insertService(ServiceRecord& rec, const QString& comments, const QStringList& leftovers) {
    // The comments go first to the comments field, up to the length the first version's split kept there.
    QString head = comments.left(CommentLength);
    SetServiceFieldEncrypted(rec, CommentsField, takeFitting(head, serviceColumnSize(CommentsField)), ENC_BLOWFISH);
    QString rest = withLines(head + comments.mid(CommentLength), leftovers);
    SetServiceFieldEncrypted(rec, ExtraCommentsField, takeFitting(rest, serviceColumnSize(ExtraCommentsField)),
                             ENC_BLOWFISH);
    if (InsertServiceRecord(rec) != 0)
        return false;
    if (!leftovers.isEmpty() || !rest.isEmpty())
        movedValues().append(QStringLiteral("service ") + rec.isp_name);
    const QString name = rec.isp_name;
    while (!rest.isEmpty()) {
        ServiceRecord continued;
        BlankServiceStructure(continued);
        continued.isp_name = ImportedServiceName(name);
        setComments(continued, rest);
        if (InsertServiceRecord(continued) != 0)
            return false;
    }
    return true;
}

// The number's last 16 characters, its area code the rest; a cut inside a word moves to the number's next
// blank, so that the parts joined by a blank give the number as written. Neither part starts or ends with a
// blank.
void splitPhone(const V1Row& row, const char* column, QString& number, QString& areaCode) {
    const QString phone = row.text(column);
    qsizetype cut = std::max<qsizetype>(phone.size() - PhoneLength, 0);
    if (cut > 0 && !phone[cut - 1].isSpace() && !phone[cut].isSpace()) {
        const auto blank = std::find_if(phone.cbegin() + cut, phone.cend(), [](QChar c) { return c.isSpace(); });
        if (blank != phone.cend())
            cut = blank - phone.cbegin();
    }
    number = phone.mid(cut).trimmed();
    areaCode = phone.left(cut).trimmed();
}

void readIdentity(const V1Row& row, FormFillerRecord& rec) {
    FormFillerPersonalDetails& p = rec.PersonalDetails;
    const jetv1::Recordset& rs = row.rs;
    p.Record_number = recordNumber(rs);
    const QString fullName = row.text("Full_Name");
    p.First_Name = fullName.left(FirstNameLength);
    p.Last_Name = fullName.mid(FirstNameLength);
    p.Personal_Record_Identifier = V1RecordIdentifier(field(rs, "Record_number"), field(rs, "Full_Name"));
    p.email = row.text("email");
    splitPhone(row, "Phone", p.Phone, p.Phone_AreaCode1);
    splitPhone(row, "Work_Phone", p.Work_Phone, p.Work_Phone_AreaCode1);
    splitPhone(row, "Mobile", p.Mobile, p.Mobile_AreaCode1);
    p.Address1 = row.text("Address1");
    p.Address2 = row.text("Address2");
    p.Town = row.text("Town");
    p.City = row.text("City");
    // Postcode_2 is the post code's first part: the characters keep their order.
    const QString postcode = row.text("Postcode");
    p.Postcode_2 = postcode.left(PostcodePartLength);
    p.Postcode = postcode.mid(PostcodePartLength);
    p.Country = row.text("Country");
    p.Company_Name = row.text("Company_Name");
    const V1DateParts dateOfBirth =
        ReadV1Date(row.text("Date_of_Birth").left(DateOfBirthLength), V1DateShape::DayMonthYear);
    p.Date_of_Birth_D = dateOfBirth.day;
    p.Date_of_Birth_M = dateOfBirth.month;
    p.Date_of_Birth_Y = dateOfBirth.year;
    p.Sex = row.text("Sex");
    p.Web_Site = row.text("Web_Site");
}

void readCard(const V1Row& row, FormFillerRecord& rec) {
    FormFillerCardDetails& c = rec.CreditCardDetails;
    const jetv1::Recordset& rs = row.rs;
    c.Record_number = recordNumber(rs);
    c.Issuing_Bank = row.text("Issuing_Bank");
    c.Card_Identifier = V1RecordIdentifier(field(rs, "Record_number"), field(rs, "Issuing_Bank"));
    c.Card_Type = row.text("Card_Type");
    c.Name_on_Card = row.text("Name_on_Card");
    c.Card_Number = row.text("Card_Number");
    c.Issue = row.text("Issue");
    const V1DateParts start = ReadV1Date(row.text("Start_Date").left(CardDateLength), V1DateShape::MonthYear);
    c.Start_Date = start.month;
    c.Start_Date_Year = start.year;
    const V1DateParts expiry = ReadV1Date(row.text("Expiry_Date").left(CardDateLength), V1DateShape::MonthYear);
    c.Expiry_Date = expiry.month;
    c.Expiry_Date_Year = expiry.year;
}

// The comments are the caller's.
void readMisc(const V1Row& row, FormFillerRecord& rec) {
    FormFillerMiscDetails& m = rec.MiscDeatils;
    m.Record_number = recordNumber(row.rs);
    m.Misc_1 = row.text("Misc_1").left(CommentLength);
    m.Misc_2 = row.text("Misc_2").left(CommentLength);
    m.Misc_3 = row.text("Misc_3").left(CommentLength);
    m.Misc_4 = row.text("Misc_4").left(CommentLength);
}

// The new column a version-1 column feeds, and the characters the mapping keeps of it (0: all).
struct MappedColumn {
    FormFillerFieldCode code;
    const char* column;
    const char* caption;
    int kept = 0;
};

constexpr MappedColumn IdentityColumns[] = {
    {1, "Full_Name", "Full Name"},
    {16, "Full_Name", "Full Name"},
    {2, "email", "E-mail"},
    {3, "Phone", "Phone"},
    {4, "Work_Phone", "Work Phone"},
    {5, "Mobile", "Mobile"},
    {6, "Address1", "Address 1"},
    {7, "Address2", "Address 2"},
    {8, "Town", "Town"},
    {9, "City", "City"},
    {10, "Postcode", "Post Code"},
    {11, "Country", "Country"},
    {12, "Company_Name", "Company Name"},
    {13, "Date_of_Birth", "Date of Birth", DateOfBirthLength},
    {14, "Sex", "Sex"},
    {15, "Web_Site", "Web Site"},
};
constexpr MappedColumn CardColumns[] = {
    {101, "Issuing_Bank", "Issuing Bank"},
    {102, "Card_Type", "Card Type"},
    {103, "Name_on_Card", "Name on Card"},
    {104, "Card_Number", "Card Number"},
    {105, "Issue", "Issue"},
    {106, "Start_Date", "Start Date", CardDateLength},
    {107, "Expiry_Date", "Expiry Date", CardDateLength},
};
constexpr MappedColumn MiscColumns[] = {
    {202, "Misc_1", "Misc. 1", CommentLength},
    {203, "Misc_2", "Misc. 2", CommentLength},
    {204, "Misc_3", "Misc. 3", CommentLength},
    {205, "Misc_4", "Misc. 4", CommentLength},
};

int formFillerColumnSize(FormFillerFieldCode code) {
    static const jet::TableDef personal = PersonalDetailsTableDef();
    static const jet::TableDef cards = CreditCardTableDef();
    static const jet::TableDef misc = MiscDetailsTableDef();
    const jet::TableDef& def = code < 100 ? personal : code < 200 ? cards : misc;
    return def.fields[code % 100].size;
}

// Maps the row with read and returns, under their captions, the version-1 values its columns do not hold
// whole: a value longer than the mapping keeps of it stays mapped as far as it goes; one too long for its
// columns once stored is left out of them.
QStringList readFitting(V1Row& row, FormFillerRecord& rec, std::span<const MappedColumn> columns,
                        void (*read)(const V1Row&, FormFillerRecord&)) {
    read(row, rec);
    QStringList leftovers;
    for (const MappedColumn& mapped : columns) {
        const QString column = QString::fromLatin1(mapped.column);
        if (row.left.contains(column))
            continue;
        const QString value = row.text(mapped.column);
        const QString stored = GetFFFieldEncrypted(rec, mapped.code, ENC_BLOWFISH).toDisplayText();
        const bool fits = stored.size() <= formFillerColumnSize(mapped.code);
        if (!fits)
            row.left.insert(column);
        if (!fits || (mapped.kept > 0 && value.size() > mapped.kept))
            leftovers.append(captioned(QString::fromLatin1(mapped.caption), value));
    }
    if (!leftovers.isEmpty())
        read(row, rec);
    return leftovers;
}

// Inserts the identity with these comments; what its comments do not hold goes on in identities of their
// own, identified like it.
bool insertIdentity(FormFillerRecord& rec, QString comments, bool valuesMoved) {
    const int size = formFillerColumnSize(201);
    rec.MiscDeatils.Comments = takeFitting(comments, size);
    if (InsertPersonalRecord(rec) != 0)
        return false;
    const QString identifier = rec.PersonalDetails.Personal_Record_Identifier;
    if (valuesMoved || !comments.isEmpty())
        movedValues().append(QStringLiteral("identity ") + identifier);
    while (!comments.isEmpty()) {
        FormFillerRecord continued;
        continued.PersonalDetails.Personal_Record_Identifier =
            uniqueName(identifier, NameLength, PersonalRecordIdentifierExists);
        continued.MiscDeatils.Comments = takeFitting(comments, size);
        if (InsertPersonalRecord(continued) != 0)
            return false;
    }
    return true;
}

void reportCopyFailure(const RuntimeError& e) {
    ShowApplicationError(QStringLiteral("Error converting Version 1 Databases to Version 2 while updating ISPs 45245!"),
                         9997, e, mb::Critical);
}

// Converts the rows at the current position of the three tables, each that has one: the card, then the
// identity with its miscellaneous part. A miscellaneous row, or a card's values that do not fit, with no
// identity to join get an identity of their own. False when an insert failed (reported).
bool convertPosition(V1UserTables& tables, FormFillerRecord& rec) {
    QStringList leftovers;
    if (!tables.Credit_card_details.IsEOF()) {
        V1Row row{tables.Credit_card_details, {}};
        const QStringList cardLeftovers = readFitting(row, rec, CardColumns, readCard);
        FormFillerCardDetails& card = rec.CreditCardDetails;
        card.Card_Identifier = uniqueName(card.Card_Identifier, NameLength, CardIdentifierExists);
        if (InsertCreditCardRecord(rec) != 0)
            return false;
        if (!cardLeftovers.isEmpty()) {
            movedValues().append(QStringLiteral("card ") + card.Card_Identifier);
            leftovers.append(QStringLiteral("Card ") + card.Card_Identifier + u':');
            leftovers += cardLeftovers;
        }
    }
    const bool hasPersonal = !tables.Personal_Details.IsEOF();
    const bool hasMisc = !tables.Misc_details.IsEOF();
    if (!hasPersonal && !hasMisc && leftovers.isEmpty())
        return true;

    QString comments;
    QStringList identityLeftovers;
    if (hasPersonal) {
        V1Row row{tables.Personal_Details, {}};
        identityLeftovers = readFitting(row, rec, IdentityColumns, readIdentity);
    } else {
        rec.PersonalDetails = FormFillerPersonalDetails();
        const jetv1::Recordset& numbered = hasMisc ? tables.Misc_details : tables.Credit_card_details;
        rec.PersonalDetails.Personal_Record_Identifier =
            V1RecordIdentifier(field(numbered, "Record_number"), jet::Value::null());
    }
    if (hasMisc) {
        V1Row row{tables.Misc_details, {}};
        identityLeftovers += readFitting(row, rec, MiscColumns, readMisc);
        comments = row.text("Comments");
    } else {
        rec.MiscDeatils = FormFillerMiscDetails();
    }
    FormFillerPersonalDetails& identity = rec.PersonalDetails;
    identity.Personal_Record_Identifier =
        uniqueName(identity.Personal_Record_Identifier, NameLength, PersonalRecordIdentifierExists);
    identityLeftovers += leftovers;
    return insertIdentity(rec, withLines(comments, identityLeftovers), !identityLeftovers.isEmpty());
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
    return uniqueName(cleaned.left(NameLength), NameLength, ServiceNameExists);
}

QStringList TakeV1RecordsWithMovedValues() {
    return std::exchange(movedValues(), QStringList());
}

qint16 ImportV1ISPRecords() {
    try {
        movedValues().clear(); // the services are the first records of an account copied
        jetv1::Recordset& services = v1Tables().ISPDetails;
        if (services.RecordCount() == 0)
            return 2;
        ServiceRecord rec;
        BlankServiceStructure(rec);
        for (services.MoveFirst(); !services.IsEOF(); services.MoveNext()) {
            const QStringList leftovers = readService(services, rec);
            // A service that could not be stored would be lost; its failure was reported.
            if (!insertService(rec, text(services, "Comments"), leftovers))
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
        if (personal.RecordCount() == 0 && cards.RecordCount() == 0 && misc.RecordCount() == 0)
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
        // Tables of unequal length are copied as far as each goes: every identity, every card and every
        // miscellaneous row. The record starts empty, not blanked as the windows' is (that gives the fax
        // number "0 0 0"): an identity holds only what its version-1 rows held.
        FormFillerRecord rec;
        personal.MoveFirst();
        cards.MoveFirst();
        misc.MoveFirst();
        while (!personal.IsEOF() || !cards.IsEOF() || !misc.IsEOF()) {
            if (!convertPosition(tables, rec))
                return 6;
            for (jetv1::Recordset* table : {&personal, &cards, &misc})
                if (!table->IsEOF())
                    table->MoveNext();
        }
        return 0;
    } catch (const RuntimeError& e) {
        reportCopyFailure(e);
        return 6;
    }
}
