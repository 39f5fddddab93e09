#pragma once

#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

// The error number a call raises; 0 when it raises none.
template <typename Call> qint32 errorOf(Call&& call) {
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// The description of the error a call raises.
template <typename Call> QString errorTextOf(Call&& call) {
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.description();
    }
    return {};
}

// A table with one column of each type the callers use.
inline jet::TableDef peopleTable() {
    using jet::FieldType;
    return {QStringLiteral("People"),
            {{QStringLiteral("Name"), FieldType::Text, 20, true},
             {QStringLiteral("Code"), FieldType::Text, 4, false},
             {QStringLiteral("Age"), FieldType::Integer},
             {QStringLiteral("Small"), FieldType::Byte},
             {QStringLiteral("Count"), FieldType::Long},
             {QStringLiteral("Ratio"), FieldType::Double},
             {QStringLiteral("Born"), FieldType::Date},
             {QStringLiteral("Active"), FieldType::Boolean},
             {QStringLiteral("Notes"), FieldType::Memo, 0, true}},
            {{QStringLiteral("byName"), QStringLiteral("Name")}}};
}

// Each test works in a fresh temporary folder.
class JetTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    std::unique_ptr<jet::Database> createPeople(const QString& name, const QString& password = QStringLiteral("pw")) {
        auto db = jet::Database::Create(path(name), password);
        db->AppendTableDef(peopleTable());
        return db;
    }

    // Adds rows through a dynaset, one per name, with Age set to the given values.
    static void addPeople(jet::Database& db, const QList<std::pair<QString, int>>& people) {
        auto rs = db.OpenRecordset(QStringLiteral("People"));
        for (const auto& [name, age] : people) {
            rs->AddNew();
            rs->SetField(QStringLiteral("Name"), name);
            rs->SetField(QStringLiteral("Age"), age);
            rs->Update();
        }
    }

    QTemporaryDir m_dir;
};
