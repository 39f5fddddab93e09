#pragma once

#include <QString>

// One row of the master database's Users table, member for column in column order.
// Dates are day counts from 1899-12-30 (0 is the zero date).
struct UserAccountRecord {
    QString USERNAME;
    QString Real_Username;
    double Date_Last_Opened = 0;
    QString Main_File_Location; // folder of the account's database, ending in "\"; ".\" = the master database's folder
    QString Main_File_Name;
    QString Backup_Location;
    QString Backup_Name;
    qint16 File_Size = 0;
    QString Comments;
    double Date_Created_or_Imported = 0;
    bool Imported = false;
    QString Raw_Password; // the stored password for log-in without typing
    bool Password_On_Startup = false;
    QString Spare1;
    QString Spare2;
    QString Spare3;
    QString Spare4;
};
