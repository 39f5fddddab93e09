#pragma once

#include "maintenance/MaintenanceDialog.h"

#include <QGroupBox>
#include <QTabWidget>

// The backups window of the login window: the one-button complete backup, the import of version-1
// databases, and the dialogs that export, import and move database files and choose the master database.
class frmManageBackups : public MaintenanceDialog {
    Q_OBJECT

public:
    explicit frmManageBackups(QWidget* parent = nullptr);

    QTabWidget* SSTabMain;
    QLabel* Label5;

    QGroupBox* fraOneButtonBackup;
    QLineEdit* txtNewBackupLocation;
    QPushButton* cmdBrowse;
    QLineEdit* txtBackupFolderName;
    QPushButton* cmdSuggestBackupFolderName;
    QLineEdit* txtLastBackupDate;
    QLineEdit* txtLastBackupLocation;
    QPushButton* cmdOneButtonBackupOpts;

    QGroupBox* fraImportV1;
    QLineEdit* txtV1DBToImportLocation;
    QPushButton* cmdBrowseV1DB;
    QPushButton* cmdImportV1;

    QGroupBox* fraMasterDBOptions;
    QPushButton* cmdImportAllDBs;
    QPushButton* cmdMoveMasterDBLocation;
    QPushButton* cmdExportAllDBs;

    QGroupBox* fraUserDBOptions;
    QPushButton* cmdMoveFileLocation;
    QPushButton* cmdExportUserDB;
    QPushButton* cmdImportUserDB;

    QPushButton* cmdDone;

    void cmdBrowse_Click();
    void cmdSuggestBackupFolderName_Click();
    void cmdOneButtonBackupOpts_Click();
    void cmdBrowseV1DB_Click();
    void cmdImportV1_Click();
    void cmdImportAllDBs_Click();
    void cmdMoveMasterDBLocation_Click();
    void cmdExportAllDBs_Click();
    void cmdMoveFileLocation_Click();
    void cmdExportUserDB_Click();
    void cmdImportUserDB_Click();
    void cmdDone_Click();

protected:
    qint32 helpTopic() const override;

private:
    QWidget* quickOptionsTab();
    QWidget* advancedOptionsTab();
    void ShowBackupDetails();
    // After a master database was chosen and the user asked to close the program.
    void closeProgram();
};
