#pragma once

#include <QString>

namespace jet {

// Raises jet::Error with the engine's number and its description; subject fills the description's
// placeholder (a path, a table or field name) where it has one.
[[noreturn]] void raise(qint32 number, const QString& subject = {});

// Raises the language runtime's conversion errors (RuntimeError): 6 Overflow, 13 Type mismatch,
// 94 Invalid use of Null.
[[noreturn]] void raiseRuntime(qint32 number);

} // namespace jet
