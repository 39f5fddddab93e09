#pragma once

#include "ShellFixture.h"
#include "shell/frmPwdCheck.h"
#include "storage/UserAccountRecord.h"

// The logged-in session of the shell tests with the preference windows registered, and what their tests
// read and write of the account.
class PrefsSession : public LoggedInTest {
protected:
    void SetUp() override;

    // Logs out and in again through the login window; true when the password was taken.
    bool logInAgain(const QString& password);

    // What is stored now.
    UserPreferences storedPreferences() const;
    UserAccountRecord accountRow() const;
    // The account's database file as its Users row names it.
    QString accountDatabaseFile() const;

    // The password re-entry dialog that the next handler opens modally is answered by `answer`, which must
    // close it. The reason code it was opened with is kept in checkReason.
    void onPasswordCheck(std::function<void(frmPwdCheck&)> answer);
    // Answers it with a password, or with Cancel when password is empty.
    void answerPasswordCheck(const QString& password);
    qint32 checkReason = 0;
};

// The topic the help window shows (0 when none is open); the help is then closed and forgotten.
qint32 shownHelpTopicClosingHelp();
