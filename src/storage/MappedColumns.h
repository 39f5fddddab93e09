/*
 * Copies values between a recordset and a plain struct, driven by a list that pairs column names
 * with member pointers. The kind of member pointer held in the variant picks the conversion, in
 * both directions. The span versions walk the list in order and call the single-column versions.
 * They only get and set fields, so moving to a row and beginning or saving an edit is left to the
 * caller.
 */
#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <span>
#include <type_traits>
#include <variant>

// A column of a plain record table and the record member of the same name. A double member is a date,
// held as its day count.
template <class Record> struct MappedColumn {
    using Member =
        std::variant<bool Record::*, qint16 Record::*, qint32 Record::*, double Record::*, QString Record::*>;
    const char* name;
    Member member;
};

// The column name is the member's own spelling turned into text: MAPPED_COLUMN(UserDBHeader,
// Version) gives "Version" and &UserDBHeader::Version. Renaming a member therefore changes the
// column that is looked up.
#define MAPPED_COLUMN(Record, member)                                                                                  \
    MappedColumn<Record> {                                                                                             \
#member, &Record::member                                                                                       \
    }

// Converts the column's value to the member's type; Null or a value out of the type raises into the caller.
template <class Record> void readColumn(const jet::Recordset& rs, const MappedColumn<Record>& column, Record& record) {
    const jet::Value value = rs.Field(QString::fromLatin1(column.name));
    std::visit(
        [&](auto member) {
            using Type = std::remove_reference_t<decltype(record.*member)>;
            // The branch is chosen at compile time for each kind of member. A type newly added to
            // the variant would land in the last branch and be read as text unless it gets a
            // branch of its own.
            if constexpr (std::is_same_v<Type, bool>)
                record.*member = value.toBool();
            else if constexpr (std::is_same_v<Type, qint16>)
                record.*member = value.toInteger();
            else if constexpr (std::is_same_v<Type, qint32>)
                record.*member = value.toLong();
            else if constexpr (std::is_same_v<Type, double>)
                record.*member = value.toDouble();
            else
                record.*member = value.toText();
        },
        column.member);
}

template <class Record> void writeColumn(jet::Recordset& rs, const MappedColumn<Record>& column, const Record& record) {
    std::visit(
        [&](auto member) {
            using Type = std::remove_cvref_t<decltype(record.*member)>;
            // The record is const here, so the type must lose its const as well as its reference,
            // or this comparison with double would fail and a date would be stored as a plain
            // number.
            if constexpr (std::is_same_v<Type, double>)
                rs.SetField(QString::fromLatin1(column.name), jet::Value::date(record.*member));
            else
                rs.SetField(QString::fromLatin1(column.name), jet::Value(record.*member));
        },
        column.member);
}

template <class Record>
void readColumns(const jet::Recordset& rs, std::span<const MappedColumn<Record>> columns, Record& record) {
    // When a column raises, the members read before it already hold their new values, so the
    // record is left partly filled.
    for (const auto& column : columns)
        readColumn(rs, column, record);
}

template <class Record>
void writeColumns(jet::Recordset& rs, std::span<const MappedColumn<Record>> columns, const Record& record) {
    for (const auto& column : columns)
        writeColumn(rs, column, record);
}
