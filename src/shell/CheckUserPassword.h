#pragma once

#include <QString>

// True when password is the logged-in user's (its third hash equals the session check hash); sets
// gPasswordCheckResult to 1, else 2.
bool CheckUserPassword(const QString& password);
