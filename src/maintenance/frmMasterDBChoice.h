#pragma once

#include "maintenance/MaintenanceDialog.h"

// The two dialogs that give the program another master database: the change dialog records another
// existing master database file for the next start; the move dialog moves the master database in use
// into another folder at once, its accounts still finding their files.
class frmMasterDBChoice : public MaintenanceDialog {
    Q_OBJECT

public:
    QLabel* Label5;
    QLabel* lblFormFunctionStatement;
    QLabel* lblCurrentMasterDB;
    QLineEdit* txtCurrentMasterDB;
    QLabel* lblStatement;
    QLineEdit* txtImportLocation;
    QPushButton* cmdBrowse;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;

    virtual void cmdBrowse_Click() = 0;
    virtual void cmdImport_Click() = 0;
    void cmdCancel_Click();

protected:
    struct Texts {
        const char* title;
        const char* heading;
        const char* function;
        const char* statement;
        const char* action;
        qint32 helpTopic;
    };
    frmMasterDBChoice(const Texts& texts, QWidget* parent);
};

// Records another master database file in the data file; it is used from the next start.
class frmImportMasterDB : public frmMasterDBChoice {
    Q_OBJECT

public:
    explicit frmImportMasterDB(QWidget* parent = nullptr);

    void cmdBrowse_Click() override;
    void cmdImport_Click() override;

    // True once the user chose to close the program after the change.
    bool programCloseRequested() const { return m_closeProgram; }

    CommonDialog CommonDialog1;

private:
    bool SetFileAsMasterDatabase();
    bool m_closeProgram = false;
};

// Moves the master database in use into the folder the user names, rewriting its accounts' relative
// locations so they still find their files, and goes on with the moved file.
class frmMoveMasterDB : public frmMasterDBChoice {
    Q_OBJECT

public:
    explicit frmMoveMasterDB(QWidget* parent = nullptr);

    void cmdBrowse_Click() override;
    void cmdImport_Click() override;
};
