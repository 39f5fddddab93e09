#pragma once

#include <QString>

// One account logged in at a time, as the password screen sees it: its database open, both service
// record sets open, the first service loaded into gCurrentServiceRecord.
namespace bench {

// Switches the program to the account of that size, logging in when another (or none) is open.
void useAccount(int services);
// Logs out and closes the master database, so that another process can open the files (they are
// opened exclusively).
void releaseAccount();
// Logs in to the account in the current program folder and shows its first service; false on failure.
bool logIn(const QString& account, const QString& password);
bool logIn(const QString& password);
bool logIn();
// Closes what logIn opened (the master database stays open).
void logOut();

} // namespace bench
