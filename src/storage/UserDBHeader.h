#pragma once

#include <QString>

// The single Header row of a user database, as stored. Dates are day counts from 1899-12-30.
struct UserDBHeader {
    QString Username;
    qint16 Which_OWH_Used = 0;
    qint16 Main_Encryption_Method_used = 0;
    double Date_Created = 0;
    QString Actual_Name;
    QString Short_Description;
    double Last_Date_Changed = 0;
    double Last_Known_Backup_Date = 0;
    QString Checksum;
    QString Last_Recorded_backup_Location;
    QString Actual_Pwd; // the data key wrapped under the password key
    QString Version;
    QString Spare1; // while a password change runs: the data key wrapped under the new password key
    QString Spare2; // while a password change runs: the new password's session check hash
    QString Spare3;
    QString Spare4;
};
