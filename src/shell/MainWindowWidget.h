#pragma once

#include "shell/MainWindows.h"

#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QMenu;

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
    // The window menu's entries: Help, Preferences, -, Insert, Edit, Remove, -, Lock User Out, Log Out.
    using MainMenuEntries = std::array<QAction*, 9>;
    // Makes the window menu (shown by its object name) into entries; choosing entry n calls chosen(n).
    QMenu* createMainMenu(const QString& title, const QString& objectName, MainMenuEntries& entries,
                          const std::function<void(int)>& chosen);

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_visibleInTaskBar = true;
};
