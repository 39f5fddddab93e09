#pragma once

#include <QString>

namespace jet {
class Recordset;
}

// One service as stored: the service name plain, the 34 further fields encrypted, and the three auto-login
// settings. Field index 0 to 34 addresses the text members in the order the screens number their boxes.
struct ServiceRecord {
    QString isp_name;
    QString url;
    QString username;
    QString password;
    QString setup_date;
    QString last_logged_on;
    QString main_telephone;
    QString tech_support;
    QString comments;
    QString dailup_user_id;
    QString dailup_password;
    QString access_telephone_1;
    QString access_telephone_2;
    QString email_logon_code;
    QString email_password;
    QString incoming_mail_server;
    QString outgoing_mail_server;
    QString ftp_address;
    QString webspace_username;
    QString webspace_password;
    QString web_space;
    QString news_username;
    QString news_password;
    QString main_email_address;
    QString free_url_address;
    QString Question_Asked;
    QString Answer_Given;
    QString Extra_Comments;
    QString email1;
    QString email2;
    QString password2;
    QString Pin1;
    QString Pin2;
    QString Category;
    QString Expires;
    qint32 AutoFillStatus = 0;
    qint32 AutoFillBrowserOption = 0;
    qint32 AutoFillFillLevel = 0;

    static constexpr int FieldCount = 35;
    // Fields 0 to 24 are the columns of ISPDetails; 25 to 34 are columns 1 to 10 of ISPDetails2.
    static constexpr int FirstSecondTableField = 25;

    // Field by index 0 to 34.
    QString& field(int index);
    const QString& field(int index) const;
};

// The service shown on the password screen.
extern ServiceRecord gCurrentServiceRecord;

// True when the current row of the second service table is the second half of the current service.
bool SecondHalfMatches(const jet::Recordset& details, const jet::Recordset& details2);

// Copies the current rows of gRsISPDetails and gRsISPDetails2 into rec; a second-half row of another
// service is reported and loads as blank fields.
void LoadCurrentServiceRecord(ServiceRecord& rec);
void BlankServiceStructure(ServiceRecord& rec);

// The stored value for a column code: ISPDetails ordinal n, or 100 + ordinal for ISPDetails2.
QString GetServiceFieldRaw(const ServiceRecord& rec, qint16 code);
QString GetServiceFieldDecrypted(const ServiceRecord& rec, qint16 fieldIndex, qint32 method);
void SetServiceFieldEncrypted(ServiceRecord& rec, qint16 fieldIndex, const QString& value, qint32 method);
