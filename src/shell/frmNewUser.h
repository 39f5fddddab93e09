/*
 * Holds the entry boxes for a name, a password and its confirmation as public members, with a
 * handler each for the create, cancel and help buttons.
 */
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The account creation window, shown modally by the login window.
class frmNewUser : public QDialog {
    Q_OBJECT

public:
    explicit frmNewUser(QWidget* parent = nullptr);

    QLabel* Label6;
    QLabel* Label4;
    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* txtUsername;
    QLabel* Label2;
    QLineEdit* txtPassword;
    QLabel* Label3;
    QLabel* Label5;
    QLineEdit* txtConfirmPassword;
    QPushButton* cmdCreate;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QLabel* ImageFormImage;

    void cmdCreate_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    // Sees an event before the watched object does; returning true stops it there.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
