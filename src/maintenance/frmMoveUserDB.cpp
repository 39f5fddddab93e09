/*
 * Moves an account's database file in an order that keeps the old file until the account points at
 * the copy: copy, update the account, delete. A click on Move makes the quick checks, asks for
 * confirmation, lets moveProblem look for reasons against the move, asks again before overwriting
 * a file, and then calls moveFile. The location boxes, the checks and the move all work from one
 * account list, which is read at construction and again after a successful move, because its
 * entries then hold outdated folders.
 */
#include "maintenance/frmMoveUserDB.h"

#include "base/FileIdentity.h"
#include "base/PathDisplay.h"
#include "base/ProgramFolder.h"
#include "base/VbText.h"
#include "maintenance/FileTransfer.h"
#include "maintenance/OpenMasterDB.h"
#include "maintenance/PathText.h"
#include "maintenance/UnfinishedWork.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "storage/basErrorReporting.h"
#include "storage/basFileHandling.h"
#include "storage/modMasterDBDataAccess.h"
#include "widgets/AccountNameBox.h"
#include "widgets/BoxText.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QEvent>
#include <QFileInfo>
#include <QJsonObject>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr qint32 HelpTopic = 9400;
// The position of the relative choice in OptRelativeOrAbsolutePath. It must match the order of the
// captions given to optionGroup: 0 is the relative path, 1 the complete one.
constexpr qint32 RelativeToMaster = 0;

} // namespace

frmMoveUserDB::frmMoveUserDB(QWidget* parent)
    : MaintenanceDialog(QStringLiteral("Tarvik - Move User Database Location"), HelpTopic, parent) {
    Label5 = new QLabel(QStringLiteral("Move User Database Location"));
    Label2 = explanation(QStringLiteral("This screen allows you to move the location of a particular User Database. "
                                        "Select the User whose Database you would like to be moved, and then select "
                                        "a new location to move the Database to."));
    Label1 = new QLabel(QStringLiteral("Select the User whose Database is to be moved..."));
    cmbUsername = NewAccountNameBox();
    lblCurrentUserDBLocation = new QLabel(QStringLiteral("Selected User's Database Current Location..."));
    txtCurrentUserDBLocation = readOnlyBox();
    Label4 = new QLabel(QStringLiteral("Selected User's Database Filename"));
    txtCurrentUserDBFilename = readOnlyBox();
    lblNewLocation =
        new QLabel(QStringLiteral("Desired New 'User Database' Location (Where you want the file to be)..."));
    txtNewUserDBLocation = new QLineEdit;
    cmdBrowse = new QPushButton(QStringLiteral("Browse"));
    Label3 = new QLabel(QStringLiteral("Save Path to file as:"));
    FrmRelativeOrAbsolutePath = new QGroupBox;
    OptRelativeOrAbsolutePath =
        optionGroup<2>(FrmRelativeOrAbsolutePath, {"Relative to Master DB.", "Complete Path to File."});
    OptRelativeOrAbsolutePath[RelativeToMaster]->setChecked(true);
    cmdMove = new QPushButton(QStringLiteral("Move"));
    cmdMove->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Done"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headingRow(Label5));
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(cmbUsername);
    layout->addWidget(lblCurrentUserDBLocation);
    layout->addWidget(txtCurrentUserDBLocation);
    layout->addWidget(Label4);
    layout->addWidget(txtCurrentUserDBFilename);
    layout->addWidget(lblNewLocation);
    layout->addLayout(browseRow(txtNewUserDBLocation, cmdBrowse));
    layout->addWidget(Label3);
    layout->addWidget(FrmRelativeOrAbsolutePath);
    layout->addLayout(splitRow({cmdHelp}, {cmdMove, cmdCancel}));
    FitToScreenAboveButtons(*this);

    FillAccountCombo(*cmbUsername);
    // This is a snapshot, so a change made to the accounts elsewhere is not seen here until the
    // list is read again.
    m_accounts = GetUsernameLocationList();

    connect(cmbUsername, &QComboBox::activated, this, &frmMoveUserDB::cmbUsername_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmMoveUserDB::cmdBrowse_Click);
    connect(cmdMove, &QPushButton::clicked, this, &frmMoveUserDB::cmdMove_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMoveUserDB::cmdCancel_Click);
    // The name box can be typed into, and a name typed and then left with Tab may not raise
    // activated. Watching for the loss of focus brings the location boxes up to date in that case
    // too.
    cmbUsername->installEventFilter(this);
}

// The event is passed on whether or not it was used here, so the name box still handles its own
// loss of focus.
bool frmMoveUserDB::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbUsername && event->type() == QEvent::FocusOut)
        ShowSelectedUserLocation();
    return MaintenanceDialog::eventFilter(watched, event);
}

