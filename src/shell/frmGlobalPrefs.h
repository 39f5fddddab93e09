#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The preferences of every account of the installation: the tray icon and the two help screens. Shown by
// the login window before anybody logs in; it also starts the import of version-1 databases.
class frmGlobalPrefs : public QDialog {
    Q_OBJECT

public:
    explicit frmGlobalPrefs(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Image1;
    QCheckBox* chkSystrayIconEnabled;
    QCheckBox* chkHelpScreenAtStartup;
    QCheckBox* chkHelpScreenOnEmptyAccount;
    QLabel* Label2;
    QPushButton* cmdImportV1DB;
    QPushButton* cmdHelp;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdImportV1DB_Click();

private:
    // Runs when the window is created.
    void Form_Load();
    void LayoutGlobalPrefsScreen();
    // 0 saved, 6 failed (reported).
    qint32 SaveGlobalPrefsScreen();
};
