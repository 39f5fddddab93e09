#pragma once

#include <QString>

// Login results.
constexpr qint16 LoginDone = 0;
constexpr qint16 LoginFileNotFound = 1;
constexpr qint16 LoginNoAccounts = 2;
constexpr qint16 LoginDatabaseInUse = 3;
constexpr qint16 LoginNoSuchUser = 4;
constexpr qint16 LoginWrongPassword = 5;
constexpr qint16 LoginFailed = 6;

// Reads the account's row, opens its database with the password derived from the typed one (or the
// stored one when none was typed and the account allows it), loads the preferences and the header, and
// sets the data key. Each failure is reported to the user; on any failure nobody is logged in and no user
// database is open. password may be replaced by the stored password.
qint16 VerifyLoginAndOpenUserDB(QString& username, QString& password);