void frmMoveUserDB::cmbUsername_Click() {
    ShowSelectedUserLocation();
}

void frmMoveUserDB::ShowSelectedUserLocation() {
    const UsernameLocationEntry* entry = FindAccountEntry(m_accounts, cmbUsername->currentText());
    if (!entry) {
        SetBoxText(*txtCurrentUserDBLocation, QStringLiteral("No Matching User Found."));
        return;
    }
    // The stored folder can be relative to the master database, so it is resolved for display. The
    // text in the box can therefore differ from Main_File_Location.
    SetBoxText(*txtCurrentUserDBLocation, DisplayPath(ResolveUserDBLocation(entry->Main_File_Location)));
    SetBoxText(*txtCurrentUserDBFilename, entry->Main_File_Name);
}

// A name that matches no account falls back to the text on show. That only serves the comparison
// in cmdMove_Click, as moveProblem later refuses the unknown name.
QString frmMoveUserDB::selectedStoredLocation() const {
    const UsernameLocationEntry* entry = FindAccountEntry(m_accounts, cmbUsername->currentText());
    return entry ? entry->Main_File_Location : txtCurrentUserDBLocation->text();
}

void frmMoveUserDB::cmdBrowse_Click() {
    chooseFolderInto(*txtNewUserDBLocation);
}

// The first problem found is returned, and the order matters: entry is used only after the null
// test, and the folder and the source file must exist before source and destination are compared.
// An existing destination file that no account uses is not a problem here, because cmdMove_Click
// asks the user about it.
QString frmMoveUserDB::moveProblem(const UsernameLocationEntry* entry, const QString& newLocation) const {
    if (!entry)
        return QStringLiteral("You have not selected a valid user. Unable to retrieve a User Database location for "
                              "this user.");
    if (newLocation.isEmpty())
        return QStringLiteral("You have not entered a new location path to move the file to.");
    if (!FolderExists(newLocation))
        return QStringLiteral("Your chosen location to move the file to does not exist or is an invalid location.");
    const QString source = toLocalPath(sourceOf(*entry));
    if (!QFileInfo(source).isFile())
        return QStringLiteral("The User Database for the selected User does not exist at the specified location.");
    // The session would go on writing to the old file once the copy stands for it.
    if (jet::Database::IsOpenHere(source))
        return QStringLiteral("This User Database is open, as its user is logged in. Log out before moving it.");
    const QString destination = destinationOf(*entry, newLocation);
    // The same folder under another spelling: a move onto itself would delete the only copy.
    if (isSameFile(source, destination))
        return QStringLiteral("The new location is the same as the old location. Move not necessary.");
    // Overwriting a file that an account points to would leave that account with another user's
    // data, so this is refused outright rather than offered as a question.
    if (FileExists(destination) && !AccountsUsingFile(destination).isEmpty())
        return QStringLiteral("The file at the desired location is a database this Master Database uses:") + CRLF +
               DisplayPath(destination) + CRLF + QStringLiteral("It cannot be replaced.");
    return QString();
}

QString frmMoveUserDB::sourceOf(const UsernameLocationEntry& entry) {
    return EnsureTrailingSeparator(entry.Main_File_Location) + entry.Main_File_Name;
}

// The file keeps its name and only the folder changes: /data/new and user.mdb give
// /data/new/user.mdb.
QString frmMoveUserDB::destinationOf(const UsernameLocationEntry& entry, const QString& newLocation) {
    return AbsoluteLocalPath(newLocation) + u'/' + entry.Main_File_Name;
}

