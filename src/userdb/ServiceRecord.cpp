/*
 * Joins the current rows of the two service tables into one ServiceRecord and gives access to its
 * text fields by number. FieldMembers ties each number to a member, and loading, blanking, reading
 * and setting all go through it. Loading and GetServiceFieldRaw pass values on as stored, while
 * the other getter and the setter decrypt and encrypt every field but the service name. A
 * second-table row is used only when its service name equals that of the first-table row.
 */
#include "userdb/ServiceRecord.h"

#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/UserDatabaseSession.h"

#include <array>

ServiceRecord gCurrentServiceRecord;

namespace {

// The order is that of the stored columns: entries 0 to 24 are columns 0 to 24 of the first table,
// and entries 25 to 34 are columns 1 to 10 of the second. Moving an entry would load and save
// values under the wrong member.
constexpr std::array<QString ServiceRecord::*, ServiceRecord::FieldCount> FieldMembers = {
    &ServiceRecord::isp_name,
    &ServiceRecord::url,
    &ServiceRecord::username,
    &ServiceRecord::password,
    &ServiceRecord::setup_date,
    &ServiceRecord::last_logged_on,
    &ServiceRecord::main_telephone,
    &ServiceRecord::tech_support,
    &ServiceRecord::comments,
    &ServiceRecord::dailup_user_id,
    &ServiceRecord::dailup_password,
    &ServiceRecord::access_telephone_1,
    &ServiceRecord::access_telephone_2,
    &ServiceRecord::email_logon_code,
    &ServiceRecord::email_password,
    &ServiceRecord::incoming_mail_server,
    &ServiceRecord::outgoing_mail_server,
    &ServiceRecord::ftp_address,
    &ServiceRecord::webspace_username,
    &ServiceRecord::webspace_password,
    &ServiceRecord::web_space,
    &ServiceRecord::news_username,
    &ServiceRecord::news_password,
    &ServiceRecord::main_email_address,
    &ServiceRecord::free_url_address,
    &ServiceRecord::Question_Asked,
    &ServiceRecord::Answer_Given,
    &ServiceRecord::Extra_Comments,
    &ServiceRecord::email1,
    &ServiceRecord::email2,
    &ServiceRecord::password2,
    &ServiceRecord::Pin1,
    &ServiceRecord::Pin2,
    &ServiceRecord::Category,
    &ServiceRecord::Expires,
};

// ISPDetails2 columns 11 to 13.
constexpr int AutoFillStatusColumn = 11;

// Asked before field() is called with an index from outside, because at() throws std::out_of_range
// for a bad one.
bool isFieldIndex(int index) {
    return index >= 0 && index < ServiceRecord::FieldCount;
}

// Fields 25 to 34 and the three numbers come from the current ISPDetails2 row.
void loadSecondHalf(ServiceRecord& rec, const jet::Recordset& details2) {
    // Column 0 of the second table repeats the service name, hence the + 1: field 25 comes from
    // column 1 and field 34 from column 10.
    for (int index = ServiceRecord::FirstSecondTableField; index < ServiceRecord::FieldCount; ++index)
        rec.field(index) = details2.Field(index - ServiceRecord::FirstSecondTableField + 1).toDisplayText();
    qint32* numbers[] = {&rec.AutoFillStatus, &rec.AutoFillBrowserOption, &rec.AutoFillFillLevel};
    for (int i = 0; i < 3; ++i) {
        // A null loads as 0, the value a new service is given in these columns.
        const jet::Value value = details2.Field(AutoFillStatusColumn + i);
        *numbers[i] = value.isNull() ? 0 : value.toLong();
    }
}

// Without its own second half a service shows nothing there, never another service's values.
void blankSecondHalf(ServiceRecord& rec) {
    for (int index = ServiceRecord::FirstSecondTableField; index < ServiceRecord::FieldCount; ++index)
        rec.field(index).clear();
    rec.AutoFillStatus = 0;
    rec.AutoFillBrowserOption = 0;
    rec.AutoFillFillLevel = 0;
}

} // namespace

