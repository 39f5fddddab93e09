/*
 * Edits the installation-wide preferences held in gGlobalPrefs and starts the import of older
 * databases. The check boxes are filled once, when the window is created, and are read back only
 * on OK. Saving writes the shared structure and then stores it; a changed tray setting is not
 * applied here but passed on through gDeferredActionCode and a timer of the login window. The
 * import works independently of the check boxes.
 */
#include "shell/frmGlobalPrefs.h"

#include "platform/desktop/MsgBox.h"
#include "shell/MaintenanceServices.h"
#include "shell/SessionState.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"
#include "storage/modextra.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QVBoxLayout>

namespace {

constexpr qint32 TrayRefresh = 1;
constexpr qint32 HelpTopic = 7000;
// Any nonzero result counts as a failure in cmdOK_Click, which shows the message.
constexpr qint32 SaveFailed = 6;

} // namespace

frmGlobalPrefs::frmGlobalPrefs(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tarvik - Global Preferences"));
    Label1 = new QLabel(QStringLiteral("Global Preferences"));
    Image1 = new QLabel;
    chkSystrayIconEnabled = new QCheckBox(QStringLiteral("Systray Icon Enabled"));
    chkHelpScreenAtStartup = new QCheckBox(QStringLiteral("Display Introduction Help Screen on start up."));
    chkHelpScreenOnEmptyAccount =
        new QCheckBox(QStringLiteral("Display New Account Help Screen on login to empty accounts."));
    Label2 = new QLabel(QStringLiteral("Import Tarvik Version 1 Databases"));
    cmdImportV1DB = new QPushButton(QStringLiteral("Go"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(splitRow({Image1, Label1}));
    layout->addWidget(chkSystrayIconEnabled);
    layout->addWidget(chkHelpScreenAtStartup);
    layout->addWidget(chkHelpScreenOnEmptyAccount);
    layout->addLayout(splitRow({Label2, cmdImportV1DB}));
    layout->addLayout(splitRow({cmdHelp}, {cmdOK, cmdCancel}));
    FitToScreenAboveButtons(*this);

    connect(cmdOK, &QPushButton::clicked, this, &frmGlobalPrefs::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGlobalPrefs::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmGlobalPrefs::cmdHelp_Click);
    connect(cmdImportV1DB, &QPushButton::clicked, this, &frmGlobalPrefs::cmdImportV1DB_Click);

    Form_Load();
}

void frmGlobalPrefs::Form_Load() {
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    Image1->setPixmap(ImageStore().Picture(44));
    SetButtonPictures({{cmdOK, 50}, {cmdCancel, 51}, {cmdHelp, 45}});
    LayoutGlobalPrefsScreen();
}

// The counterpart of SaveGlobalPrefsScreen: a new preference needs a line in both, or its check
// box will not match what is stored.
void frmGlobalPrefs::LayoutGlobalPrefsScreen() {
    chkSystrayIconEnabled->setChecked(gGlobalPrefs.Systray_Icon_Enabled);
    chkHelpScreenAtStartup->setChecked(gGlobalPrefs.HelpScreenAtStartup);
    chkHelpScreenOnEmptyAccount->setChecked(gGlobalPrefs.HelpScreenOnEmptyAccount);
}

qint32 frmGlobalPrefs::SaveGlobalPrefsScreen() {
    // Read before the structure is overwritten, as the comparison below needs the old value. If
    // the icon was enabled and the box is now cleared, true and false differ and the timer starts;
    // an unchanged box leaves the timer alone.
    const bool trayWasEnabled = gGlobalPrefs.Systray_Icon_Enabled;
    gGlobalPrefs.Systray_Icon_Enabled = chkSystrayIconEnabled->isChecked();
    gGlobalPrefs.HelpScreenAtStartup = chkHelpScreenAtStartup->isChecked();
    gGlobalPrefs.HelpScreenOnEmptyAccount = chkHelpScreenOnEmptyAccount->isChecked();
    const qint32 result = SetGlobalPrefs(gGlobalPrefs, PrefsGroupGeneral) == 0 ? 0 : SaveFailed;
    // The tray icon follows once this window has closed.
    if (gGlobalPrefs.Systray_Icon_Enabled != trayWasEnabled) {
        // The code is set before the timer starts, so it is in place when the timer fires.
        gDeferredActionCode = TrayRefresh;
        LoginWindow().TimerDelyedSubCall.start();
    }
    return result;
}

// After a failed save the window stays open, so the user can try again or cancel.
void frmGlobalPrefs::cmdOK_Click() {
    if (SaveGlobalPrefsScreen() != 0) {
        MsgBox(QStringLiteral("Error Saving preferences!"), mb::Critical);
        return;
    }
    MsgBox(QStringLiteral("Global Preferences Saved!"), mb::Information);
    close();
}

void frmGlobalPrefs::cmdCancel_Click() {
    close();
}

void frmGlobalPrefs::cmdHelp_Click() {
    ShowHelpTopic(&LoginWindow(), HH_HELP_CONTEXT, HelpTopic, 0);
}

// An empty folder name ends the import quietly, and a nonzero conversion result leaves this window
// open. Only after a successful import is the login window's list of user names refilled, so that
// imported accounts can be chosen there.
void frmGlobalPrefs::cmdImportV1DB_Click() {
    QString folder = BrowseForFolder();
    if (folder.isEmpty())
        return;
    if (ConvertV1DatabasesToV2(folder) != 0)
        return;
    FillLoginUsernameCombo(*LoginWindow().cmbUsername);
    close();
}
