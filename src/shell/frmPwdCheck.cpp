/*
 * Asks for the current user's password again and leaves the outcome in gPasswordCheckResult for
 * the code that opened the dialog. The reason code decides the text shown and what an accepted
 * password leads to, so it has to be set before the dialog is shown. The first show after creation
 * or an unload runs Form_Load, which resets the state of the previous use. Work that follows an
 * accepted password is done in Form_Unload, reached through unload and closeEvent. With the unlock
 * reason, Cancel only hides the dialog, so the count of wrong passwords survives until a real
 * unload.
 */
#include "shell/frmPwdCheck.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "shell/AccountPassword.h"
#include "shell/CheckUserPassword.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basSystrayWindProc.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/MasterDBTables.h"
#include "storage/StoredTextRoom.h"
#include "storage/modMasterDBDataAccess.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// These three codes change what the dialog does; the other codes only select a text in reasonText.
constexpr qint32 UnlockReason = 1;
constexpr qint32 StorePasswordReason = 9;
constexpr qint32 StorePasswordAndMoreReason = 10;

// Shared by reasons 9 and 10, so both show the same warning; 10 adds a sentence about the other
// preference changes.
QString storePasswordWarning() {
    return QStringLiteral("Warning: You have selected the option to store your main password in the Master "
                          "Database. This means anyone with access to this computer will be able to access your "
                          "account.") +
           CRLF + CRLF + QStringLiteral("Please enter your user password to confirm this action.");
}

// The text of the reason box for each reason code; "" for a code without one.
QString reasonText(qint32 reasonCode) {
    switch (reasonCode) {
    case 1:
        // Built at each call from the account's current setting: with TIME_TO_LOCKOUT at 5 the
        // text says 5 minutes.
        return QStringLiteral(
                   "Auto Lockout has occurred due to user inactivity. This time has currently been set to ") +
               QString::number(gCurrentUser.TIME_TO_LOCKOUT) +
               QStringLiteral(" minutes in the preferences section and can be changed.") + CRLF +
               QString::number(frmPwdCheck::MaxAttempts) +
               QStringLiteral(" invalid password attempts will result in the application exiting.");
    case 2:
        return QStringLiteral("You must enter your main USER password to 'Show Password' of the current record.") +
               CRLF + QStringLiteral("This feature can be disabled in the preferences section.");
    case 3:
        return QStringLiteral("You need to enter the your main USER password to remove the current user account.");
    case 4:
        return QStringLiteral("You need to enter the your main USER password to print out details of your account.");
    case 5:
        return QStringLiteral("To disable the Enter Password to 'Show Password' feature, you need to enter your main "
                              "USER password.");
    case 6:
        return QStringLiteral(
            "You need to enter your main USER password to enable the 'Password to Clipboard feature'.");
    case 7:
        return QStringLiteral("You have made some changes to the preferences that require password confirmation. "
                              "Please enter your user password to confirm these changes.");
    case 8:
        return QStringLiteral("You need to enter your password to confirm the current action!");
    case 9:
        return storePasswordWarning();
    case 10:
        return storePasswordWarning() + CRLF +
               QStringLiteral("Entering your password will also confirm other preference changes the require "
                              "password confirmation.");
    default:
        return QString();
    }
}

} // namespace

