/*
 * Gathers backup, export and import in one window with two tabs. The quick tab backs up the
 * databases into a named folder and converts version 1.7x databases, while the advanced tab's
 * buttons open modal dialogs for the master and user databases. Backup details are shared through
 * gGlobalPrefs: ShowBackupDetails fills the boxes from it, and a finished backup updates it, saves
 * it and fills the boxes again. Changing the master database can end with a request to close the
 * program, which is passed on to the login window.
 */
#include "maintenance/frmManageBackups.h"

#include "base/DayCount.h"
#include "base/PathDisplay.h"
#include "base/RuntimeError.h"
#include "base/VbText.h"
#include "maintenance/ExportMasterDatabase.h"
#include "maintenance/FolderNames.h"
#include "maintenance/PathText.h"
#include "maintenance/frmExportMasterDB.h"
#include "maintenance/frmExportUserDB.h"
#include "maintenance/frmImportDB.h"
#include "maintenance/frmMasterDBChoice.h"
#include "maintenance/frmMoveUserDB.h"
#include "platform/desktop/MsgBox.h"
#include "shell/MaintenanceServices.h"
#include "shell/frmLogin.h"
#include "storage/basFileHandling.h"
#include "storage/modMasterDBDataAccess.h"
#include "widgets/BoxText.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QLocale>
#include <QVBoxLayout>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr qint32 QuickOptionsHelpTopic = 9000;
constexpr qint32 AdvancedOptionsHelpTopic = 9100;
// Stored date that means no backup has been made. It is compared for exact equality, so the
// preference must hold precisely this value for "None." to appear.
constexpr double NoBackupYet = 25569.0;
// A result of ConvertV1DatabasesToV2 that gets its own message and keeps the window open; 0 is the
// result treated as success.
constexpr qint16 ConversionCancelled = 4;

QLabel* caption(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

// Serves dialogs that need no setup and return no answer. The dialog lives on the stack: exec
// blocks until it is closed, and it is destroyed on return. Callers that must set something first
// or read something afterwards create their dialog themselves.
template <typename Dialog> void showModal(QWidget* owner) {
    Dialog dialog(owner);
    dialog.exec();
}

// A new installation's default backup folder is made, private, when a backup first goes there; a folder that
// cannot be made is reported by the backup as a location that does not exist.
void makeDefaultBackupFolder(const QString& location) {
    // Both sides are made absolute, so a relative and a full spelling of the default folder still
    // match. Any other location is left alone, and no folder is made for it here.
    if (AbsoluteLocalPath(location) != AbsoluteLocalPath(DefaultBackupFolder()))
        return;
    try {
        MakeFolder(DefaultBackupFolder());
    } catch (const RuntimeError&) {
    }
}

} // namespace

frmManageBackups::frmManageBackups(QWidget* parent)
    : MaintenanceDialog(QStringLiteral("Tarvik - Backup, Export and Import Options"), QuickOptionsHelpTopic, parent) {
    Label5 = new QLabel(QStringLiteral("Backup, Export and Import"));
    SSTabMain = new QTabWidget;
    // The tab builders create the buttons connected further down, so both must run before the
    // connect calls. Quick Options must also stay the first tab, because helpTopic recognises it
    // by index 0.
    SSTabMain->addTab(quickOptionsTab(), QStringLiteral("Quick Options"));
    SSTabMain->addTab(advancedOptionsTab(), QStringLiteral("Advanced Options"));
    cmdDone = new QPushButton(QStringLiteral("Done"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headingRow(Label5));
    layout->addWidget(SSTabMain);
    layout->addLayout(splitRow({cmdHelp}, {cmdDone}));
    FitToScreenAboveButtons(*this);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmManageBackups::cmdBrowse_Click);
    connect(cmdSuggestBackupFolderName, &QPushButton::clicked, this,
            &frmManageBackups::cmdSuggestBackupFolderName_Click);
    connect(cmdOneButtonBackupOpts, &QPushButton::clicked, this, &frmManageBackups::cmdOneButtonBackupOpts_Click);
    connect(cmdBrowseV1DB, &QPushButton::clicked, this, &frmManageBackups::cmdBrowseV1DB_Click);
    connect(cmdImportV1, &QPushButton::clicked, this, &frmManageBackups::cmdImportV1_Click);
    connect(cmdImportAllDBs, &QPushButton::clicked, this, &frmManageBackups::cmdImportAllDBs_Click);
    connect(cmdMoveMasterDBLocation, &QPushButton::clicked, this, &frmManageBackups::cmdMoveMasterDBLocation_Click);
    connect(cmdExportAllDBs, &QPushButton::clicked, this, &frmManageBackups::cmdExportAllDBs_Click);
    connect(cmdMoveFileLocation, &QPushButton::clicked, this, &frmManageBackups::cmdMoveFileLocation_Click);
    connect(cmdExportUserDB, &QPushButton::clicked, this, &frmManageBackups::cmdExportUserDB_Click);
    connect(cmdImportUserDB, &QPushButton::clicked, this, &frmManageBackups::cmdImportUserDB_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmManageBackups::cmdDone_Click);

    // Comes last because it writes into boxes that the quick tab's builder creates.
    ShowBackupDetails();
}

