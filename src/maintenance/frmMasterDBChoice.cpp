/*
 * Gives two ways of changing the master database one shared window layout and carries out each of
 * them. The base constructor builds the widgets from a set of texts and connects the buttons to
 * click methods that the derived classes supply. The change dialog checks the entered file and
 * records it for the next start, leaving the database in use alone. The move dialog hands the
 * entered folder to MoveMasterDatabase and closes itself once that reports success.
 */
#include "maintenance/frmMasterDBChoice.h"

#include "base/FileIdentity.h"
#include "base/PathDisplay.h"
#include "base/ProgramFolder.h"
#include "maintenance/MoveMasterDatabase.h"
#include "maintenance/OpenMasterDB.h"
#include "maintenance/PathText.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"
#include "widgets/BoxText.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QVBoxLayout>

namespace {

const QString CRLF = QStringLiteral("\r\n");

} // namespace

// The texts are copied into QStrings here, so the temporary Texts that a derived constructor
// passes need not outlive this call.
frmMasterDBChoice::frmMasterDBChoice(const Texts& texts, QWidget* parent)
    : MaintenanceDialog(QString::fromUtf8(texts.title), texts.helpTopic, parent) {
    Label5 = new QLabel(QString::fromUtf8(texts.heading));
    lblFormFunctionStatement = explanation(QString::fromUtf8(texts.function));
    lblCurrentMasterDB = new QLabel(QStringLiteral("Current Master Database Location:"));
    txtCurrentMasterDB = readOnlyBox(DisplayPath(OpenMasterDBPath()));
    lblStatement = new QLabel(QString::fromUtf8(texts.statement));
    txtImportLocation = new QLineEdit;
    cmdBrowse = new QPushButton(QStringLiteral("Browse"));
    cmdImport = new QPushButton(QString::fromUtf8(texts.action));
    cmdImport->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headingRow(Label5));
    layout->addWidget(lblFormFunctionStatement);
    layout->addWidget(lblCurrentMasterDB);
    layout->addWidget(txtCurrentMasterDB);
    layout->addWidget(lblStatement);
    layout->addLayout(browseRow(txtImportLocation, cmdBrowse));
    layout->addLayout(splitRow({cmdHelp}, {cmdImport, cmdCancel}));
    FitToScreenAboveButtons(*this);

    // The click methods are virtual and run only at click time, when the derived object is
    // complete, so these connections serve both dialogs.
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmMasterDBChoice::cmdCancel_Click);
}

void frmMasterDBChoice::cmdCancel_Click() {
    close();
}

frmImportMasterDB::frmImportMasterDB(QWidget* parent)
    : frmMasterDBChoice({"Tarvik - Change Master Database", "Change Master Database",
                         "From here you can set Tarvik to use a different Master Database. Enter the location and "
                         "filename of the Master Database file that you wish use.",
                         "Please state the file you wish to set as Master Database:", "Set File as Master DB", 9500},
                        parent) {}

// An empty FileName leaves the text already in the location box as it was.
void frmImportMasterDB::cmdBrowse_Click() {
    CommonDialog1.ShowOpen();
    if (!CommonDialog1.FileName.isEmpty())
        SetBoxText(*txtImportLocation, DisplayPath(CommonDialog1.FileName));
}

// Each failed check shows its own message and returns false, so the record at the end is reached
// only with a path that exists and either passed the test or is the file in use. A RuntimeError
// thrown on the way is shown and also gives false.
bool frmImportMasterDB::SetFileAsMasterDatabase() {
    try {
        const QString path = txtImportLocation->text();
        if (path.isEmpty()) {
            MsgBox(QStringLiteral("You have not entered a File location."), mb::Exclamation);
            return false;
        }
        if (!FileExists(path)) {
            MsgBox(QStringLiteral("No file at the entered location exists."), mb::Exclamation);
            return false;
        }
        // The file in use is held open by this run, so only another file can be tested by opening it.
        if (!isSameFile(toLocalPath(path), OpenMasterDBPath()) &&
            TestMasterDatabase(path, QString::fromLatin1(MasterDBPassword)) != 0) {
            MsgBox(QStringLiteral("The chosen file is not a valid Master Database."), mb::Exclamation);
            return false;
        }
        // The path is made absolute first, so that the next start does not depend on the folder
        // the program is then run from. Zero means success here, as it does for
        // TestMasterDatabase.
        if (RecordMasterDBForNextStart(AbsoluteLocalPath(path)) != 0) {
            MsgBox(QStringLiteral("Unable to set new Master Database location due to error."), mb::Exclamation);
            return false;
        }
        return true;
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error while setting new Master Database"), 9997, e, mb::Critical);
        return false;
    }
}

// A failed check leaves the dialog open, so that the user can correct the location.
void frmImportMasterDB::cmdImport_Click() {
    if (!SetFileAsMasterDatabase())
        return;
    // The answer is only stored for programCloseRequested; this dialog closes nothing but itself.
    // No is the default button, so a hasty Enter keeps the program running.
    m_closeProgram =
        MsgBox(QStringLiteral("The file at,") + CRLF + CRLF + txtImportLocation->text() + CRLF + CRLF +
                   QStringLiteral("has been set as the new Master Database.") + CRLF + CRLF +
                   QStringLiteral("For changes to take effect you need to exit the application and restart.") + CRLF +
                   QStringLiteral("Do you want to close Tarvik now?"),
               mb::YesNo + mb::Question + mb::DefaultButton2) == mb::Yes;
    close();
}

// The inherited txtImportLocation holds a folder in this dialog, not a file as in the change
// dialog.
frmMoveMasterDB::frmMoveMasterDB(QWidget* parent)
    : frmMasterDBChoice({"Tarvik - Move Master Database", "Move Master Database",
                         "From here you can move the Master Database to a new location on your system. Moving the "
                         "Master Database manually through the file system may not update all the relative file "
                         "path information. Therefore always use this page to move the Master DB.",
                         "Please state the folder you wish to move the Master Database to:", "Move Master Database",
                         9700},
                        parent) {}

void frmMoveMasterDB::cmdBrowse_Click() {
    chooseFolderInto(*txtImportLocation);
}

// The text is passed on unchecked. A result other than MasterMoved keeps the dialog open with the
// entered folder still in the box.
void frmMoveMasterDB::cmdImport_Click() {
    if (MoveMasterDatabase(txtImportLocation->text()) == MasterMoved)
        close();
}
