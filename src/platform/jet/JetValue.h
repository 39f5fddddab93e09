#pragma once

#include <QString>
#include <variant>

namespace jet {

// A column value: Null, a whole number, a floating number, a date (day count) or a text.
// Null and the empty text are distinct.
class Value {
public:
    using Data = std::variant<std::monostate, qint64, double, QString>;

    Value() = default;
    Value(bool v) : m_data(qint64(v ? -1 : 0)) {}
    Value(int v) : m_data(qint64(v)) {}
    Value(long v) : m_data(qint64(v)) {}
    Value(qint64 v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    Value(const QString& v) : m_data(v) {}
    Value(const char* v) : m_data(QString::fromUtf8(v)) {}

    static Value null() { return Value(); }
    // A date as a day count from 1899-12-30 (25569.0 is 1970-01-01).
    static Value date(double dayCount);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isText() const { return std::holds_alternative<QString>(m_data); }
    bool isNumber() const { return !isNull() && !isText(); }
    bool isDate() const { return m_isDate; }

    // Conversions into a typed value; Null raises run-time error 94, text that is not a number error 13,
    // a number out of the type's range error 6. Whole-number conversions round halves to even.
    // toText gives a number's usual text form ("12", "2.5", "1E+20") and a date as M/d/yyyy h:mm:ss AM.
    QString toText() const;
    qint16 toInteger() const;
    qint32 toLong() const;
    double toDouble() const;
    // Non-zero is true; -1/0 truth values come back as true/false.
    bool toBool() const;

    // Null gives the empty text; the stored value otherwise (how a text box shows a column).
    QString toDisplayText() const;

    // The value as held, for code that stores it unchanged.
    const Data& data() const { return m_data; }

    bool operator==(const Value& other) const { return m_data == other.m_data && m_isDate == other.m_isDate; }

private:
    Data m_data;
    bool m_isDate = false;
};

} // namespace jet