QWidget* frmManageBackups::quickOptionsTab() {
    txtNewBackupLocation = new QLineEdit;
    cmdBrowse = new QPushButton(QStringLiteral("Browse"));
    txtBackupFolderName = new QLineEdit;
    cmdSuggestBackupFolderName = new QPushButton(QStringLiteral("Suggest"));
    txtLastBackupDate = readOnlyBox();
    txtLastBackupLocation = readOnlyBox();
    cmdOneButtonBackupOpts = new QPushButton(QStringLiteral("Run Backup Now!"));
    fraOneButtonBackup = new QGroupBox(QStringLiteral("One Button Backup"));
    auto* backup = new QVBoxLayout(fraOneButtonBackup);
    // The rows without a caption hold the button that fills the box in the row above.
    backup->addLayout(formGrid({
        {{caption("Proposed New Backup Location")}, txtNewBackupLocation},
        {{}, cmdBrowse},
        {{caption("New Backup Files Folder Name")}, txtBackupFolderName},
        {{}, cmdSuggestBackupFolderName},
        {{caption("Last Known Backup Date")}, txtLastBackupDate},
        {{caption("Last Known Backup Location")}, txtLastBackupLocation},
    }));
    backup->addLayout(splitRow({}, {cmdOneButtonBackupOpts}));

    txtV1DBToImportLocation = new QLineEdit;
    cmdBrowseV1DB = new QPushButton(QStringLiteral("Browse"));
    cmdImportV1 = new QPushButton(QStringLiteral("Import Now!"));
    fraImportV1 = new QGroupBox(QStringLiteral("Import Version 1.7x Databases"));
    auto* importV1 = new QVBoxLayout(fraImportV1);
    importV1->addWidget(caption("Version 1.7.X Database Folder Location To Import"));
    importV1->addLayout(browseRow(txtV1DBToImportLocation, cmdBrowseV1DB));
    importV1->addLayout(splitRow({}, {cmdImportV1}));

    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraOneButtonBackup);
    layout->addWidget(fraImportV1);
    return tab;
}

QWidget* frmManageBackups::advancedOptionsTab() {
    cmdImportAllDBs = new QPushButton(QStringLiteral("Change Master Database..."));
    cmdMoveMasterDBLocation = new QPushButton(QStringLiteral("Move File Location..."));
    cmdExportAllDBs = new QPushButton(QStringLiteral("Export Master Database..."));
    fraMasterDBOptions = new QGroupBox(QStringLiteral("Master Database Options"));
    auto* master = new QVBoxLayout(fraMasterDBOptions);
    for (QPushButton* button : {cmdImportAllDBs, cmdMoveMasterDBLocation, cmdExportAllDBs})
        master->addWidget(button);

    cmdMoveFileLocation = new QPushButton(QStringLiteral("Move User Database..."));
    cmdExportUserDB = new QPushButton(QStringLiteral("Export User Database..."));
    cmdImportUserDB = new QPushButton(QStringLiteral("Import User Database..."));
    fraUserDBOptions = new QGroupBox(QStringLiteral("User Database Options"));
    auto* user = new QVBoxLayout(fraUserDBOptions);
    for (QPushButton* button : {cmdMoveFileLocation, cmdExportUserDB, cmdImportUserDB})
        user->addWidget(button);

    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraMasterDBOptions);
    layout->addWidget(fraUserDBOptions);
    layout->addStretch();
    return tab;
}

