/*
 * Translates between field definitions and the type text declared for their SQL columns, and
 * converts values on their way to such a column. Both directions of the type text read one table
 * of names, so whatever one writes the other can recognise. Values take two paths: storing applies
 * the limits of the field, while criteria are only converted. Both let null through and share the
 * number and truth helpers, each passing the error code its own callers expect.
 */
#include "platform/jet/ColumnType.h"

#include "base/RuntimeError.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"

#include <array>
#include <cmath>

namespace jet {

namespace {

struct TypeName {
    FieldType type;
    QLatin1String name;
};

// SQLite derives affinity from fragments such as INT, TEXT, REAL or DOUB within the name. DATETIME
// or MEMO alone would get NUMERIC affinity, hence the second word.
constexpr std::array kTypeNames = {
    TypeName{FieldType::Boolean, QLatin1String("BOOLEAN INTEGER")},
    TypeName{FieldType::Byte, QLatin1String("BYTE INTEGER")},
    TypeName{FieldType::Integer, QLatin1String("SHORT INTEGER")},
    TypeName{FieldType::Long, QLatin1String("LONG INTEGER")},
    TypeName{FieldType::Double, QLatin1String("DOUBLE")},
    TypeName{FieldType::Date, QLatin1String("DATETIME REAL")},
    TypeName{FieldType::Text, QLatin1String("TEXT")},
    TypeName{FieldType::Memo, QLatin1String("MEMO TEXT")},
};

const QLatin1String kZeroLength(" ZEROLENGTH");

const TypeName& typeName(FieldType type) {
    for (const TypeName& entry : kTypeNames)
        if (entry.type == type)
            return entry;
    raise(err::InvalidArgument);
}

bool isText(FieldType type) {
    return type == FieldType::Text || type == FieldType::Memo;
}

// The caller supplies the code because the same failed conversion is reported as 3421 when storing
// and as 3464 in criteria.
double numberOf(const Value& value, qint32 failure) {
    try {
        return value.toDouble();
    } catch (const RuntimeError&) {
        raise(failure);
    }
}

bool truthOf(const Value& value, qint32 failure) {
    try {
        return value.toBool();
    } catch (const RuntimeError&) {
        raise(failure);
    }
}

// Rounds before the range test. In the default rounding mode halves go to the even neighbour: for
// a Byte, 2.5 gives 2, 255.4 gives 255, and 255.5 becomes 256 and overflows.
qint64 wholeNumber(FieldType type, double number) {
    const double rounded = std::nearbyint(number);
    const auto [low, high] = type == FieldType::Byte      ? std::pair(0.0, 255.0)
                             : type == FieldType::Integer ? std::pair(-32768.0, 32767.0)
                                                          : std::pair(-2147483648.0, 2147483647.0);
    // Written as a negated test so that NaN, which fails every comparison, is refused before the
    // cast.
    if (!(rounded >= low && rounded <= high))
        raise(err::NumericOverflow);
    return qint64(rounded);
}

} // namespace

QString declaredType(const FieldDef& field) {
    QString declared = typeName(field.type).name;
    if (isText(field.type) && field.allowZeroLength)
        declared += kZeroLength;
    // The size goes last, so the parser must strip it before it looks for the zero-length mark.
    if (field.type == FieldType::Text)
        declared += QStringLiteral("(%1)").arg(field.size);
    return declared;
}

std::optional<FieldDef> fieldFromDeclaredType(const QString& name, const QString& declared) {
    FieldDef field;
    field.name = name;
    QString rest = declared.trimmed();
    int size = 0;
    if (rest.endsWith(u')')) {
        const qsizetype open = rest.lastIndexOf(u'(');
        bool ok = false;
        // For "TEXT(50)" open is 4 and the length 8, so two characters are taken from position 5.
        size = rest.mid(open + 1, rest.size() - open - 2).toInt(&ok);
        if (open < 0 || !ok)
            return std::nullopt;
        rest = rest.left(open).trimmed();
    }
    if (rest.endsWith(kZeroLength, Qt::CaseInsensitive)) {
        field.allowZeroLength = true;
        rest.chop(kZeroLength.size());
    }
    for (const TypeName& entry : kTypeNames) {
        if (rest.compare(entry.name, Qt::CaseInsensitive) != 0)
            continue;
        // Text needs a positive size: "TEXT" and "TEXT(0)" are refused, as is "LONG INTEGER(4)".
        if ((entry.type == FieldType::Text) != (size > 0) || (field.allowZeroLength && !isText(entry.type)))
            return std::nullopt;
        field.type = entry.type;
        field.size = size;
        return field;
    }
    return std::nullopt;
}

Value storedValue(const FieldDef& field, const Value& value) {
    if (value.isNull())
        return value;
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const QString text = value.toText();
        // QString counts UTF-16 units, so a character outside the basic plane uses two of the
        // size.
        if (field.type == FieldType::Text && text.size() > field.size)
            raise(err::FieldTooSmall);
        if (text.isEmpty() && !field.allowZeroLength)
            raise(err::ZeroLengthNotAllowed, field.name);
        return text;
    }
    case FieldType::Boolean:
        return Value(truthOf(value, err::DataTypeConversion));
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        return wholeNumber(field.type, numberOf(value, err::DataTypeConversion));
    case FieldType::Double:
        return numberOf(value, err::DataTypeConversion);
    case FieldType::Date:
        return Value::date(numberOf(value, err::DataTypeConversion));
    }
    raise(err::DataTypeConversion);
}

Value criteriaValue(const FieldDef& field, const Value& value) {
    if (value.isNull())
        return value;
    if (isText(field.type))
        return value.toText();
    if (field.type == FieldType::Boolean)
        return Value(truthOf(value, err::CriteriaTypeMismatch));
    // Neither rounded nor range-checked: 2.5 stays 2.5 against a Long column instead of matching
    // 2.
    return numberOf(value, err::CriteriaTypeMismatch);
}

} // namespace jet
