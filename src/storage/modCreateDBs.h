#pragma once

#include "platform/jet/Database.h"
#include "storage/UserDBHeader.h"

#include <QString>
#include <functional>
#include <memory>

// Creation of the master database, of user databases with their eight tables, and of accounts.

// The fixed database password of every master database.
constexpr char MasterDBPassword[] = "Rk82wPbx5TfLq9Gd";

// Creates folder & fileName with both tables and the preferences row; False (reported, and no file
// left behind) when any of it failed.
bool CreateMasterDatabase(const QString& folder, const QString& fileName, const QString& password);
bool CreateUsersTable(jet::Database& db);
bool CreateGlobalPrefsTable(jet::Database& db);

// CreateNewUserAccount results.
constexpr qint16 AccountCreated = 0;
constexpr qint16 AccountFailed = 6;
constexpr qint16 AccountNameTaken = 8;

// The name account creation gives the database of username in folder: "TVKV200" & username & ".eud", numbered
// ("-001") when a file of that name is there.
QString NewAccountFileName(const QString& folder, const QString& username);
// Keeps, for as long as the handle it returns lives, the record of an account being made under name, its
// database to be fileName in folder (a local path): the next start removes what a run killed half-way made of
// it. Registered by database maintenance at start-up; raises RuntimeError when the record cannot be kept.
using AccountCreationRecorder =
    std::function<std::shared_ptr<void>(const QString& name, const QString& folder, const QString& fileName)>;
void RegisterAccountCreationRecorder(AccountCreationRecorder recorder);

// Creates an account: its database "TVKV200" & username & ".eud" in programFolder & subFolder (recorded
// relative to the master database's folder), holding the data key wrapped under the password key, and
// its Users row. On success location and fileName receive the recorded folder and the file name.
qint16 CreateNewUserAccount(const QString& username, const QString& password, QString& location, QString& fileName,
                            bool silent, const QString& subFolder);

// Builds location & fileName (location may begin with ".\") under a ".tmp" name and gives it its name
// once all eight tables stand. False (reported, and no file left behind) on any failure. header is
// blanked once stored.
bool CreateUserDatabase(const QString& location, const QString& fileName, const QString& dbPassword,
                        UserDBHeader& header);

// The table builders, in their order of creation. Those returning bool report their own failure;
// the others raise it to CreateUserDatabase.
void CreateISPDetailsTable(jet::Database& db);
void CreatePersonalDetailsTable(jet::Database& db);
void CreateCreditCardTable(jet::Database& db);
void CreateMiscDetailsTable(jet::Database& db);
bool CreateISPDetails2Table(jet::Database& db);
bool CreatePreferencesTable(jet::Database& db);
bool CreateHeaderTable(jet::Database& db, UserDBHeader& header);
void CreateAutoFillFieldsTable(jet::Database& db);

void ClearHeaderRecord(UserDBHeader& header);