// Compares the service names in column 0 of the two current rows, letter case included. A second
// set without a current row counts as no match; the first set is not checked and must stand on a
// row.
bool SecondHalfMatches(const jet::Recordset& details, const jet::Recordset& details2) {
    if (details2.RecordCount() == 0 || details2.IsBOF() || details2.IsEOF())
        return false;
    return details2.Field(0).toDisplayText() == details.Field(0).toDisplayText();
}

QString& ServiceRecord::field(int index) {
    return this->*FieldMembers.at(index);
}

const QString& ServiceRecord::field(int index) const {
    return this->*FieldMembers.at(index);
}

void LoadCurrentServiceRecord(ServiceRecord& rec) {
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        // With no services left, rec is blanked so that it does not go on showing the one loaded
        // before.
        if (details.RecordCount() == 0) {
            BlankServiceStructure(rec);
            return;
        }
        // Filled before the halves are compared, so these fields are shown even when the second
        // half turns out not to match.
        for (int n = 0; n < ServiceRecord::FirstSecondTableField; ++n)
            rec.field(n) = details.Field(n).toDisplayText();
        jet::Recordset& details2 = requireOpen(gRsISPDetails2);
        if (SecondHalfMatches(details, details2)) {
            loadSecondHalf(rec, details2);
        } else if (MendDamagedServices()) {
            // A damaged page left rows out of one table only: paired again, the sets stand on the first service.
            LoadCurrentServiceRecord(rec);
        } else {
            MsgBox(QStringLiteral("Database Syncronisation Error 297840!"), mb::Critical);
            blankSecondHalf(rec);
        }
    } catch (const RuntimeError& e) {
        // Loading starts over only when MendDamagedServices returns true; once it returns false
        // the error is shown and the calls end.
        if (MendDamagedServices())
            LoadCurrentServiceRecord(rec);
        else
            ShowApplicationError(QStringLiteral("Error obtaining Db info!"), 2010, e, mb::Critical);
    }
}

void BlankServiceStructure(ServiceRecord& rec) {
    for (int index = 0; index < ServiceRecord::FieldCount; ++index)
        SetServiceFieldEncrypted(rec, qint16(index), QString(), ENC_NONE);
    // The three numbers are not among the numbered fields, so the loop does not reach them.
    rec.AutoFillStatus = 0;
    rec.AutoFillBrowserOption = 0;
    rec.AutoFillFillLevel = 0;
}

// Codes follow the stored columns: 0 to 24 are the first table's, and 100 + n is column n of the
// second. So 101 gives field 25 and 110 gives field 34, while a code outside both ranges gives an
// empty text.
QString GetServiceFieldRaw(const ServiceRecord& rec, qint16 code) {
    if (code >= 0 && code < ServiceRecord::FirstSecondTableField)
        return rec.field(code);
    if (code == 100)
        return rec.isp_name;
    if (code >= 101 && code <= 110)
        return rec.field(code - 101 + ServiceRecord::FirstSecondTableField);
    return QString();
}

QString GetServiceFieldDecrypted(const ServiceRecord& rec, qint16 fieldIndex, qint32 method) {
    if (fieldIndex == 0)
        return rec.isp_name;
    if (!isFieldIndex(fieldIndex))
        return QString();
    return DecryptString(rec.field(fieldIndex), qint16(method));
}

void SetServiceFieldEncrypted(ServiceRecord& rec, qint16 fieldIndex, const QString& value, qint32 method) {
    // A bad index is reported and leaves rec unchanged, whereas GetServiceFieldDecrypted just
    // returns an empty text for it.
    if (!isFieldIndex(fieldIndex)) {
        ShowApplicationError(QStringLiteral("Internal Error setting data!"), 2030,
                             RuntimeError(1, QStringLiteral("Application-defined or object-defined error")),
                             mb::Critical);
        return;
    }
    // The service name stays unencrypted because searches by name and the pairing of the two rows
    // compare it as plain text.
    rec.field(fieldIndex) = fieldIndex == 0 ? value : EncryptString(value, qint16(method));
}
