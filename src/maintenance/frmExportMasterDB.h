#pragma once

#include "maintenance/MaintenanceDialog.h"

// Exports the master database with every account's database that can be reached into a new folder that
// can later be chosen as a master database by itself.
class frmExportMasterDB : public MaintenanceDialog {
    Q_OBJECT

public:
    explicit frmExportMasterDB(QWidget* parent = nullptr);

    QLabel* Label5;
    QLabel* lblExportLocation;
    QLineEdit* txtExportLocation;
    QPushButton* cmdBrowse;
    QLabel* lblExportNewFolderName;
    QLineEdit* txtExportNewFolderName;
    QPushButton* cmdDefaultExpFolderName;
    QPushButton* cmdExport;
    QPushButton* cmdCancel;

    void cmdBrowse_Click();
    void cmdDefaultExpFolderName_Click();
    void cmdExport_Click();
    void cmdCancel_Click();
};
