#pragma once

#include <QString>

struct UserAccountRecord;

// Every account's cookies and site data are its own. The browser knows an account by its name and the moment it
// was created, so that a later account of the same name never opens an earlier one's sessions.

// The logged-in account's browser data serves the program's browser windows from now on.
void UseAccountBrowserData(const UserAccountRecord& account);
// The folder of the account's browser data, a local path.
QString AccountBrowserDataFolder(const UserAccountRecord& account);
// Deletes a removed account's browser data. False when it could not be deleted whole.
bool RemoveAccountBrowserData(const UserAccountRecord& account);
