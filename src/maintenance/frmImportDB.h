#pragma once

#include "maintenance/MaintenanceDialog.h"
#include "widgets/OptionGroup.h"

#include <QGroupBox>

// Adds an existing user database file to the master database as a new account, where the file lies.
class frmImportDB : public MaintenanceDialog {
    Q_OBJECT

public:
    explicit frmImportDB(QWidget* parent = nullptr);

    // Set by the backups window: the dialog imports a user database (and says so in its title).
    bool ImportUsedDBInsteadofMasterDB() const { return m_importUserDB; }
    void setImportUsedDBInsteadofMasterDB(bool importUserDB);

    QLabel* Label5;
    QLabel* lblFormFunctionStatement;
    QLabel* lblStatement;
    QLineEdit* txtImportLocation;
    QPushButton* cmdBrowse;
    QLabel* lblUsernameRequestStatement;
    QLineEdit* txtUsername;
    QLabel* Label1;
    QGroupBox* FrmRelativeOrAbsolute;
    std::array<QRadioButton*, 2> optRelativeOrAbsolute;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;
    CommonDialog CommonDialog1;

    void cmdBrowse_Click();
    void cmdImport_Click();
    void cmdCancel_Click();

private:
    // Why the entries cannot be imported, as the message to show; "" when they can.
    QString importProblem(const QString& path, const QString& name) const;

    bool m_importUserDB = false;
};
