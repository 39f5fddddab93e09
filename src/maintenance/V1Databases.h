#pragma once

#include "platform/jetv1/V1Database.h"
#include "storage/UserAccountRecord.h"

#include <QString>
#include <memory>

// The database set of the program's first major version, read during its conversion: the master database
// with its accounts, and one account's user database at a time.

// The master database's file name in the set's folder.
inline constexpr char V1MasterFileName[] = " 59975797265";
// The database password every version-1 master database was written with, a fixed value of that format.
inline constexpr char V1MasterPassword[] = "Vx7Kq2Lm9Tb4Rw";

// One account of the version-1 Users table, read column by column; a Null column gives the default shown.
struct V1UserRecord {
    QString USERNAME;      // ""
    QString PASSWORD;      // ""
    QString DATABASE_NAME; // ""
    bool SAVE_PASSWORD = false;
    bool AUTOLOCKOUT = true;
    bool PREDICTIVETEXT = true;
    qint16 PWD_REQ_LEVEL = 0;
    qint16 TIME_TO_LOCKOUT = 15;
    bool BUFFER_KEYS_DIS = true;
    bool HIDE_PWD_PER_RECORD = true;
    bool PWD_FOR_SHOW_PWD = false;
    bool AUTO_PWD_EN = true;
    bool AUTO_PWD_DISPLAYED = true;
    bool AUTO_PWD_LOWERCASE = true;
    bool AUTO_PWD_UPPERCASE = false;
    bool AUTO_PWD_NUMERIC = true;
    qint16 AUTO_PWD_LENGTH = 8;
    QString FALSE_PARDON; // "": the database password of the account's user database
    QString DB_PASSWORD;  // "": read, not used
};

// The four tables of the open version-1 user database.
struct V1UserTables {
    jetv1::Recordset ISPDetails;
    jetv1::Recordset Personal_Details;
    jetv1::Recordset Credit_card_details;
    jetv1::Recordset Misc_details;
};

// Null while no version-1 user database is open.
extern std::unique_ptr<V1UserTables> gV1UserTables;

// How version-1 files are opened: the mdbtools reader unless a test puts another in (null restores it).
void SetV1DatabaseOpener(jetv1::Opener opener);

// 0 open; 6 failed (reported).
qint16 OpenV1MasterDatabase(const QString& folder, const QString& fileName);
// 0 a row was read and the table moved on; 9 no more rows; 2 the table is empty; 6 failed (reported).
qint16 ReadNextV1UserRow(V1UserRecord& record);
void CloseV1MasterDatabase();

// 0 open; 1 no such file (reported); 6 failed, a wrong password included (reported).
qint16 OpenV1UserDatabase(const QString& folder, const QString& fileName, const QString& password);
void CloseV1UserDatabase();
