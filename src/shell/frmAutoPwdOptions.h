#pragma once

#include "widgets/DigitBox.h"
#include "widgets/SpinButton.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// How the password generator builds this user's passwords: the length and the character classes. Its OK
// writes the keys into gCurrentUser and saves them at once.
class frmAutoPwdOptions : public QDialog {
    Q_OBJECT

public:
    explicit frmAutoPwdOptions(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QLabel* Label2;
    DigitBox* mtxAutoPwdNumChars;
    SpinButton* cmdIncreasePwdCharCount;
    SpinButton* cmdDecreasePwdCharCount;
    QGroupBox* Frame2;
    QCheckBox* chkNumericChars;
    QCheckBox* chkUpperCaseAlpha;
    QCheckBox* chkLowerCaseAlpha;
    QPushButton* btnTest;
    QLabel* Label1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* cmdHelp;

    void btnTest_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void cmdHelp_Click();
    void cmdIncreasePwdCharCount_MouseDown(qint16 Button);
    void cmdDecreasePwdCharCount_MouseDown(qint16 Button);

private:
    // Runs when the window is created.
    void Form_Load();
    // False, after telling the user, when the box asks for more characters than a service can store.
    bool lengthFitsServicePassword() const;
};

// The longest generated password a service record's password column can hold once enciphered.
qint16 MaxAutoPasswordLength();
