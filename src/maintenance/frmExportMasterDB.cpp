/*
 * Lets the user choose a location and a new folder name, then hands both to ExportMasterDatabase,
 * which does the export. The constructor builds the window, connects the buttons to their handlers
 * and fills both boxes, so an export can be started without typing anything. The window closes
 * itself only after a completed export.
 */
#include "maintenance/frmExportMasterDB.h"

#include "base/PathDisplay.h"
#include "base/ProgramFolder.h"
#include "maintenance/ExportMasterDatabase.h"
#include "maintenance/FolderNames.h"
#include "platform/desktop/MsgBox.h"
#include "widgets/BoxText.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QVBoxLayout>

namespace {

constexpr qint32 HelpTopic = 9600;

} // namespace

frmExportMasterDB::frmExportMasterDB(QWidget* parent)
    : MaintenanceDialog(QStringLiteral("Tarvik - Export Master Database"), HelpTopic, parent) {
    Label5 = new QLabel(QStringLiteral("Export Master Database"));
    lblExportLocation = new QLabel(QStringLiteral("Enter the Location to export the Master Database to:"));
    txtExportLocation = new QLineEdit;
    cmdBrowse = new QPushButton(QStringLiteral("Browse"));
    lblExportNewFolderName = new QLabel(QStringLiteral("Name of Folder to be created to contain exported files:"));
    txtExportNewFolderName = new QLineEdit;
    cmdDefaultExpFolderName = new QPushButton(QStringLiteral("Default Name"));
    cmdExport = new QPushButton(QStringLiteral("Export Now!"));
    // Makes Enter start the export.
    cmdExport->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headingRow(Label5));
    layout->addWidget(lblExportLocation);
    layout->addLayout(browseRow(txtExportLocation, cmdBrowse));
    layout->addWidget(lblExportNewFolderName);
    layout->addLayout(browseRow(txtExportNewFolderName, cmdDefaultExpFolderName));
    layout->addLayout(splitRow({cmdHelp}, {cmdExport, cmdCancel}));
    // Called once the layout holds all the widgets, since the fitting has to take the finished
    // window into account.
    FitToScreenAboveButtons(*this);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmExportMasterDB::cmdBrowse_Click);
    connect(cmdDefaultExpFolderName, &QPushButton::clicked, this, &frmExportMasterDB::cmdDefaultExpFolderName_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmExportMasterDB::cmdExport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExportMasterDB::cmdCancel_Click);

    // The program folder is only a starting value, which the user can type over or replace through
    // Browse.
    SetBoxText(*txtExportLocation, DisplayPath(programFolder()));
    // Calls the button's handler directly, so the first suggestion and a later click on Default
    // Name get the folder name in the same way.
    cmdDefaultExpFolderName_Click();
}

void frmExportMasterDB::cmdBrowse_Click() {
    chooseFolderInto(*txtExportLocation);
}

void frmExportMasterDB::cmdDefaultExpFolderName_Click() {
    SetBoxText(*txtExportNewFolderName, SuggestedMasterExportFolderName());
}

void frmExportMasterDB::cmdExport_Click() {
    QString location = txtExportLocation->text();
    QString folderName = txtExportNewFolderName->text();
    // Any result but ExportDone leaves the window open with the entries as they are, so the user
    // can change them and try again.
    if (ExportMasterDatabase(location, folderName) != ExportDone)
        return;
    MsgBox(QStringLiteral("Export completed!\r\nFiles Exported to:") + location + folderName, mb::Information);
    close();
}

void frmExportMasterDB::cmdCancel_Click() {
    close();
}
