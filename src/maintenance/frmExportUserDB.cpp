/*
 * Copies the database file of one account to a folder the user chooses, by default into a new
 * folder made for it. Changing the account name refreshes the suggested folder name and the file
 * name shown. On Export, checkEntries validates the boxes and builds the destination path, and
 * exportFile looks up the account, asks for confirmation and makes the copy. The work is noted as
 * an UnfinishedWork entry before the disk is changed. A refused or failed export leaves the window
 * open for another try.
 */
#include "maintenance/frmExportUserDB.h"

#include "base/FileIdentity.h"
#include "base/PathDisplay.h"
#include "base/ProgramFolder.h"
#include "maintenance/FileTransfer.h"
#include "maintenance/FolderNames.h"
#include "maintenance/OpenMasterDB.h"
#include "maintenance/PathText.h"
#include "maintenance/UnfinishedWork.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "storage/basFileHandling.h"
#include "widgets/AccountNameBox.h"
#include "widgets/BoxText.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr qint32 HelpTopic = 9300;
constexpr int FolderNameLength = 70;
// The space is in this set, so "My Export" is refused as a folder name. The separators and the
// colon keep the name to a single folder below the chosen location.
const QString ForbiddenFolderChars = QStringLiteral("\\/: *?\"<>|");

} // namespace

frmExportUserDB::frmExportUserDB(QWidget* parent)
    : MaintenanceDialog(QStringLiteral("Tarvik - Export Single User Database"), HelpTopic, parent) {
    Label5 = new QLabel(QStringLiteral("Export User Database"));
    Label2 = explanation(QStringLiteral("Use this screen to Export a User Database. A copy of the User Database that "
                                        "is selected will be created and placed at the specified location."));
    Label1 = new QLabel(QStringLiteral("Select the Username you wish to export:"));
    cmbUsername = NewAccountNameBox();
    // This prompt is ordinary edit text. It is set before the signals are connected, so it does
    // not start a search for an account of that name.
    cmbUsername->setEditText(QStringLiteral("Please Select an account to Export"));
    chkAutoSelectFilename = new QCheckBox(QStringLiteral("Auto Suggest Exported Folder Name"));
    chkAutoSelectFilename->setChecked(true);
    lblExportedFilename = new QLabel(QStringLiteral("User Database File Name:"));
    txtExportedFilename = readOnlyBox();
    Label4 = new QLabel(QStringLiteral("Export Location:"));
    txtExportLocation = new QLineEdit;
    cmdBrowse = new QPushButton(QStringLiteral("Browse"));
    chkCreateExportFolder = new QCheckBox(QStringLiteral("Create new folder for Exported file."));
    chkCreateExportFolder->setChecked(true);
    lblExportNewFolderName = new QLabel(QStringLiteral("Exported Files New Folder Name:"));
    txtExportFolderFileName = new QLineEdit;
    // QLineEdit applies this limit to text set by the program as well as to typed text.
    txtExportFolderFileName->setMaxLength(FolderNameLength);
    cmdDefaultExpFolderName = new QPushButton(QStringLiteral("Suggest"));
    cmdExport = new QPushButton(QStringLiteral("Export Now!"));
    cmdExport->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headingRow(Label5));
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(cmbUsername);
    layout->addWidget(chkAutoSelectFilename);
    layout->addWidget(lblExportedFilename);
    layout->addWidget(txtExportedFilename);
    layout->addWidget(Label4);
    layout->addLayout(browseRow(txtExportLocation, cmdBrowse));
    layout->addWidget(chkCreateExportFolder);
    layout->addWidget(lblExportNewFolderName);
    layout->addLayout(browseRow(txtExportFolderFileName, cmdDefaultExpFolderName));
    layout->addLayout(splitRow({cmdHelp}, {cmdExport, cmdCancel}));
    FitToScreenAboveButtons(*this);

    FillAccountCombo(*cmbUsername);
    // Fetched once for the file name display, so the list is as old as the window. The export
    // itself reads the account's row again. The list is filled before the connections below
    // because cmbUsername_Change searches it.
    m_accounts = GetUsernameLocationList();

    connect(cmbUsername, &QComboBox::editTextChanged, this, &frmExportUserDB::cmbUsername_Change);
    // The clicked signal comes from the user's clicks and not from setChecked. The box starts
    // checked with its fields showing, so no first call is needed.
    connect(chkCreateExportFolder, &QCheckBox::clicked, this, &frmExportUserDB::chkCreateExportFolder_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmExportUserDB::cmdBrowse_Click);
    connect(cmdDefaultExpFolderName, &QPushButton::clicked, this, &frmExportUserDB::cmdDefaultExpFolderName_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmExportUserDB::cmdExport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExportUserDB::cmdCancel_Click);
    // QLineEdit has no signal for a key press, so the window watches the box's events through
    // eventFilter.
    txtExportFolderFileName->installEventFilter(this);
}

