/*
 * Describes the two tables of the master database. Users is a plain column list with no creation
 * row. The settings table comes from one list that pairs each column with its first value; its
 * definition and its creation row are both made from that list, so they agree in names and order.
 */
#include "storage/MasterDBTables.h"

#include "storage/basFileHandling.h"

using jet::FieldType;

namespace {

// 70 years of 365 days, 17 leap days and the 2 days from 1899-12-30 to 1900-01-01 add up to 25569.
constexpr double kNoBackupYet = 25569.0; // 1970-01-01 00:00

// COMBI_VARIOUS_1 starts at 3 = 1 + 2, which turns on both help-screen flags of GlobalPrefsRecord.
// The doubled backslashes are C++ escapes: the stored folder has a single one at each end.
// DefaultBackupFolder() is asked again at each call of this function.
QList<SeededColumn> globalPrefsColumns() {
    return {
        {TextColumn("Complete_Backup_File_Location", 255), "None"},
        {TextColumn("Complete_Backup_File_Name", 255), "None"},
        {TypedColumn("Last_Full_Backup_Date", FieldType::Date), jet::Value::date(kNoBackupYet)},
        {TypedColumn("Has_Master_DB_Changed", FieldType::Boolean), false},
        {TypedColumn("First_Time_Logon_Notification", FieldType::Boolean), true},
        {TextColumn("Default_UserDB_Location", 255), "\\databasesV2\\"},
        {TextColumn("Default_Backup_UserDB_Location", 255), DefaultBackupFolder()},
        // An Integer column that the access code treats as a truth value.
        {TypedColumn("Systray_Icon_Enabled", FieldType::Integer), true},
        {TextColumn("Spare1", 255), ""},
        {TextColumn("Spare2", 255), ""},
        {TextColumn("Spare3", 255), ""},
        {TypedColumn("COMBI_VARIOUS_1", FieldType::Long), 3},
        {TextColumn("Last_User_Logged_In", 50), ""},
        {TypedColumn("LANGUAGE", FieldType::Integer), 0},
        {TypedColumn("SpareCombi", FieldType::Integer), 0},
    };
}

} // namespace

// Username is as wide as Last_User_Logged_In in the settings table, 50 characters, so a name that
// fits here can also be remembered there. The empty braces at the end mean no index.
jet::TableDef UsersTableDef() {
    return {"Users",
            {
                TextColumn("Username", 50),
                TextColumn("Real_Username", 100),
                TypedColumn("Date_Last_Opened", FieldType::Date),
                TextColumn("Main_File_Location", 255),
                TextColumn("Main_File_Name", 255),
                TextColumn("Backup_Location", 255),
                TextColumn("Backup_Name", 255),
                TypedColumn("File_Size", FieldType::Integer),
                TextColumn("Comments", 255),
                TypedColumn("Date_Created_or_Imported", FieldType::Date),
                TypedColumn("Imported", FieldType::Boolean),
                TextColumn("Raw_Password", StoredPasswordLength),
                TypedColumn("Password_On_Startup", FieldType::Boolean),
                TextColumn("Spare1", 255),
                TextColumn("Spare2", 255),
                TextColumn("Spare3", 255),
                TextColumn("Spare4", 255),
            },
            {}};
}

jet::TableDef GlobalPrefsTableDef() {
    return SeededTableDef("GlobalPrefsAndSettings", globalPrefsColumns());
}

RowValues GlobalPrefsCreationRow() {
    return SeededRow(globalPrefsColumns());
}
