#pragma once

#include <QString>
#include <exception>

// The run-time error state that error handlers hand to the reporters: a number and its description.
// Number 0 with an empty description means "no error pending".
class RuntimeError : public std::exception {
public:
    RuntimeError() = default;
    RuntimeError(qint32 number, QString description) : m_number(number), m_description(std::move(description)) {}

    qint32 number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override;

private:
    qint32 m_number = 0;
    QString m_description;
    mutable QByteArray m_what;
};

// Run-time errors of the language runtime that callers test for.
namespace rterr {
constexpr qint32 InvalidProcedureCall = 5;
constexpr qint32 Overflow = 6;
constexpr qint32 SubscriptOutOfRange = 9;
constexpr qint32 TypeMismatch = 13;
constexpr qint32 FileNotFound = 53;
constexpr qint32 FileAlreadyExists = 58;
constexpr qint32 PermissionDenied = 70;
constexpr qint32 PathFileAccessError = 75;
constexpr qint32 PathNotFound = 76;
constexpr qint32 InvalidUseOfNull = 94;
} // namespace rterr
