#pragma once

#include <QDialog>
#include <array>

class AutoFillComboBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The auto-login settings of the password screen's current service: whether a login is recorded, auto
// login on or off, erasing or re-recording the login, its address, and the browser and fill options. OK
// saves; erasing takes effect at once.
class frmAutoLoginPrefs : public QDialog {
    Q_OBJECT

public:
    explicit frmAutoLoginPrefs(QWidget* parent = nullptr);

    AutoFillComboBox* cmbServiceName;
    QLabel* lblALServiceStatus;
    QComboBox* cmbServiceStatus;
    QPushButton* cmdRecordLoginData;
    QPushButton* cmdClearLoginData;
    QLineEdit* txtCurrentURL;
    QLabel* lblLoginType;
    QGroupBox* fraBrowser;
    QGroupBox* fraFill;
    std::array<QRadioButton*, 5> optAFBrowser{};
    std::array<QRadioButton*, 4> optAFFillOption{};
    QPushButton* cmdSetFillDefaultOptions;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QLabel* ImageAutoLoginData;
    QLabel* ImageAutoLoginStatus;
    QLabel* Image3;

    // The login address as the last refresh loaded it.
    QString StoredLoginURL;
    // The last refresh showed auto login switched off.
    bool StoredStatusOff = false;

    void cmbServiceName_Click();
    void cmbServiceName_TextRestore();
    void cmdClearLoginData_Click();
    void cmdRecordLoginData_Click();
    void txtCurrentURL_LostFocus();
    void cmdSetFillDefaultOptions_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void RefreshAutoLoginDisplay();
    void SaveAutoLoginSettings();
    void refreshStatus();
    void refreshLoginAddress();
    void refreshDefaultCaptions();
    bool listSaysDisabled() const;
};
