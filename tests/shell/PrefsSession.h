#pragma once

#include "shell/frmPwdCheck.h"
#include "storage/UserAccountRecord.h"
#include "support/ScriptedDesktop.h"
#include "support/TempProgramFolder.h"
#include "userdb/UserPreferences.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A fresh program folder and master database holding one account, logged in through the shell's login, with
// the preference windows registered and a scripted desktop that fails the test on any box nobody expected.
class PrefsSession : public testing::Test {
public:
    static const QString User;
    static const QString Password;

protected:
    void SetUp() override;
    void TearDown() override;

    // The login as the login window runs it; its result.
    qint16 logIn(const QString& password);
    // The session's end as far as the database and the session globals go.
    void logOut();

    // What is stored now.
    UserPreferences storedPreferences() const;
    UserAccountRecord accountRow() const;
    // The account's database file on disk.
    QString databaseFile() const;

    // Services put in through the record access code; each gets a user name and a password of its own.
    void addServices(const QStringList& names) const;
    // Every service as "name user password", decrypted under the session's key.
    QStringList readServices() const;
    static QStringList expectedServices(const QStringList& names);

    // The password re-entry dialog that the next handler opens modally is answered by `answer`, which must
    // close it. The reason code it was opened with is kept in checkReason.
    void onPasswordCheck(std::function<void(frmPwdCheck&)> answer);
    // Answers it with a password, or with Cancel when password is empty.
    void answerPasswordCheck(const QString& password);
    qint32 checkReason = 0;

    // Destroys the windows that closed.
    static void flushDeletes();

    TempProgramFolder folder;
    ScriptedDesktop desktop;
};
