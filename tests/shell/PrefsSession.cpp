/*
 * Sets up a logged-in session with the preference windows registered, and reads back what the
 * account has stored. The readers fill a fresh record from storage on each call, so a test
 * compares what was saved and not the session's own copy in gCurrentUser. Password re-entry is
 * answered by an action queued before the dialog opens.
 */
#include "PrefsSession.h"

#include "base/ProgramFolder.h"
#include "shell/PreferenceForms.h"
#include "shell/SessionState.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "storage/modMasterDBDataAccess.h"

#include <QDir>

void PrefsSession::SetUp() {
    LoggedInTest::SetUp();
    RegisterPreferenceForms();
    ASSERT_TRUE(accountRow().Main_File_Location.startsWith(QStringLiteral(".\\"))) << "the location is relative";
}

bool PrefsSession::logInAgain(const QString& password) {
    // The log out has to come first: the result is judged by gLoggedInUserName, which would still
    // hold Alice from the old session.
    LogOutUser();
    frmLogin& login = LoginWindow();
    login.cmbUsername->setEditText(Alice);
    login.txtPassword->setText(password);
    login.cmdOK_Click();
    return gLoggedInUserName == Alice;
}

UserPreferences PrefsSession::storedPreferences() const {
    UserPreferences stored;
    EXPECT_EQ(LoadUserPreferences(stored), 0);
    return stored;
}

UserAccountRecord PrefsSession::accountRow() const {
    UserAccountRecord row;
    row.USERNAME = Alice;
    EXPECT_EQ(GetUserRow(row), RowDone);
    return row;
}

QString PrefsSession::accountDatabaseFile() const {
    const UserAccountRecord row = accountRow();
    return QDir::cleanPath(toLocalPath(ResolveUserDBLocation(row.Main_File_Location + row.Main_File_Name)));
}

void PrefsSession::onPasswordCheck(std::function<void(frmPwdCheck&)> answer) {
    // The action runs after this function has returned, so answer is captured by value. The reason
    // code is read before answer is called, since answer closes the dialog.
    whenModal([this, answer] {
        auto* dialog = qobject_cast<frmPwdCheck*>(gSubForms[10].data());
        ASSERT_TRUE(dialog && dialog->isVisible()) << "the password re-entry dialog is not open";
        checkReason = dialog->PWDCheckReasonCode();
        answer(*dialog);
    });
}

void PrefsSession::answerPasswordCheck(const QString& password) {
    onPasswordCheck([password](frmPwdCheck& dialog) {
        if (password.isEmpty()) {
            dialog.cmdCancel_Click();
            return;
        }
        dialog.txtPassword->setText(password);
        dialog.cmdOK_Click();
    });
}

qint32 shownHelpTopicClosingHelp() {
    // The topic has to be read while the window still exists; settle then finishes the closing
    // before the next help call.
    const qint32 topic = gHelpWindowHandle ? gHelpWindowHandle->CurrentTopic() : 0;
    CloseAllHelpWindows(nullptr);
    ShellTest::settle();
    gHelpFileChecked = false;
    return topic;
}
