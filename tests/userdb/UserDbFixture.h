#pragma once

#include "platform/jet/JetValue.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedDesktop.h"
#include "support/TempProgramFolder.h"
#include "userdb/ServiceRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << (value.isValid() ? '"' + value.toString().toStdString() + '"' : std::string("(empty)"));
}

// A fresh user database with its eight tables, opened as the session's gUserDB, the data key set, and a
// scripted desktop that fails the test on any box nobody expected.
class UserDbTest : public ::testing::Test {
public:
    static const QString Password;
    static const QString FileName;

protected:
    void SetUp() override;
    void TearDown() override;

    // The folder holding the file, in stored form (ends in "/").
    QString folder() const;

    // Rows put straight into the tables, around the code under test. Values are plain; fields are
    // encrypted here as the access code stores them.
    void addService(const QString& name, const QString& username = QString(), const QString& password = QString());
    // A service record as serviceNamed makes it, changed as the caller likes.
    void addServiceRecord(const ServiceRecord& rec);
    void addServiceFirstHalfOnly(const QString& name);
    void addStep(const QString& service, int position, const QString& element = QStringLiteral("INPUT"),
                 const QString& type = QStringLiteral("TEXT"), int field = 2, const QString& value = QString());

    // One column of a table, row by row in stored order, Null as "(null)".
    QStringList column(const QString& table, const QString& name) const;
    // A column's stored values, decrypted.
    QStringList decrypted(const QString& table, const QString& name) const;
    // Runs a statement on the open database (a fixture's own corruption or fault).
    void execute(const QString& sql) const;

    // A service record as the editor fills it: plain values through the encrypting setter.
    static ServiceRecord serviceNamed(const QString& name, const QString& username = QString(),
                                      const QString& password = QString());

    TempProgramFolder programFolder;
    ScriptedDesktop desktop;
};

// The session state the module keeps between calls, reset between tests.
void resetUserDbSession();