// The topic follows the tab in front at the time of the call: index 0 gives 9000, the other tab
// 9100.
qint32 frmManageBackups::helpTopic() const {
    return SSTabMain->currentIndex() == 0 ? QuickOptionsHelpTopic : AdvancedOptionsHelpTopic;
}

// Preferences without a value are shown as words instead of empty boxes. Called on opening and
// again after a finished backup, so the boxes match what was just stored.
void frmManageBackups::ShowBackupDetails() {
    SetBoxText(*txtLastBackupDate, gGlobalPrefs.Last_Full_Backup_Date == NoBackupYet
                                       ? QStringLiteral("None.")
                                       : QLocale::system().toString(fromDayCount(gGlobalPrefs.Last_Full_Backup_Date),
                                                                    QLocale::ShortFormat));
    SetBoxText(*txtLastBackupLocation, gGlobalPrefs.Complete_Backup_File_Location.isEmpty()
                                           ? QStringLiteral("No known backup location.")
                                           : DisplayPath(gGlobalPrefs.Complete_Backup_File_Location));
    SetBoxText(*txtNewBackupLocation, gGlobalPrefs.Default_Backup_UserDB_Location.isEmpty()
                                          ? QStringLiteral("Not Specified.")
                                          : DisplayPath(gGlobalPrefs.Default_Backup_UserDB_Location));
    // Also replaces the folder name in its box, so after a backup the name just used gives way to
    // a fresh suggestion.
    cmdSuggestBackupFolderName_Click();
}

void frmManageBackups::cmdBrowse_Click() {
    chooseFolderInto(*txtNewBackupLocation);
}

void frmManageBackups::cmdSuggestBackupFolderName_Click() {
    SetBoxText(*txtBackupFolderName, SuggestedBackupFolderName());
}

void frmManageBackups::cmdOneButtonBackupOpts_Click() {
    // The box holds a display form of the stored location, or a placeholder when there is none.
    // Its text therefore goes through LocationFromBox together with the stored value instead of
    // being used directly as a path.
    const QString location = LocationFromBox(txtNewBackupLocation->text(), gGlobalPrefs.Default_Backup_UserDB_Location);
    const QString folderName = txtBackupFolderName->text();
    // The question shows the full target, location and folder name joined. Any answer but Yes
    // returns before a folder is made or a preference changed.
    if (MsgBox(QStringLiteral("A backup of the Master Database and all associated User Databases will now be copied "
                              "to the folder:") +
                   CRLF + DisplayPath(EnsureTrailingSeparator(location) + folderName + u'\\') + CRLF + CRLF +
                   QStringLiteral("Continue with this action?"),
               mb::YesNo + mb::Question) != mb::Yes)
        return;
    // Must run before the export, which would otherwise find no default folder on a new
    // installation and answer ExportNoDestination.
    makeDefaultBackupFolder(location);
    // The export is given copies. The preferences below are set from the constants, so they record
    // what the user confirmed whatever happens to the copies.
    QString destination = location;
    QString name = folderName;
    switch (ExportMasterDatabase(destination, name)) {
    case ExportDone:
        // Preferences change in this branch alone, so a failed or declined backup leaves the last
        // known details standing. The complete location includes the new folder's name, while the
        // default location is only its parent, ready to be proposed for the next backup.
        gGlobalPrefs.Complete_Backup_File_Location = EnsureTrailingSeparator(location) + folderName;
        gGlobalPrefs.Last_Full_Backup_Date = toDayCount(QDateTime::currentDateTime());
        gGlobalPrefs.Default_Backup_UserDB_Location = location;
        // Failing to save the details does not undo the backup, so the completion message still
        // follows. The new values stay in gGlobalPrefs and are shown below either way.
        if (SetGlobalPrefs(gGlobalPrefs, PrefsGroupBackup) != 0)
            MsgBox(QStringLiteral("Error setting backup details."), mb::Exclamation);
        MsgBox(QStringLiteral("Complete Databases backup completed.") + CRLF + QStringLiteral("Files backed up to:") +
                   DisplayPath(gGlobalPrefs.Complete_Backup_File_Location),
               mb::Information);
        ShowBackupDetails();
        break;
    // Ends without a message, unlike the failures below, because declining was the user's own
    // choice.
    case ExportEmptyDeclined:
        break;
    case ExportFailed:
        MsgBox(QStringLiteral("Backup Failed."), mb::Exclamation);
        break;
    case ExportNoDestination:
        MsgBox(QStringLiteral("The backup location path you have specfied either does not exist or is invalid."),
               mb::Exclamation);
        break;
    default:
        MsgBox(QStringLiteral("Unspecified Backup failure!"), mb::Critical);
        break;
    }
}

