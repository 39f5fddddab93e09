#pragma once

#include "platform/desktop/Desktop.h"

#include <QList>
#include <QLockFile>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QMessageBox;
class QSystemTrayIcon;

// The real desktop, on Qt widgets.
class QtDesktop : public DesktopBackend {
public:
    int messageBox(const QString& prompt, int style, const QString& title) override;
    void endMessageBoxes() override;
    QString openFileName(const QString& title) override;
    QString browseForFolder(const QString& title) override;
    [[noreturn]] void endProgram() override;
    bool programEnded() const override { return false; }

    bool addTrayIcon(const QString& tip, std::function<void(int mouseMessage)> onMessage) override;
    void removeTrayIcon() override;
    bool trayIconPresent() const override;
    void afterTrayActivation(std::function<void()> work) override;

    void popUpMenu(QMenu& menu) override;

    void setClipboardText(const QString& text) override;
    QString clipboardText() const override;

    bool openUrl(const QString& url) override;
    QString webBrowserProgram() override;

    bool anotherInstanceRunning() override;

    void setWindowTopMost(QWidget* window, bool onTop) override;
    void setVisibleInTaskBar(QWidget* window, bool visible) override;
    void setForegroundWindow(QWidget* window) override;
    QWidget* foregroundWindow() const override;

    QString tempDirectory() const override;

private:
    void postAfterTrayActivation();

    // Owned by the application object, so it never outlives it.
    QPointer<QSystemTrayIcon> m_tray;
    // How many of the icon's clicks are being handled (a menu of one may run a dialog that takes another), and the
    // work that waits for them to return.
    int m_trayActivations = 0;
    std::vector<std::function<void()>> m_afterTrayActivation;
    std::unique_ptr<QLockFile> m_instanceLock;
    // The boxes in their loops, the innermost last.
    QList<QPointer<QMessageBox>> m_runningBoxes;
};
