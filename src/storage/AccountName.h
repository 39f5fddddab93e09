#pragma once

#include <QString>

// An account name becomes part of its database's file name, so it may not be "." or hold a path separator,
// "..", control characters or any of the characters names and identifiers may never hold: [ ' ] * | ? #.
// It is shown in lists, so it may not be all blanks or begin or end with one.

// Why name cannot be an account name, as a message for the user; "" when it can.
QString AccountNameProblem(const QString& name);

bool IsValidAccountName(const QString& name);