// Builds only what is the same for every use. The user name, pictures and reason text wait for
// Form_Load, because one window can be loaded several times for different reasons.
frmPwdCheck::frmPwdCheck(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tarvik- Confirm Password!"));
    Label2 = new QLabel(QStringLiteral("Password Required"));
    Frame1 = new QGroupBox(QStringLiteral("Please enter password for current user."));
    Label4 = new QLabel(QStringLiteral("Current User:"));
    lblUser = new QLabel;
    Label3 = new QLabel(QStringLiteral("Password:"));
    txtPassword = new QLineEdit;
    txtPassword->setEchoMode(QLineEdit::Password);
    // The limit is that of an account password, not of the stored copy, so a long password can
    // still be typed and checked; passwordFitsStore decides later whether it can be stored.
    txtPassword->setMaxLength(MaxAccountPasswordLength);
    Label3->setBuddy(txtPassword);
    txtReason = new QPlainTextEdit;
    txtReason->setReadOnly(true);
    cmdOK = new QPushButton(QStringLiteral("Confirm"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdExitApplication = new QPushButton(QStringLiteral("Exit Application"));
    ImageFormLogo = new QLabel;

    QGridLayout* fields = formGrid({{{Label4}, lblUser}, {{Label3}, txtPassword}}, Frame1);
    // The row count is read after formGrid has placed its fields, so the reason box lands below
    // them and spans both columns.
    fields->addWidget(txtReason, fields->rowCount(), 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(splitRow({ImageFormLogo, Label2}));
    layout->addWidget(Frame1);
    layout->addLayout(splitRow({cmdExitApplication}, {cmdOK, cmdCancel}));
    FitToScreenAboveButtons(*this);

    connect(cmdOK, &QPushButton::clicked, this, &frmPwdCheck::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPwdCheck::cmdCancel_Click);
    connect(cmdExitApplication, &QPushButton::clicked, this, &frmPwdCheck::cmdExitApplication_Click);
}

bool frmPwdCheck::VisibleInTaskBar() const {
    return m_visibleInTaskBar;
}

void frmPwdCheck::setVisibleInTaskBar(bool bVisible) {
    m_visibleInTaskBar = bVisible;
    desktop().setVisibleInTaskBar(this, bVisible);
}

// Hiding also comes through here and leaves m_loaded alone, so a dialog that was only hidden is
// shown again without a new load.
void frmPwdCheck::setVisible(bool visible) {
    // The load runs before the first show after the window was created or unloaded.
    if (visible && !m_loaded)
        Form_Load();
    QDialog::setVisible(visible);
}

void frmPwdCheck::Form_Load() {
    // Set before the rest, so that a show during the load cannot start a second one.
    m_loaded = true;
    m_accepted = false;
    m_attempts = 0;
    // Until an answer is given the result is 2, which a caller testing for 1, a correct password,
    // does not take as confirmation.
    gPasswordCheckResult = 2;
    setVisibleInTaskBar(gCurrentUser.TASKBAR_PANELS);
    lblUser->setText(gLoggedInUserName);
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    ImageFormLogo->setPixmap(ImageStore().Picture(39));
    SetButtonPictures({{cmdOK, 86}, {cmdExitApplication, 82}});
    ShowReasonText();
}

void frmPwdCheck::ShowReasonText() {
    // Hidden first and shown again only for the unlock reason, since the window may have been
    // loaded before with another code.
    cmdExitApplication->hide();
    const QString text = reasonText(m_reasonCode);
    // A code without a text leaves the box as it was.
    if (!text.isEmpty())
        txtReason->setPlainText(text);
    if (m_reasonCode == UnlockReason)
        cmdExitApplication->show();
}

// Runs at each show, also when Form_Load does not: an unlock dialog that comes back starts with an
// empty password box but keeps its count of attempts.
void frmPwdCheck::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmPwdCheck::Form_Activate() {
    txtPassword->clear();
    txtPassword->setFocus();
}

// Accepts or counts one password. An empty box is turned away before the check and does not count
// as an attempt.
void frmPwdCheck::cmdOK_Click() {
    if (txtPassword->text().isEmpty()) {
        MsgBox(QStringLiteral("You have not entered a password."), mb::Exclamation);
        return;
    }
    m_accepted = CheckUserPassword(txtPassword->text());
    if (m_accepted) {
        // An account converted from the first version may have a password longer than the column that stores it.
        if (storesPassword() && !passwordFitsStore())
            MsgBox(QStringLiteral("Your password is %1 characters long, but a stored password can be at most %2, so "
                                  "it cannot be stored for logging in without typing. The option stays off.")
                       .arg(txtPassword->text().size())
                       .arg(StoredPasswordLength),
                   mb::Exclamation);
        // The password stays in its box here because Form_Unload still reads it to store it.
        unload();
        return;
    }
    MsgBox(QStringLiteral("Incorrect Password. Please Try Again!"), mb::Exclamation);
    txtPassword->clear();
    // With MaxAttempts at 8, the eighth wrong password brings the count to 8 and ends the session;
    // the seventh still allows another try.
    ++m_attempts;
    if (m_attempts >= MaxAttempts) {
        MsgBox(QStringLiteral("Sorry. You have exceeded the maximum retries count. The application will now close."),
               mb::Exclamation);
        StartDeferredLogOut();
        // m_accepted is false here, so Form_Unload neither continues the unlock nor stores the
        // password.
        unload();
    }
}

void frmPwdCheck::cmdCancel_Click() {
    if (m_reasonCode != UnlockReason) {
        // 3 tells the caller that the user cancelled, as distinct from the 2 set by the load.
        gPasswordCheckResult = 3;
        unload();
        return;
    }
    // The session stays locked; the dialog comes back when a main window is restored.
    if (TrayIconInUse()) {
        // Only main windows that are already loaded are hidden; none is created for this.
        for (MainWindowId id : {MainWindowId::PasswordScreen, MainWindowId::FormFiller}) {
            if (MainForm* form = MainWindowIfLoaded(id))
                form->window().hide();
        }
    }
    // Hidden, not unloaded, so m_attempts is kept: after three wrong passwords and a Cancel, five
    // tries remain.
    hide();
}

// Offered only while the session is locked. The question follows EXIT_ON_LOGOUT, and No is the
// default button, so pressing Enter does not end the session by accident.
void frmPwdCheck::cmdExitApplication_Click() {
    const QString question = gCurrentUser.EXIT_ON_LOGOUT ? QStringLiteral("Are you sure you want to exit?")
                                                         : QStringLiteral("Are you sure you want to logout?");
    if (MsgBox(question, mb::YesNo + mb::Question + mb::DefaultButton2) == mb::No)
        return;
    StartDeferredLogOut();
    unload();
}

// Used twice, for the message in cmdOK_Click and for the storing in Form_Unload, so the user is
// told of exactly the case in which nothing is stored.
bool frmPwdCheck::passwordFitsStore() const {
    return StoredTextFits(txtPassword->text(), StoredPasswordLength, false);
}

bool frmPwdCheck::storesPassword() const {
    return m_reasonCode == StorePasswordReason || m_reasonCode == StorePasswordAndMoreReason;
}

void frmPwdCheck::StartDeferredLogOut() {
    LoginWindow().TimerLogOutUserSub.start();
}

// Goes through the Cancel handler so that Escape also sets the result to 3, or only hides the
// dialog while the session is locked.
void frmPwdCheck::reject() {
    cmdCancel_Click();
}

// close delivers its event before it returns, so the flag is set just while closeEvent runs and
// marks the close as the dialog's own.
void frmPwdCheck::unload() {
    m_unloading = true;
    close();
    m_unloading = false;
}

void frmPwdCheck::closeEvent(QCloseEvent* event) {
    // Closing the unlock dialog from outside is its Cancel: unloading it would restart the count of wrong
    // passwords. The log-out unloads it all the same.
    if (m_reasonCode == UnlockReason && !m_unloading && !gClosingWithoutPrompts) {
        // The close is refused first, then Cancel hides the window, which leaves it loaded.
        event->ignore();
        cmdCancel_Click();
        return;
    }
    Form_Unload();
    event->accept();
}

// Finishes one use of the dialog. The m_loaded test makes a repeated close do nothing, and
// clearing the flag makes the next show load afresh.
void frmPwdCheck::Form_Unload() {
    if (!m_loaded)
        return;
    m_loaded = false;
    // An accepted unlock is carried on by the login window's timer, not by this dialog.
    if (m_accepted && m_reasonCode == UnlockReason)
        LoginWindow().TimerDelyedSubCall.start();
    if (m_accepted && storesPassword() && passwordFitsStore())
        SetStoredPassword(txtPassword->text(), true, gLoggedInUserName);
    // Cleared last, because the storing above reads the text.
    txtPassword->clear();
}
