#pragma once

#include "base/RuntimeError.h"

#include <QString>

// A critical box of the message, a line break, then the error's number, ":" and its description.
void ShowErrorDetailsBox(const QString& message, const RuntimeError& error);
