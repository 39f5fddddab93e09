#pragma once

#include "base/RuntimeError.h"

#include <QString>

// Last line of every error report: where users look up and report error numbers.
inline constexpr char ErrorCodePageAddress[] = "https://tarvik.example/errors";

// One message form for every failure and warning; each shows one modal box and returns when it closes.
void ShowApplicationError(const QString& message, qint16 appErrorNumber, const RuntimeError& currentError, int style);
void ShowApplicationWarning(const QString& message, qint16 warningNumber, int style);
void ShowApplicationWarningWithError(const QString& message, const RuntimeError& currentError, qint16 warningNumber,
                                     int style);
