#pragma once

#include "shell/MainWindows.h"

#include <QWidget>

// The least main window until the real one is built: it keeps its loaded flag, asks for the password when
// restored while the session is locked, and offers the preferences, the lock and the log-out. It saves nothing.
class StandInMainWindow : public QWidget, public MainForm {
    Q_OBJECT

public:
    StandInMainWindow(const QString& title, bool& loadedFlag);

    QWidget& window() override { return *this; }
    void Form_Unload() override;

    void mnuLock_Click();
    void mnuLogOut_Click();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool& m_loadedFlag;
};

// The stand-in of the form filler ("Tarvik - Form Filler").
MainForm* NewStandInFormFiller();
