#pragma once

#include <QString>

// An account name becomes part of its database's file name, so it may not hold a path separator, "..",
// control characters or any of the characters names and identifiers may never hold: [ ' ] * | ? #.

// Why name cannot be an account name, as a message for the user; "" when it can.
QString AccountNameProblem(const QString& name);

bool IsValidAccountName(const QString& name);
