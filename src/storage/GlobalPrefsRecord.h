#pragma once

#include <QString>

// The single row of GlobalPrefsAndSettings: the installation-wide settings.
// Dates are day counts from 1899-12-30.
struct GlobalPrefsRecord {
    QString Complete_Backup_File_Location;
    QString Complete_Backup_File_Name;
    double Last_Full_Backup_Date = 0; // 25569.0 (1970-01-01) means no complete backup yet
    bool Has_Master_DB_Changed = false;
    bool First_Time_Logon_Notification = false;
    QString Default_UserDB_Location;
    QString Default_Backup_UserDB_Location;
    bool Systray_Icon_Enabled = false;
    bool HelpScreenAtStartup = false;      // bit value 1 of COMBI_VARIOUS_1
    bool HelpScreenOnEmptyAccount = false; // bit value 2 of COMBI_VARIOUS_1
    QString Last_User_Logged_In;
    QString Spare1;
    QString Spare2;
    QString Spare3;
};
