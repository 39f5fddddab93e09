/*
 * Registers an existing user database file as a new account row in the open master database; the
 * file itself is neither copied nor moved. Import takes the path and username from the two text
 * boxes, passes them through importProblem, asks for confirmation, splits the path into folder and
 * file name, and inserts the row. A refused entry, a declined question or a failed insert leaves
 * the dialog open with the entries kept, so they can be corrected and tried again. A successful
 * insert closes it.
 */
#include "maintenance/frmImportDB.h"

#include "base/DayCount.h"
#include "base/PathDisplay.h"
#include "base/ProgramFolder.h"
#include "maintenance/OpenMasterDB.h"
#include "maintenance/PathText.h"
#include "platform/desktop/MsgBox.h"
#include "storage/AccountName.h"
#include "storage/basFileHandling.h"
#include "storage/modMasterDBDataAccess.h"
#include "widgets/BoxText.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScreenFit.h"

#include <QFileInfo>
#include <QVBoxLayout>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr qint32 HelpTopic = 9200;
// Position of the first caption handed to optionGroup. It has to follow the order of those
// captions, because cmdImport_Click compares the chosen index with it.
constexpr qint32 RelativeToMaster = 0;

// An empty account name stands for the master database's own file, so it is spelled out instead of
// leaving a gap in the list: an empty name and "ann" give "(the Master Database itself), ann".
QString accountsText(const QStringList& accounts) {
    QStringList names;
    for (const QString& account : accounts)
        names.append(account.isEmpty() ? QStringLiteral("(the Master Database itself)") : account);
    return names.join(QStringLiteral(", "));
}

} // namespace

frmImportDB::frmImportDB(QWidget* parent)
    : MaintenanceDialog(QStringLiteral("Tarvik - Import Database"), HelpTopic, parent) {
    Label5 = new QLabel(QStringLiteral("Import User Database"));
    lblFormFunctionStatement =
        explanation(QStringLiteral("From here you can import a User Database into the currently active Master "
                                   "Database. You must give the User Database a username and provide the path to "
                                   "the file."));
    lblStatement = new QLabel(QStringLiteral("Enter the full path to the User Database file you wish to import:"));
    txtImportLocation = new QLineEdit;
    cmdBrowse = new QPushButton(QStringLiteral("Browse"));
    lblUsernameRequestStatement =
        new QLabel(QStringLiteral("Enter the Username you want associated with the Imported User Database:"));
    txtUsername = new QLineEdit;
    Label1 = new QLabel(QStringLiteral("Path to file as:"));
    FrmRelativeOrAbsolute = new QGroupBox;
    optRelativeOrAbsolute = optionGroup<2>(FrmRelativeOrAbsolute, {"Relative to Master DB.", "Complete Path to File"});
    // One option is checked from the start, so chosenOption has an answer even when the user never
    // touches the group.
    optRelativeOrAbsolute[RelativeToMaster]->setChecked(true);
    cmdImport = new QPushButton(QStringLiteral("Import Now!"));
    cmdImport->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headingRow(Label5));
    layout->addWidget(lblFormFunctionStatement);
    layout->addWidget(lblStatement);
    layout->addLayout(browseRow(txtImportLocation, cmdBrowse));
    layout->addWidget(lblUsernameRequestStatement);
    layout->addWidget(txtUsername);
    layout->addWidget(Label1);
    layout->addWidget(FrmRelativeOrAbsolute);
    layout->addLayout(splitRow({cmdHelp}, {cmdImport, cmdCancel}));
    FitToScreenAboveButtons(*this);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmImportDB::cmdBrowse_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmImportDB::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportDB::cmdCancel_Click);
}

// The import runs the same way with either value. Passing false leaves the current title as it is.
void frmImportDB::setImportUsedDBInsteadofMasterDB(bool importUserDB) {
    m_importUserDB = importUserDB;
    if (importUserDB)
        setWindowTitle(QStringLiteral("Tarvik - Import User Database"));
}

void frmImportDB::cmdBrowse_Click() {
    CommonDialog1.ShowOpen();
    // Without a chosen file name, the text already in the box stays.
    if (!CommonDialog1.FileName.isEmpty())
        SetBoxText(*txtImportLocation, DisplayPath(CommonDialog1.FileName));
}

// The first problem found is the one returned, so with both boxes empty the user hears about the
// path alone. The plain text checks come first; those that consult the file or the master database
// follow once there is a path and an acceptable name.
QString frmImportDB::importProblem(const QString& path, const QString& name) const {
    if (path.isEmpty())
        return QStringLiteral("You have not enetered the location of a file to be imported. Please type one or "
                              "select \"Browse\" to choose one.");
    if (name.isEmpty())
        return QStringLiteral("You have not enetered a valid username for the file which is to be imported!");
    if (const QString problem = AccountNameProblem(name); !problem.isEmpty())
        return problem;
    // isFile is false for a folder as well as for a missing path, so both get this message.
    if (!QFileInfo(toLocalPath(path)).isFile())
        return QStringLiteral("The path and file name you have provided is not valid. Please check the path entered.");
    if (UserExists(name))
        return QStringLiteral("This username already exists in the current Master Database. Please choose another "
                              "Username.");
    // Keeps two accounts from sharing one file. It comes before the format check, so a database
    // already in use is reported with its owners.
    if (const QStringList users = AccountsUsingFile(path); !users.isEmpty())
        return QStringLiteral("This file is already in use as the database of:") + CRLF + accountsText(users) + CRLF +
               QStringLiteral("Please select another file.");
    if (!IsJetDatabaseFile(path, QString()))
        return QStringLiteral("The file you have selected is not a valid Tarvik Database. Please select another file.");
    return QString();
}

void frmImportDB::cmdImport_Click() {
    const QString path = txtImportLocation->text();
    const QString name = txtUsername->text();
    // The name is stored exactly as it was checked, without trimming or other changes.
    if (const QString problem = importProblem(path, name); !problem.isEmpty()) {
        MsgBox(problem, mb::Exclamation);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to import,") + CRLF + CRLF + path + CRLF + CRLF +
                   QStringLiteral("into the Master Database?"),
               mb::YesNo + mb::Question) != mb::Yes) {
        MsgBox(QStringLiteral("Import aborted!"), mb::Information);
        return;
    }
    // The path is made absolute before it is split, so a bare file name also yields a folder. A
    // file ann.mdb in the folder old becomes the name ann.mdb and the folder old.
    const SplitPath parts = SplitAtLastSeparator(AbsoluteLocalPath(path));
    UserAccountRecord account;
    account.USERNAME = name;
    account.Main_File_Name = parts.fileName;
    // The absolute folder is the starting value; the relative option below replaces it only when a
    // relative path was found.
    account.Main_File_Location = EnsureTrailingSeparator(parts.folder);
    if (chosenOption(optRelativeOrAbsolute) == RelativeToMaster) {
        // Without a relative path between the folders the file's own folder is kept as it is.
        if (const QString relative = RelativeToOpenMaster(parts.folder); !relative.isEmpty())
            account.Main_File_Location = relative;
    }
    account.Date_Created_or_Imported = toDayCount(QDateTime::currentDateTime());
    account.Imported = true;
    // On failure the dialog stays open and no success message follows.
    if (!InsertUserRow(account)) {
        MsgBox(QStringLiteral("Error Importing User Database into Master Database!"), mb::Exclamation);
        return;
    }
    MsgBox(QStringLiteral("User Database imported into Master Database successfully!"), mb::Information);
    close();
}

void frmImportDB::cmdCancel_Click() {
    close();
}
