#pragma once

#include "maintenance/MaintenanceDialog.h"
#include "storage/modMasterDBDataAccess.h"

#include <QCheckBox>
#include <QComboBox>

// Copies one account's database file into a folder the user chooses, or into a new folder made there.
class frmExportUserDB : public MaintenanceDialog {
    Q_OBJECT

public:
    explicit frmExportUserDB(QWidget* parent = nullptr);

    QLabel* Label5;
    QLabel* Label2;
    QLabel* Label1;
    QComboBox* cmbUsername;
    QCheckBox* chkAutoSelectFilename;
    QLabel* lblExportedFilename;
    QLineEdit* txtExportedFilename;
    QLabel* Label4;
    QLineEdit* txtExportLocation;
    QPushButton* cmdBrowse;
    QCheckBox* chkCreateExportFolder;
    QLabel* lblExportNewFolderName;
    QLineEdit* txtExportFolderFileName;
    QPushButton* cmdDefaultExpFolderName;
    QPushButton* cmdExport;
    QPushButton* cmdCancel;

    void cmbUsername_Change();
    void chkCreateExportFolder_Click();
    void cmdBrowse_Click();
    void cmdDefaultExpFolderName_Click();
    void txtExportFolderFileName_KeyDown();
    void cmdExport_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowUserExportFilename();
    // The checks before anything is written; false after telling the user why the export cannot be made.
    bool checkEntries(const QString& name, QString& destination);
    // Copies the account's file into destination; true when it was copied.
    bool exportFile(const QString& name, const QString& destination);

    QList<UsernameLocationEntry> m_accounts;
};
