/*
 * Shows the dialog for a new user account and creates the account on Create. The input is checked
 * in order: a name is given, the name is allowed, the password is confirmed. Only then is
 * CreateNewUserAccount called. A failed check or a name already taken leaves the dialog open for
 * another try, while success or a reported failure closes it. The outcome is not passed back; the
 * login window refreshes its controls once the dialog has ended.
 */
#include "shell/frmNewUser.h"

#include "platform/desktop/MsgBox.h"
#include "shell/AccountPassword.h"
#include "shell/ShellRoutines.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/AccountName.h"
#include "storage/basErrorReporting.h"
#include "storage/modCreateDBs.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Limits the name as well as the passwords, and matches the upper bound in the password message in
// cmdCreate_Click; change both together. A box cuts longer text, so pasting 20 characters leaves
// 15.
constexpr int MaxLength = 15;

QLineEdit* boundedBox(bool password) {
    auto* box = new QLineEdit;
    box->setMaxLength(MaxLength);
    if (password)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

} // namespace

frmNewUser::frmNewUser(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("New User Account"));
    Label6 = new QLabel(QStringLiteral("Create New User Account"));
    Label4 =
        new QLabel(QStringLiteral("Please enter the details below to create a new Tarvik user account. This account "
                                  "can then be used to login to the main program."));
    Label4->setWordWrap(true);
    Frame1 = new QGroupBox(QStringLiteral("New User Account Details"));
    Label1 = new QLabel(QStringLiteral("Username"));
    txtUsername = boundedBox(false);
    Label2 = new QLabel(QStringLiteral("Password"));
    txtPassword = boundedBox(true);
    Label3 = new QLabel(QStringLiteral("Confirm"));
    Label5 = new QLabel(QStringLiteral("Password"));
    txtConfirmPassword = boundedBox(true);
    txtConfirmPassword->setToolTip(QStringLiteral("Needs to be entered to make sure you have typed the correct thing"));
    cmdCreate = new QPushButton(QStringLiteral("Create"));
    cmdCreate->setToolTip(QStringLiteral("Create New User"));
    cmdCreate->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel New User Creation"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    cmdHelp->setToolTip(QStringLiteral("Display Help Pages"));
    ImageFormImage = new QLabel;
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    ImageFormImage->setPixmap(ImageStore().Picture(frmImages::Logo));

    // Label3 and Label5 together caption the one row of the confirmation box.
    formGrid({{{Label1}, txtUsername}, {{Label2}, txtPassword}, {{Label3, Label5}, txtConfirmPassword}}, Frame1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(splitRow({ImageFormImage, Label6}));
    layout->addWidget(Label4);
    layout->addWidget(Frame1);
    layout->addLayout(splitRow({cmdHelp}, {cmdCreate, cmdCancel}));
    FitToScreenAboveButtons(*this);

    // Installed on these three boxes alone, which is why eventFilter can treat any focus change it
    // sees as the entering of a text box.
    for (QLineEdit* box : {txtUsername, txtPassword, txtConfirmPassword})
        box->installEventFilter(this);
    connect(cmdCreate, &QPushButton::clicked, this, &frmNewUser::cmdCreate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewUser::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmNewUser::cmdHelp_Click);
}

// Returning true swallows the key press, so the box never receives the character. This covers the
// name box and not the password boxes.
bool frmNewUser::eventFilter(QObject* watched, QEvent* event) {
    // A character names may not hold cannot be typed into the name.
    if (watched == txtUsername && event->type() == QEvent::KeyPress &&
        IsInvalidNameChar(static_cast<QKeyEvent*>(event)->text()))
        return true;
    // Entering a box selects its text; after a click, once the click has placed the cursor.
    if (event->type() == QEvent::FocusIn) {
        // The box is the timer's context object, so the queued selection is dropped if the dialog
        // is destroyed first.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void frmNewUser::cmdCreate_Click() {
    try {
        // Read once, so the name that is checked is also the name that is created.
        const QString username = txtUsername->text();
        if (username.isEmpty()) {
            MsgBox(QStringLiteral("You must enter a valid username"), mb::Exclamation);
            return;
        }
        // Pasted text passes the key filter: the name is checked whole before it becomes a file name.
        const QString problem = AccountNameProblem(username);
        if (!problem.isEmpty()) {
            MsgBox(problem, mb::Exclamation);
            return;
        }
        // Gets the boxes themselves and both messages, so nothing is shown from here when it
        // returns false.
        if (!NewPasswordConfirmed(
                *txtPassword, *txtConfirmPassword,
                QStringLiteral("The password and confirm password boxes do not match. Please try again!"),
                QStringLiteral("Password must be between 3 and 15 characters long")))
            return;
        QString location;
        QString fileName;
        switch (CreateNewUserAccount(username, txtPassword->text(), location, fileName, false,
                                     QStringLiteral("\\databasesV2\\"))) {
        case AccountFailed:
            MsgBox(QStringLiteral("The Creation of a New User Has failed."), mb::Exclamation);
            close();
            break;
        case AccountNameTaken:
            MsgBox(QStringLiteral("Username already exists in this Master Database. Please choose another."),
                   mb::Exclamation);
            // No close here: the user can change the name and press Create again.
            break;
        // Any result other than the two above counts as success, so a further failure code from
        // CreateNewUserAccount would need a case of its own.
        default:
            close();
            break;
        }
    } catch (const RuntimeError& e) {
        // The dialog stays open after an exception, and the user can retry or cancel.
        ShowApplicationWarningWithError(QStringLiteral("Error Creating New User account!"), e, 9997, mb::Critical);
    }
}

void frmNewUser::cmdCancel_Click() {
    close();
}

void frmNewUser::cmdHelp_Click() {
    // Opened for the login window and not for this dialog: it is the window whose closeEvent calls
    // CloseAllHelpWindows with itself.
    ShowHelpTopic(&LoginWindow(), HH_HELP_CONTEXT, 8000, 0);
}
