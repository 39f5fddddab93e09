#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The user's defaults for auto login: which browser window is used and how far a login goes, for every
// service that keeps its own settings at 0. OK saves them at once.
class frmAutoLoginDefaultLoginButtonOpts : public QDialog {
    Q_OBJECT

public:
    explicit frmAutoLoginDefaultLoginButtonOpts(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QGroupBox* fraBrowser;
    QGroupBox* fraFill;
    std::array<QRadioButton*, 5> optAFBrowser{};
    std::array<QRadioButton*, 4> optAFFillOption{};
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QLabel* Image3;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    void Form_Load();
};