// Relies on moveProblem having passed, as it does not itself check for an open source or a
// destination in use. Up to the call of keep a failure returns false; after it the move counts as
// done, even if the old file cannot be deleted.
bool frmMoveUserDB::moveFile(const UsernameLocationEntry& entry, const QString& newLocation) {
    const QString source = sourceOf(entry);
    const QString target = destinationOf(entry, newLocation);
    // Both are optional so that they can be made inside the try block and still live until the
    // method returns. Declared in this order, copy is destroyed before work, so the note of
    // unfinished work outlasts the copy it describes.
    std::optional<UnfinishedWork> work;
    std::optional<PlacedCopy> copy;
    try {
        // The work is noted with both paths before copying starts. Replacing has to be determined
        // before place runs, since afterwards a file is at the target either way.
        work.emplace(UnfinishedWork::UserDBMove, QJsonObject{{JournalKey::Account, entry.USERNAME},
                                                             {JournalKey::Source, toLocalPath(source)},
                                                             {JournalKey::Target, target},
                                                             {JournalKey::Replacing, FileExists(target)}});
        copy.emplace(PlacedCopy::place(source, target, true));
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error while moving file."), 9997, e, mb::Critical);
        MsgBox(QStringLiteral("Moving file failed."), mb::Exclamation);
        return false;
    }
    const QString newFolder = AbsoluteLocalPath(newLocation);
    // The full folder stands unless the relative option replaces it below. The choice affects only
    // the text stored for the account, not where the file goes.
    QString stored = newFolder;
    if (chosenOption(OptRelativeOrAbsolutePath) == RelativeToMaster) {
        // Without a relative path between the folders the folder itself is stored.
        if (const QString relative = RelativeToOpenMaster(newFolder); !relative.isEmpty())
            stored = relative;
    }
    // Any result but vbTrue counts as failure. The copy is undone before the message appears,
    // because the message says that this has already happened.
    if (SetUserDBLocation(entry.USERNAME, stored, entry.Main_File_Name) != vbTrue) {
        copy->undo();
        MsgBox(QStringLiteral("Error updating the Master Database. The move has been undone: the User Database is "
                              "still at its old location."),
               mb::Critical);
        return false;
    }
    // The account now points at the copy, so the copy must be kept before anything below can
    // return or throw.
    copy->keep();
    // Asked after the account's update, so that this account no longer counts as a user of the old
    // file. Asked earlier, the list would include the account itself and the old file would be
    // kept every time.
    if (const QStringList others = AccountsUsingFile(source); !others.isEmpty()) {
        MsgBox(QStringLiteral("The old file has been kept, as other accounts use it too:") + CRLF + DisplayPath(source),
               mb::Information);
        return true;
    }
    // A failed delete leaves only a spare file behind, so it gives a warning and the move still
    // succeeds.
    try {
        DeleteDatabaseFile(source);
    } catch (const RuntimeError& e) {
        ShowApplicationWarningWithError(QStringLiteral("The User Database was moved, but its old file could not be "
                                                       "deleted:") +
                                            CRLF + DisplayPath(source),
                                        e, 9997, mb::Exclamation);
    }
    return true;
}

// Nothing on disk or in the accounts changes before moveFile is called, so each return above that
// call simply abandons the move, with the entered values still in the boxes.
void frmMoveUserDB::cmdMove_Click() {
    try {
        const QString name = cmbUsername->currentText();
        const QString newLocation = txtNewUserDBLocation->text();
        if (name.isEmpty()) {
            MsgBox(QStringLiteral("You have not selected a User."), mb::Exclamation);
            return;
        }
        // This compares text alone, with a separator ensured on both sides so that /data/a and
        // /data/a/ count as equal. Other spellings of the same folder are caught by isSameFile in
        // moveProblem.
        if (EnsureTrailingSeparator(newLocation) == EnsureTrailingSeparator(selectedStoredLocation())) {
            MsgBox(QStringLiteral("The new location is the same as the old location. Move not necessary."),
                   mb::Exclamation);
            return;
        }
        if (MsgBox(QStringLiteral("About to move Database for User:") + name +
                       QStringLiteral(", to the following location:") + CRLF + DisplayPath(newLocation) + CRLF + CRLF +
                       QStringLiteral("Are you sure?"),
                   mb::YesNo + mb::Question) != mb::Yes)
            return;
        // The entry is null for an unknown name. moveProblem turns that into a message, so the
        // entry can be dereferenced once that check has passed.
        const UsernameLocationEntry* entry = FindAccountEntry(m_accounts, name);
        if (const QString problem = moveProblem(entry, newLocation); !problem.isEmpty()) {
            MsgBox(problem, mb::Exclamation);
            return;
        }
        // Only a file that no account uses gets this far, as moveProblem refuses the others. No is
        // the default button, since going on replaces that file.
        if (FileExists(destinationOf(*entry, newLocation)) &&
            MsgBox(QStringLiteral("Warning. A file already exists with the same filename at the desired location.") +
                       CRLF +
                       QStringLiteral("Continuing with the move will overwrite this file with the file you are "
                                      "moving.") +
                       CRLF + QStringLiteral("Are you sure you want to continue with this database move?"),
                   mb::YesNo + mb::Question + mb::DefaultButton2) != mb::Yes)
            return;
        if (!moveFile(*entry, newLocation))
            return;
        MsgBox(QStringLiteral("User Database Move Completed sucessfully."), mb::Information);
        // The entry found above must not be used after this assignment, which replaces the list it
        // came from.
        m_accounts = GetUsernameLocationList();
        // The account's boxes are emptied for the next move, while the new location stays, so that
        // several accounts can be moved to the same folder in turn.
        cmbUsername->setEditText(QString());
        txtCurrentUserDBFilename->clear();
        txtCurrentUserDBLocation->clear();
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error whilst attempting to Move User Database."), 9997, e, mb::Critical);
    }
}

void frmMoveUserDB::cmdCancel_Click() {
    close();
}
