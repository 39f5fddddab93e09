#pragma once

#include <QString>

// A Users row of this name is the bookkeeping row of a version-1 database set, never an account: the login
// list leaves it out and the conversion does not import it.
inline constexpr char V1ReservedUsername[] = "#V1-RESERVED-ID#";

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
