#pragma once

#include "maintenance/MaintenanceDialog.h"
#include "storage/modMasterDBDataAccess.h"
#include "widgets/OptionGroup.h"

#include <QComboBox>
#include <QGroupBox>

// Moves one account's database file into another folder and points the account at it; stays open so
// several accounts can be moved in one visit.
class frmMoveUserDB : public MaintenanceDialog {
    Q_OBJECT

public:
    explicit frmMoveUserDB(QWidget* parent = nullptr);

    QLabel* Label5;
    QLabel* Label2;
    QLabel* Label1;
    QComboBox* cmbUsername;
    QLabel* lblCurrentUserDBLocation;
    QLineEdit* txtCurrentUserDBLocation;
    QLabel* Label4;
    QLineEdit* txtCurrentUserDBFilename;
    QLabel* lblNewLocation;
    QLineEdit* txtNewUserDBLocation;
    QPushButton* cmdBrowse;
    QLabel* Label3;
    QGroupBox* FrmRelativeOrAbsolutePath;
    std::array<QRadioButton*, 2> OptRelativeOrAbsolutePath;
    QPushButton* cmdMove;
    QPushButton* cmdCancel;

    void cmbUsername_Click();
    void cmdBrowse_Click();
    void cmdMove_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSelectedUserLocation();
    // The selected account's folder as stored; the box shows it in the desktop's form.
    QString selectedStoredLocation() const;
    // Why the account's file cannot be moved to newLocation, as the message to show; "" when it can.
    QString moveProblem(const UsernameLocationEntry* entry, const QString& newLocation) const;
    static QString sourceOf(const UsernameLocationEntry& entry);
    static QString destinationOf(const UsernameLocationEntry& entry, const QString& newLocation);
    // Copies the file, points the account at the copy, then deletes the old file; false (the user told, and
    // everything as it was) when the copy or the account's update failed.
    bool moveFile(const UsernameLocationEntry& entry, const QString& newLocation);

    QList<UsernameLocationEntry> m_accounts;
};
