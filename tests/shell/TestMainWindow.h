#pragma once

#include "shell/MainWindows.h"

#include <QWidget>

// The least main window the shell's tests log in to: it keeps its loaded flag, asks for the password when
// restored while the session is locked, and on its close keeps the session while the tray or the other main
// window remains. It saves nothing.
class TestMainWindow : public QWidget, public MainForm {

public:
    TestMainWindow(const QString& title, bool& loadedFlag);

    QWidget& window() override { return *this; }
    void Form_Unload() override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool& m_loadedFlag;
};
