/*
 * Tells the user of a failed operation together with the runtime error that caused it.
 */
#include "userdb/ErrorDetailsBox.h"

#include "platform/desktop/MsgBox.h"

void ShowErrorDetailsBox(const QString& message, const RuntimeError& error) {
    MsgBox(message + QStringLiteral("\r\n") + QString::number(error.number()) + QLatin1Char(':') + error.description(),
           mb::Critical);
}
