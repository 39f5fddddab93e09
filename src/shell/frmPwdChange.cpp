#include "shell/frmPwdChange.h"

#include "base/SecretText.h"
#include "platform/desktop/MsgBox.h"
#include "shell/AccountPassword.h"
#include "shell/CheckUserPassword.h"
#include "shell/SessionState.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/UserDBHeader.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/HeaderAccess.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/WrappedDataKey.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QVBoxLayout>

namespace {

constexpr qint32 HelpTopic = 6100;

QString hashOf(const QString& text) {
    return OneWayHash(text, OWH_MD5_PRINTABLE);
}

// The keys a password gives, overwritten when they go.
struct PasswordKeys {
    explicit PasswordKeys(const QString& password) : passwordKey(hashOf(password)) {
        QString secondHash = hashOf(passwordKey);
        databasePassword = Sanitize(secondHash);
        checkHash = hashOf(secondHash);
        WipeText(secondHash);
    }
    ~PasswordKeys() {
        WipeText(passwordKey);
        WipeText(databasePassword);
        WipeText(checkHash);
    }
    PasswordKeys(const PasswordKeys&) = delete;
    PasswordKeys& operator=(const PasswordKeys&) = delete;

    QString passwordKey;      // wraps the data key
    QString databasePassword; // opens the user database
    QString checkHash;        // the session check hash
};

// The session's records key as it was when the change began: the unwrapped key is checked against it, and it
// is made active again whatever happens. Overwritten when it goes.
class SessionKey {
public:
    SessionKey() : m_schedule(gBlowfishKeySchedule) {}
    ~SessionKey() {
        restore();
        m_schedule.fill(0);
    }
    SessionKey(const SessionKey&) = delete;
    SessionKey& operator=(const SessionKey&) = delete;

    bool isActive() const { return gBlowfishKeySchedule == m_schedule; }
    void restore() const { gBlowfishKeySchedule = m_schedule; }

private:
    std::array<quint32, BlowfishKeyScheduleWords> m_schedule;
};

// The data key unwrapped with the old password and wrapped again under the new one; "" (reported) when the
// old password does not unwrap the key this session's records are under.
QString rewrappedDataKey(const UserDBHeader& header, const PasswordKeys& oldKeys, const PasswordKeys& newKeys) {
    const SessionKey sessionKey;
    QString dataKey = UnwrapDataKey(WrapForPassword(header, oldKeys.checkHash), oldKeys.passwordKey);
    bool confirmed = false;
    if (!dataKey.isEmpty()) {
        SetEncryptionKey(ENC_BLOWFISH, dataKey);
        confirmed = sessionKey.isActive();
    }
    QString rewrapped;
    if (confirmed) {
        SetEncryptionKey(ENC_BLOWFISH, newKeys.passwordKey);
        rewrapped = EncryptString(dataKey, ENC_BLOWFISH);
    } else {
        MsgBox(QStringLiteral("The key of this account's records could not be confirmed with the old password."),
               mb::Critical);
    }
    WipeText(dataKey);
    return rewrapped;
}

// Re-keys the database and stores the re-wrapped key; true when the database is on the new password. The engine
// cannot re-key inside a transaction, so the new wrap is committed beside the old one first and made the header's
// own once the re-key is done: killed at any point, the header holds a wrap for the password the database takes.
// Should that last commit fail, the next log-in makes it.
bool changeDatabaseAndHeader(UserDBHeader& header, const PasswordKeys& oldKeys, const PasswordKeys& newKeys) {
    QString rewrapped = rewrappedDataKey(header, oldKeys, newKeys);
    if (rewrapped.isEmpty())
        return false;
    SetPendingWrap(header, rewrapped, newKeys.checkHash);
    WipeText(rewrapped);
    bool changed = false;
    if (SaveUserDBHeader(header) == 0) {
        changed = ChangeUserDatabasePassword(oldKeys.databasePassword, newKeys.databasePassword);
        SettlePendingWrap(header, changed);
    }
    WipeWraps(header);
    return changed;
}

} // namespace

