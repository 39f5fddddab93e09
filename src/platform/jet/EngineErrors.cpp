/*
 * Turns an error number into a thrown exception with an English message. raise takes the template
 * for the number from description, puts the subject into it and throws Error; raiseRuntime has its
 * own short table and throws the base class RuntimeError. A handler for RuntimeError therefore
 * catches both kinds, one for Error only the engine's. Both tables are local statics, built on
 * first use and only read afterwards.
 */
#include "platform/jet/EngineErrors.h"

#include "platform/jet/JetError.h"

#include <QHash>

namespace jet {

namespace {

// The text comes back as a template: a %1 in it is left for raise to fill. The keys must be
// distinct, since a later entry with the same number would replace an earlier one.
QString description(qint32 number) {
    static const QHash<qint32, QString> texts = {
        {err::Generic, QStringLiteral("Reserved error; there is no message for this error: %1")},
        {err::InvalidArgument, QStringLiteral("Invalid argument.")},
        {err::TableExists, QStringLiteral("Table '%1' already exists.")},
        {err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit.")},
        {err::NoCurrentRecord, QStringLiteral("No current record.")},
        {err::FileNotFound, QStringLiteral("Could not find file '%1'.")},
        {err::DiskFull, QStringLiteral("Not enough space on disk.")},
        {err::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only.")},
        {err::NotValidPassword, QStringLiteral("Not a valid password.")},
        {err::NoTransaction, QStringLiteral("You tried to commit or rollback a transaction without first beginning "
                                            "a transaction.")},
        {err::PathNotFound, QStringLiteral("'%1' is not a valid path. Make sure that the path name is spelled "
                                           "correctly and that you are connected to the server on which the file "
                                           "resides.")},
        {err::CorruptDatabase, QStringLiteral("Cannot open database '%1'. It may not be a database that your "
                                              "application recognizes, or the file may be corrupt.")},
        {err::CannotOpenFile, QStringLiteral("The database engine cannot open the file '%1'. It is already opened "
                                             "exclusively by another user, or you need permission to view its "
                                             "data.")},
        {err::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.")},
        {err::SelectNotExecutable, QStringLiteral("Cannot execute a select query.")},
        {err::SyntaxError, QStringLiteral("Syntax error in query expression '%1'.")},
        {err::InputTableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'. "
                                                 "Make sure it exists and that its name is spelled correctly.")},
        {err::CharactersAfterEnd, QStringLiteral("Characters found after end of SQL statement.")},
        {err::InvalidBookmark, QStringLiteral("Not a valid bookmark.")},
        {err::FieldTooSmall, QStringLiteral("The field is too small to accept the amount of data you attempted to "
                                            "add. Try inserting or pasting less data.")},
        {err::RecordDeleted, QStringLiteral("Record is deleted.")},
        {err::FieldDefinedTwice, QStringLiteral("Cannot define field more than once.")},
        {err::DatabaseExists, QStringLiteral("Database already exists.")},
        {err::CurrentlyLocked, QStringLiteral("Could not update; currently locked.")},
        {err::NotSupported, QStringLiteral("Operation is not supported for this type of object.")},
        {err::NoFieldDefined, QStringLiteral("No field defined--cannot append TableDef or Index.")},
        {err::ItemNotFound, QStringLiteral("Item not found in this collection.")},
        {err::ZeroLengthNotAllowed, QStringLiteral("Field '%1' cannot be a zero-length string.")},
        {err::UnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.")},
        {err::NumericOverflow, QStringLiteral("Numeric field overflow.")},
        {err::InUseExclusively, QStringLiteral("Could not use '%1'; file already in use.")},
        {err::IndexExists, QStringLiteral("Table already has an index named '%1'.")},
        {err::ObjectClosed, QStringLiteral("Object invalid or no longer set.")},
        {err::DataTypeConversion, QStringLiteral("Data type conversion error.")},
        {err::CriteriaTypeMismatch, QStringLiteral("Data type mismatch in criteria expression.")},
        {err::SharedPasswordChange, QStringLiteral("Cannot change password on a shared open database.")},
    };
    // An unlisted number still gets a usable message: 9999 gives "Reserved error (9999); there is
    // no message for this error." Its number is filled in here, so raise finds no placeholder left
    // and the subject is dropped.
    return texts.value(number, QStringLiteral("Reserved error (%1); there is no message for this error.").arg(number));
}

} // namespace

// raise(err::TableExists, "Orders") throws 3010 with "Table 'Orders' already exists.", while
// raise(err::NoCurrentRecord) throws 3021 with its text unchanged. A subject left out where the
// text has a placeholder shows as empty quotes, so callers should pass one for those numbers.
void raise(qint32 number, const QString& subject) {
    QString text = description(number);
    // QString::arg on a text without a marker changes nothing but logs a warning, hence the test.
    // The subject goes in with a single arg call, so a path or SQL text that itself contains %1 is
    // not expanded again.
    if (text.contains(QLatin1String("%1")))
        text = text.arg(subject);
    // The number travels beside the text, so callers can tell errors apart without parsing the
    // message.
    throw Error(number, text);
}

// These are failures of converting a value, such as text that is not a number, as opposed to
// failures of the database itself. JetValue.cpp raises them from its conversions.
void raiseRuntime(qint32 number) {
    static const QHash<qint32, QString> texts = {
        {rterr::Overflow, QStringLiteral("Overflow")},
        {rterr::TypeMismatch, QStringLiteral("Type mismatch")},
        {rterr::InvalidUseOfNull, QStringLiteral("Invalid use of Null")},
    };
    // A number outside the table yields an empty message, as QHash::value returns a default
    // QString; the exception still carries the number. Throwing RuntimeError rather than Error
    // keeps these out of handlers that catch Error alone.
    throw RuntimeError(number, texts.value(number));
}

} // namespace jet