void frmManageBackups::cmdBrowseV1DB_Click() {
    chooseFolderInto(*txtV1DBToImportLocation);
}

// An empty box is refused before the conversion starts. Success closes this window; every other
// result leaves it open with the entered location still in the box.
void frmManageBackups::cmdImportV1_Click() {
    if (txtV1DBToImportLocation->text().isEmpty()) {
        MsgBox(QStringLiteral("You have not entered a location from where to import the V1 databases."),
               mb::Exclamation);
        return;
    }
    QString folder = txtV1DBToImportLocation->text();
    switch (ConvertV1DatabasesToV2(folder)) {
    case 0:
        // The login window may be open behind this one, so its list of usernames is refilled to
        // take in the converted accounts. When it is not loaded there is nothing to refresh.
        if (frmLogin* login = LoginWindowIfLoaded())
            FillLoginUsernameCombo(*login->cmbUsername);
        MsgBox(QStringLiteral("Import Completed Successfully."), mb::Information);
        close();
        break;
    case ConversionCancelled:
        MsgBox(QStringLiteral("Import Operation Cancelled by user."), mb::Information);
        break;
    default:
        break;
    }
}

// Created here rather than through showModal because its answer is read after exec returns, while
// the dialog object still exists.
void frmManageBackups::cmdImportAllDBs_Click() {
    frmImportMasterDB dialog(this);
    dialog.exec();
    if (dialog.programCloseRequested())
        closeProgram();
}

void frmManageBackups::cmdMoveMasterDBLocation_Click() {
    showModal<frmMoveMasterDB>(this);
}

void frmManageBackups::cmdExportAllDBs_Click() {
    showModal<frmExportMasterDB>(this);
}

void frmManageBackups::cmdMoveFileLocation_Click() {
    showModal<frmMoveUserDB>(this);
}

void frmManageBackups::cmdExportUserDB_Click() {
    showModal<frmExportUserDB>(this);
}

void frmManageBackups::cmdImportUserDB_Click() {
    frmImportDB dialog(this);
    // Has to be set before exec, which does not return until the dialog has been closed.
    dialog.setImportUsedDBInsteadofMasterDB(true);
    dialog.exec();
}

// Asks before closing when a version 1 location is still in the box; spaces alone count as empty.
// No is the default button, so pressing Enter keeps the window open. A successful conversion calls
// close itself and so never reaches this question.
void frmManageBackups::cmdDone_Click() {
    if (!Trim(txtV1DBToImportLocation->text()).isEmpty() &&
        MsgBox(QStringLiteral("You have entered text into the 'Location to Import' text box but have not actually "
                              "imported any data.") +
                   CRLF +
                   QStringLiteral("Use 'Import Now!' to start the import. Are you sure you want to close this form?"),
               mb::YesNo + mb::Question + mb::DefaultButton2) != mb::Yes)
        return;
    close();
}

// The queued call runs when control is back in the event loop, not inside this click handler.
// Calling cmdCancel_Click directly would start closing the program while this window's own code is
// still on the stack. Without a login window, only this window is closed.
void frmManageBackups::closeProgram() {
    close();
    // The program closes as its login window's Close does, once the windows still open have returned.
    if (frmLogin* login = LoginWindowIfLoaded())
        QMetaObject::invokeMethod(login, &frmLogin::cmdCancel_Click, Qt::QueuedConnection);
}
