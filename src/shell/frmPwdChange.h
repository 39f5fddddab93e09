#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Changes the logged-in user's password: the database password, the data key's wrapping in the header and
// the session check hash follow it; the data key, and so every record, stays as it is.
class frmPwdChange : public QDialog {
    Q_OBJECT

public:
    explicit frmPwdChange(QWidget* parent = nullptr);

    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* txtUsername;
    QLabel* Label1;
    QLineEdit* txtOldPassword;
    QLabel* Label2;
    QLineEdit* txtNewPassword;
    QLabel* Label3;
    QLabel* Label6;
    QLineEdit* txtConfirmPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    // Runs when the window is created.
    void Form_Load();
};