bool frmExportUserDB::eventFilter(QObject* watched, QEvent* event) {
    // The key is not swallowed: after the reminder the event goes on to the base class, so this
    // code does not stop the typed character from reaching the box.
    if (watched == txtExportFolderFileName && event->type() == QEvent::KeyPress)
        txtExportFolderFileName_KeyDown();
    return MaintenanceDialog::eventFilter(watched, event);
}

void frmExportUserDB::cmbUsername_Change() {
    // With automatic suggestion on, a folder name typed earlier is replaced when the account name
    // changes. With it off, the typed name stays.
    if (chkAutoSelectFilename->isChecked())
        cmdDefaultExpFolderName_Click();
    ShowUserExportFilename();
}

void frmExportUserDB::ShowUserExportFilename() {
    // The edit text changes with each letter typed, so a name typed only halfway normally finds no
    // entry. The null result then gives the "No Matching User Found." text.
    const UsernameLocationEntry* entry = FindAccountEntry(m_accounts, cmbUsername->currentText());
    SetBoxText(*txtExportedFilename, entry ? entry->Main_File_Name : QStringLiteral("No Matching User Found."));
}

void frmExportUserDB::chkCreateExportFolder_Click() {
    const bool shown = chkCreateExportFolder->isChecked();
    // Only the visibility changes. The folder name stays in the box and is there again when the
    // option is switched back on.
    txtExportFolderFileName->setVisible(shown);
    cmdDefaultExpFolderName->setVisible(shown);
    lblExportNewFolderName->setVisible(shown);
}

void frmExportUserDB::cmdBrowse_Click() {
    chooseFolderInto(*txtExportLocation);
}

void frmExportUserDB::cmdDefaultExpFolderName_Click() {
    // Text set here causes no key press, so the reminder in txtExportFolderFileName_KeyDown
    // appears for the user's keys and not for suggestions.
    SetBoxText(*txtExportFolderFileName, SuggestedUserExportFolderName(cmbUsername->currentText()));
}

void frmExportUserDB::txtExportFolderFileName_KeyDown() {
    if (chkAutoSelectFilename->isChecked())
        MsgBox(QStringLiteral("You need to deselect \"Auto Select Exported Filename\" in order to manually enter an "
                              "export filename."),
               mb::Exclamation);
}

// Stops at the first entry that is wrong and shows a message for it. destination is meant for use
// only when the result is true, as it may already hold the bare location when a later check fails.
bool frmExportUserDB::checkEntries(const QString& name, QString& destination) {
    const QString folderName = txtExportFolderFileName->text();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("You have not entered a valid Username to export. Please select a Username."),
               mb::Exclamation);
        return false;
    }
    if (txtExportLocation->text().isEmpty()) {
        MsgBox(QStringLiteral("You have not entered a valid Folder Path Location to export to."), mb::Exclamation);
        return false;
    }
    destination = EnsureTrailingSeparator(txtExportLocation->text());
    // Tests the chosen location before the new folder's name is added, because that folder need
    // not exist yet.
    if (!FolderExists(destination)) {
        MsgBox(QStringLiteral("The Export Folder Location you have selected,") + CRLF + CRLF +
                   DisplayPath(destination) + CRLF + CRLF +
                   QStringLiteral("is invalid. Please select a different folder."),
               mb::Exclamation);
        return false;
    }
    // An empty folder name matters only when a folder is to be made. It also passes the character
    // test below, as it contains nothing.
    if (chkCreateExportFolder->isChecked() && folderName.isEmpty()) {
        MsgBox(QStringLiteral("You have not selected a name for the folder which will be created and the export "
                              "file placed into."),
               mb::Exclamation);
        return false;
    }
    for (const QChar forbidden : ForbiddenFolderChars) {
        if (folderName.contains(forbidden)) {
            MsgBox(QStringLiteral("A folder name cannot contain the following characters:") + CRLF +
                       ForbiddenFolderChars + CRLF + QStringLiteral("Please amend the Export folder name."),
                   mb::Exclamation);
            return false;
        }
    }
    // Location "D:\Out" with folder name "Ann" becomes the folder Ann inside D:\Out, with a
    // separator at the end. exportFile relies on that separator when it appends the file name.
    if (chkCreateExportFolder->isChecked())
        destination = EnsureTrailingSeparator(destination + folderName);
    return true;
}

