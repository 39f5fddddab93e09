#pragma once

#include "platform/jet/JetValue.h"
#include "platform/jet/TableDef.h"

#include <optional>

namespace jet {

// A column's engine type lives in its declared SQL type, e.g. "TEXT ZEROLENGTH(50)" or "LONG INTEGER".
// Every declared type names an affinity that keeps the stored value as it was written: text columns
// have TEXT affinity (so "0123" stays text), number columns INTEGER or REAL.
QString declaredType(const FieldDef& field);
// The definition a declared type stands for; nothing when the type is not one of ours.
std::optional<FieldDef> fieldFromDeclaredType(const QString& name, const QString& declared);

// The value as the column stores it, with the engine's checks: 3163 text longer than the column,
// 3315 empty text where the column allows none, 3349 a number out of the type's range,
// 3421 a value that does not convert.
Value storedValue(const FieldDef& field, const Value& value);

// The value converted for comparison with the column (no length checks); 3464 when it does not convert.
Value criteriaValue(const FieldDef& field, const Value& value);

} // namespace jet