frmPwdChange::frmPwdChange(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Change Users Master Password"));
    Label4 =
        new QLabel(QStringLiteral("Please enter the following details to change the current users Master Password."));
    Label4->setWordWrap(true);
    Label5 = new QLabel(QStringLiteral("Current User"));
    txtUsername = new QLineEdit;
    txtUsername->setReadOnly(true);
    // Shown only: the window starts on the old password, typed first.
    txtUsername->setFocusPolicy(Qt::ClickFocus);
    Label1 = new QLabel(QStringLiteral("Old Password"));
    Label2 = new QLabel(QStringLiteral("New Password"));
    Label3 = new QLabel(QStringLiteral("Confirm New"));
    Label6 = new QLabel(QStringLiteral("Password"));
    txtOldPassword = new QLineEdit;
    txtNewPassword = new QLineEdit;
    txtConfirmPassword = new QLineEdit;
    for (QLineEdit* box : {txtOldPassword, txtNewPassword, txtConfirmPassword}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(box == txtOldPassword ? MaxAccountPasswordLength : MaxPasswordLength);
    }
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setToolTip(QStringLiteral("Confirm Password Change"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel Password Change"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    cmdHelp->setToolTip(QStringLiteral("Display Help Pages"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addLayout(formGrid({{{Label5}, txtUsername},
                                {{Label1}, txtOldPassword},
                                {{Label2}, txtNewPassword},
                                {{Label3, Label6}, txtConfirmPassword}}));
    layout->addLayout(splitRow({cmdHelp}, {cmdOK, cmdCancel}));
    FitToScreenAboveButtons(*this);

    connect(cmdOK, &QPushButton::clicked, this, &frmPwdChange::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPwdChange::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmPwdChange::cmdHelp_Click);

    Form_Load();
}

void frmPwdChange::Form_Load() {
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    txtUsername->setText(gCurrentUser.UserName);
}

void frmPwdChange::cmdOK_Click() {
    try {
        CheckUserPassword(txtOldPassword->text());
        if (gPasswordCheckResult != 1) {
            MsgBox(QStringLiteral("Invalid Old password"), mb::Exclamation);
            txtOldPassword->clear();
            return;
        }
        if (!NewPasswordConfirmed(*txtNewPassword, *txtConfirmPassword,
                                  QStringLiteral("New password and confirm new password do not match. Please Re-enter"),
                                  QStringLiteral("Password must be between 3 and 15 characters long!")))
            return;
        const PasswordKeys oldKeys(txtOldPassword->text());
        const PasswordKeys newKeys(txtNewPassword->text());
        UserDBHeader header;
        if (LoadUserDBHeader(header) != 0 || !changeDatabaseAndHeader(header, oldKeys, newKeys)) {
            MsgBox(QStringLiteral("The password has not been changed. The account still opens with the old password."),
                   mb::Exclamation);
            return;
        }
        gCurrentUser.SessionHash = newKeys.checkHash;
        const bool storedPasswordFollowed =
            !gCurrentUser.SAVE_PASSWORD ||
            SetStoredPassword(txtNewPassword->text(), true, gCurrentUser.UserName) == RowDone;
        txtOldPassword->clear();
        txtNewPassword->clear();
        txtConfirmPassword->clear();
        if (storedPasswordFollowed)
            MsgBox(QStringLiteral("Password Change Confirmed!"), mb::Information);
        else
            MsgBox(QStringLiteral("The password has been changed, but the password stored for logging in without "
                                  "typing could not be updated. Type the new password when you next log in."),
                   mb::Exclamation);
        close();
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error while changing password."), 9997, e, mb::Critical);
    }
}

void frmPwdChange::cmdCancel_Click() {
    close();
}

void frmPwdChange::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HH_HELP_CONTEXT, HelpTopic, 0);
}
