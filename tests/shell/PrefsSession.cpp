#include "PrefsSession.h"

#include "base/ProgramFolder.h"
#include "shell/PreferenceForms.h"
#include "shell/SessionState.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <QDir>

namespace {

constexpr qint16 UserNameField = 2;
constexpr qint16 PasswordField = 3;
constexpr qint32 Encrypted = 1;

} // namespace

void PrefsSession::SetUp() {
    LoggedInTest::SetUp();
    RegisterPreferenceForms();
    ASSERT_TRUE(accountRow().Main_File_Location.startsWith(QStringLiteral(".\\"))) << "the location is relative";
}

bool PrefsSession::logInAgain(const QString& password) {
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

void PrefsSession::addServices(const QStringList& names) const {
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    for (const QString& name : names) {
        ServiceRecord rec;
        rec.isp_name = name;
        SetServiceFieldEncrypted(rec, UserNameField, name + QStringLiteral("-user"), Encrypted);
        SetServiceFieldEncrypted(rec, PasswordField, name + QStringLiteral("-password"), Encrypted);
        ASSERT_EQ(InsertServiceRecord(rec), 0);
    }
    CloseServiceRecordsets();
}

QStringList PrefsSession::readServices() const {
    QStringList services;
    if (OpenServiceRecordsets() != 0)
        return services;
    const qint32 count = GetServiceRecordCount();
    for (qint16 position = 1; position <= count; ++position) {
        ServiceRecord rec;
        EXPECT_EQ(MoveToServiceRecordPosition(rec, position), 0);
        services << rec.isp_name + u' ' + GetServiceFieldDecrypted(rec, UserNameField, Encrypted) + u' ' +
                        GetServiceFieldDecrypted(rec, PasswordField, Encrypted);
    }
    CloseServiceRecordsets();
    services.sort();
    return services;
}

QStringList PrefsSession::expectedServices(const QStringList& names) {
    QStringList services;
    for (const QString& name : names)
        services << name + u' ' + name + QStringLiteral("-user ") + name + QStringLiteral("-password");
    services.sort();
    return services;
}

void PrefsSession::onPasswordCheck(std::function<void(frmPwdCheck&)> answer) {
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
    const qint32 topic = gHelpWindowHandle ? gHelpWindowHandle->CurrentTopic() : 0;
    CloseAllHelpWindows(nullptr);
    ShellTest::settle();
    gHelpFileChecked = false;
    return topic;
}