bool frmExportUserDB::exportFile(const QString& name, const QString& destination) {
    UserAccountRecord account;
    // The user name is the key GetUserRow searches by, and the location and file name are then
    // read from the same record.
    account.USERNAME = name;
    if (GetUserRow(account) != RowDone) {
        MsgBox(QStringLiteral("Error while retrieving details from the Master Database on User:") + name +
                   QStringLiteral(" Export will be aborted!"),
               mb::Critical);
        return false;
    }
    // The stored location is resolved to a full path first, and the file name is added afterwards.
    const QString source =
        ResolveUserDBLocation(EnsureTrailingSeparator(account.Main_File_Location)) + account.Main_File_Name;
    if (!FileExists(source)) {
        MsgBox(QStringLiteral("Cannot find / access the User Database file for user:") + name + CRLF +
                   QStringLiteral("This should be located at,") + CRLF + CRLF + DisplayPath(source) + CRLF + CRLF +
                   QStringLiteral("Please check this file is currently accessible. Export will be aborted!"),
               mb::Exclamation);
        return false;
    }
    const QString target = destination + account.Main_File_Name;
    const bool createFolder = chkCreateExportFolder->isChecked();
    // Without a new folder the target can be the account's own database, and a copy onto itself
    // must not be attempted. This is tested before the question, so the user is not asked to
    // confirm an export that cannot happen.
    if (!createFolder && isSameFile(toLocalPath(source), toLocalPath(target))) {
        MsgBox(QStringLiteral("The export location is the folder the User Database of this account is kept in, so "
                              "there is nothing to export. Please select a different folder."),
               mb::Exclamation);
        return false;
    }
    // The second button is the default, so pressing Enter by reflex does not start the export. Any
    // answer but Yes ends it without a further message.
    if (MsgBox(QStringLiteral("You are about to export the User Database of User:") + name +
                   QStringLiteral(" to the following folder,") + CRLF + CRLF + DisplayPath(destination) + CRLF + CRLF +
                   QStringLiteral("Do you wish to proceed?"),
               mb::YesNo + mb::Question + mb::DefaultButton2) != mb::Yes)
        return false;
    if (!createFolder && FileExists(target)) {
        // A file that accounts of this master database use is refused outright, because replacing
        // it would exchange their records for another account's. Only an unrelated file of the
        // same name leads to the question below.
        if (!AccountsUsingFile(target).isEmpty()) {
            MsgBox(QStringLiteral("The file at the export location is a database this Master Database uses:") + CRLF +
                       DisplayPath(target) + CRLF +
                       QStringLiteral("It cannot be replaced. Please select a different folder."),
                   mb::Exclamation);
            return false;
        }
        if (MsgBox(QStringLiteral("A file of the same name already exists at the export location:") + CRLF +
                       DisplayPath(target) + CRLF + QStringLiteral("Do you want to replace it with the exported file?"),
                   mb::YesNo + mb::Exclamation + mb::DefaultButton2) != mb::Yes)
            return false;
    }
    // Becomes true only after CreateNewFolder has returned, so the cleanup below does not touch a
    // folder that was there before.
    bool madeFolder = false;
    try {
        // Written before the folder and the copy are made, so that an interrupted export can be
        // recognised. Whether a file is being replaced has to be found out now, since after the
        // copy the target exists either way. The folder entry stays empty when no folder is to be
        // made.
        const UnfinishedWork work(
            UnfinishedWork::UserDBExport,
            QJsonObject{{JournalKey::Target, toLocalPath(target)},
                        {JournalKey::Replacing, FileExists(target)},
                        {JournalKey::Folder, createFolder ? toLocalPath(destination) : QString()}});
        if (createFolder) {
            // A separate try gives folder errors their own advice about space and read-only
            // places. Nothing has been copied at this point, so it returns directly.
            try {
                CreateNewFolder(destination);
                madeFolder = true;
            } catch (const RuntimeError& e) {
                ShowApplicationWarningWithError(QStringLiteral("Error while creating new folder. Export Aborted!") +
                                                    CRLF +
                                                    QStringLiteral("Make sure the chosen location has space and is "
                                                                   "not Read Only!"),
                                                e, 9997, mb::Exclamation);
                return false;
            }
        }
        // Replacing is allowed only when exporting into an existing folder, where the checks above
        // have dealt with a file of that name. If place throws, keep is not reached and the catch
        // below takes over.
        PlacedCopy::place(source, target, !createFolder).keep();
    } catch (const RuntimeError& e) {
        ShowApplicationWarningWithError(QStringLiteral("Error while attempting to copy file! Export Aborted!"), e, 9997,
                                        mb::Critical);
        // rmdir removes only an empty folder, so anything that has found its way into it is not
        // deleted.
        if (madeFolder)
            QDir().rmdir(toLocalPath(destination));
        return false;
    }
    return true;
}

void frmExportUserDB::cmdExport_Click() {
    try {
        const QString name = cmbUsername->currentText();
        QString destination;
        // The order counts: exportFile runs only when checkEntries has accepted the entries and
        // filled in destination. Both show their own messages, so a plain return is enough.
        if (!checkEntries(name, destination) || !exportFile(name, destination))
            return;
        MsgBox(QStringLiteral("Export Completed!"), mb::Information);
        close();
    } catch (const RuntimeError& e) {
        // Catches errors raised outside the try block in exportFile, for example while the account
        // row is read or the target is compared with files in use.
        ShowApplicationError(QStringLiteral("Unhandled Error while Exporting User Database."), 9997, e, mb::Critical);
    }
}

void frmExportUserDB::cmdCancel_Click() {
    close();
}
