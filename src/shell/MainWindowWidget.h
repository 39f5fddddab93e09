#pragma once

#include "shell/MainWindows.h"

#include <QWidget>

// The widget a main window is. It follows the main-window rules when its state changes, and its close box
// runs the window's close request; the shell unloads and destroys the window, the close never deletes it.
class MainWindowWidget : public QWidget, public MainForm {
    Q_OBJECT

public:
    QWidget& window() override { return *this; }
    void setVisibleInTaskBar(bool visible) override;
    bool VisibleInTaskBar() const { return m_visibleInTaskBar; }

    // The close request: true when the window was unloaded. sessionEnding: the desktop session ends, and
    // nobody is asked anything.
    virtual bool Form_QueryUnload(bool sessionEnding) = 0;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_visibleInTaskBar = true;
};
