#include "PrefsSession.h"

#include "base/ProgramFolder.h"
#include "shell/DefaultForms.h"
#include "shell/PreferenceForms.h"
#include "shell/SessionState.h"
#include "shell/VerifyLogin.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmLogin.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

const QString PrefsSession::User = QStringLiteral("bob");
const QString PrefsSession::Password = QStringLiteral("old-secret");

namespace {

constexpr qint16 UserNameField = 2;
constexpr qint16 PasswordField = 3;
constexpr qint32 Encrypted = 1;

void resetMasterDatabase() {
    gRsUsers.reset();
    gMasterDB.reset();
    gLocationCache = {};
    gGlobalPrefs = GlobalPrefsRecord();
    SetUnloadAuxiliaryForms(nullptr);
}

} // namespace

void PrefsSession::SetUp() {
    resetMasterDatabase();
    MakeFolder(DefaultDatabaseFolder());
    ASSERT_TRUE(CreateMasterDatabase(DefaultDatabaseFolder(), QString::fromLatin1(MasterDBFileName),
                                     QString::fromLatin1(MasterDBPassword)));
    ASSERT_EQ(WriteDataFile(DefaultMasterDBPath(), QString::fromLatin1(NotDefinedLocation),
                            QString::fromLatin1(NotDefinedLocation)),
              0);
    OpenMasterDBAndLoadGlobalPrefs();
    ASSERT_TRUE(gMasterDB && gRsUsers);
    QString location;
    QString fileName;
    ASSERT_EQ(CreateNewUserAccount(User, Password, location, fileName, true, QStringLiteral("\\databasesV2\\")),
              AccountCreated);
    ASSERT_TRUE(location.startsWith(QStringLiteral(".\\"))) << "the account's location is relative";
    RegisterDefaultForms();
    RegisterPreferenceForms();
    ASSERT_EQ(logIn(Password), LoginDone);
}

void PrefsSession::TearDown() {
    CloseAllSubForms();
    flushDeletes();
    delete LoginWindowIfLoaded();
    CloseServiceRecordsets();
    CloseUserDatabase();
    ResetSessionState(false);
    gCurrentUser = UserPreferences();
    gDeferredActionCode = 0;
    resetMasterDatabase();
    EXPECT_TRUE(desktop.allAnswersUsed()) << "a scripted answer was left over";
}

qint16 PrefsSession::logIn(const QString& password) {
    QString name = User;
    QString typed = password;
    const qint16 result = VerifyLoginAndOpenUserDB(name, typed);
    if (result == LoginDone)
        ResetSessionState(true);
    return result;
}

void PrefsSession::logOut() {
    CloseServiceRecordsets();
    CloseUserDatabase();
    ResetSessionState(false);
}

UserPreferences PrefsSession::storedPreferences() const {
    UserPreferences stored;
    EXPECT_EQ(LoadUserPreferences(stored), 0);
    return stored;
}

UserAccountRecord PrefsSession::accountRow() const {
    UserAccountRecord row;
    row.USERNAME = User;
    EXPECT_EQ(GetUserRow(row), RowDone);
    return row;
}

QString PrefsSession::databaseFile() const {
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
    QTimer::singleShot(0, [this, answer] {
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

void PrefsSession::flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
