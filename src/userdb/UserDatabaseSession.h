#pragma once

#include "base/RuntimeError.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

#include <QString>
#include <memory>

// The logged-in user's database and the record sets the screens work on, alive for the session.
extern std::unique_ptr<jet::Database> gUserDB;
extern std::unique_ptr<jet::Recordset> gRsISPDetails;
extern std::unique_ptr<jet::Recordset> gRsISPDetails2;
extern std::unique_ptr<jet::Recordset> gRsPersonalDetails;
extern std::unique_ptr<jet::Recordset> gRsCreditCardDetails;
extern std::unique_ptr<jet::Recordset> gRsMiscDetails;

// Set by the shell while an account is being removed: the record-set closers then only drop their references.
extern bool gSkipRecordsetClose;

// Opens folder & fileName exclusively as gUserDB; a database already open is closed first, with its record
// sets. passwordIsRaw: password is the typed one and the database password is derived from it.
// 0 opened, 1 not found, 3 in use elsewhere, 5 wrong password, 6 other failure (a damaged file among them:
// the password fits its undamaged pages).
qint32 OpenUserDatabase(const QString& folder, const QString& fileName, const QString& password, bool passwordIsRaw);
void CloseUserDatabase();

// Tells the user what of the account's database is damaged, and how to restore it.
void ReportDamagedUserDatabase(const QString& what, int style);
// The same, once a session for each part of the database (a name the caller chooses).
void ReportDamagedPartOnce(const QString& part, const QString& what);
bool ChangeUserDatabasePassword(const QString& oldDbPassword, const QString& newDbPassword);

// 0 opened; 1 no database open or failure. The form filler's records a damaged file cannot give are left out
// and reported once; the services' are left out by LeaveOutUnreadableServices.
qint32 OpenServiceRecordsets();
qint32 OpenFormFillerRecordsets();
// Reads up to rows more services, so that a large account is checked for damage a little at a time while its
// screen waits for input; true once every service has been read.
bool ReadServicesAhead(int rows);
// Reads every service once, leaves out of the open service record sets those a damaged file cannot give and
// reports them once; true when any were left out, the sets then standing on their first records.
bool LeaveOutUnreadableServices();
// Once a service record set has met a damaged page (a read of the current service, a search, the read-ahead):
// leaves out of both sets the services the file cannot give, pairs the rest again and reports it once, the sets
// then standing on their first records; true. False, reading nothing, when no new damage was met. The
// service routines call it where the damage surfaces, so that no engine error about it reaches the user.
bool MendDamagedServices();
// Whether services were left out since the last call: the lists that show them are to be filled again.
bool TakeServicesLeftOut();
// How many services this session has left out as unreadable; -1 when the damage kept every service from being
// read.
int UnreadableServiceCount();
void CloseServiceRecordsets();
void CloseFormFillerRecordsets();

// The database password of a user database: the typed password hashed twice, made acceptable to the engine.
QString UserDatabasePassword(const QString& typedPassword);

// Run-time error 91: an object used before it was set.
RuntimeError objectNotSet();

// The open database and record sets; an unset one raises run-time error 91 into the caller's handler.
jet::Database& requireUserDB();
jet::Recordset& requireOpen(const std::unique_ptr<jet::Recordset>& rs);
