#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

// Which main windows open at login and the password window's starting size. It saves nothing: it works on
// the open preferences window's two exchange fields, which that window's OK saves.
class frmSetStartUpWindows : public QDialog {
    Q_OBJECT

public:
    explicit frmSetStartUpWindows(QWidget* parent = nullptr);

    QGroupBox* frameSelectStartWins;
    std::array<QRadioButton*, 3> optStartupWindows; // index = WINDOWS_AT_STARTUP
    QGroupBox* framePasswordWinStartSize;
    std::array<QRadioButton*, 5> optPassWinStartupSize; // index = screen-size layout id
    QLabel* Label1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    // Runs when the window is created.
    void Form_Load();
    void ShowCurrentSettings();
    bool StoreSelectedSettings();
};
