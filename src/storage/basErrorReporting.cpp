/*
 * Builds the text of failure and warning boxes from a message, a number of the program's own and,
 * in two of the three forms, the RuntimeError behind it. The pieces are joined with line breaks
 * and shown through MsgBox in the caller's style. The box's answer is dropped, so a style that
 * asks a question brings no reply back.
 */
#include "storage/basErrorReporting.h"

#include "base/VbText.h"
#include "platform/desktop/MsgBox.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString warningHeading(qint16 warningNumber) {
    return QStringLiteral("Application Warning:") + Str(warningNumber);
}

QString internalErrorLine(const RuntimeError& currentError) {
    return QStringLiteral("Internal Error No:") + Str(currentError.number());
}

} // namespace

void ShowApplicationError(const QString& message, qint16 appErrorNumber, const RuntimeError& currentError, int style) {
    MsgBox(QStringLiteral("Application Error No:") + Str(appErrorNumber) + CrLf + internalErrorLine(currentError) +
               CrLf + message + CrLf + CrLf + currentError.description() + CrLf + CrLf +
               QStringLiteral("Please check if this error has been reported and kindly do so if not.") + CrLf +
               QString::fromLatin1(ErrorCodePageAddress),
           style);
}

void ShowApplicationWarning(const QString& message, qint16 warningNumber, int style) {
    MsgBox(warningHeading(warningNumber) + CrLf + message, style);
}

// CreateMissingDataFile passes a default-constructed RuntimeError here when a step failed by its
// return code and no exception exists.
void ShowApplicationWarningWithError(const QString& message, const RuntimeError& currentError, qint16 warningNumber,
                                     int style) {
    MsgBox(warningHeading(warningNumber) + CrLf + message + CrLf + internalErrorLine(currentError) + CrLf +
               currentError.description(),
           style);
}
