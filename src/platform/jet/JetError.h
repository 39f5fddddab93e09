/*
 * Gives engine failures a type of their own and names their numbers. Error adds nothing to
 * RuntimeError except the type, so code that catches RuntimeError, as switchJournal does, handles
 * engine errors too. The constants are the keys of the message table in EngineErrors.cpp; one
 * without an entry there gets the fallback text.
 */
#pragma once

#include "base/RuntimeError.h"

namespace jet {

// An error raised by the engine, carrying the engine's error number.
class Error : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};

// Engine error numbers that callers tell apart.
namespace err {
// The list is not sorted by value, so look through all of it for a clash before adding a number.
constexpr qint32 NoCurrentRecord = 3021;
constexpr qint32 UpdateWithoutEdit = 3020;
constexpr qint32 FileNotFound = 3024;
constexpr qint32 NotValidPassword = 3031;
constexpr qint32 PathNotFound = 3044;
constexpr qint32 InvalidArgument = 3001;
constexpr qint32 TableExists = 3010;
constexpr qint32 ObjectNotFound = 3011;
constexpr qint32 FieldTooSmall = 3163;
constexpr qint32 DatabaseExists = 3204;
constexpr qint32 ItemNotFound = 3265;
constexpr qint32 ZeroLengthNotAllowed = 3315;
constexpr qint32 UnrecognizedFormat = 3343;
constexpr qint32 NumericOverflow = 3349;
constexpr qint32 InUseExclusively = 3356;
constexpr qint32 ObjectClosed = 3420;
constexpr qint32 DataTypeConversion = 3421;
constexpr qint32 SyntaxError = 3075;
// Its message has a placeholder, so pass raise the detail to show.
constexpr qint32 Generic = 3000;
constexpr qint32 DiskFull = 3026;
constexpr qint32 ReadOnly = 3027;
constexpr qint32 NoTransaction = 3034;
constexpr qint32 CorruptDatabase = 3049;
constexpr qint32 CannotOpenFile = 3051;
// The subject is the expected count, passed as text: "2" gives "Too few parameters. Expected 2."
constexpr qint32 TooFewParameters = 3061;
constexpr qint32 SelectNotExecutable = 3065;
constexpr qint32 InputTableNotFound = 3078;
constexpr qint32 CharactersAfterEnd = 3142;
constexpr qint32 InvalidBookmark = 3159;
constexpr qint32 RecordDeleted = 3167;
constexpr qint32 FieldDefinedTwice = 3191;
constexpr qint32 CurrentlyLocked = 3218;
constexpr qint32 NotSupported = 3251;
constexpr qint32 NoFieldDefined = 3264;
constexpr qint32 IndexExists = 3375;
constexpr qint32 CriteriaTypeMismatch = 3464;
constexpr qint32 SharedPasswordChange = 3621;
} // namespace err

} // namespace jet
