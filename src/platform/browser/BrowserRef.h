#pragma once

#include "platform/browser/BrowserWindow.h"

#include <QPointer>

// A caller's reference to a browser window. It never dangles: once the window has closed it holds no
// window, and requests through it are answered with PageReadStatus::WindowClosed.
class BrowserRef {
public:
    BrowserRef() = default;
    explicit BrowserRef(BrowserWindow* window) : m_window(window) {}

    // The window, or null when there is none or it has closed.
    BrowserWindow* window() const { return m_window && !m_window->isClosed() ? m_window.data() : nullptr; }
    bool isOpen() const { return window() != nullptr; }

    void readPage(BrowserWindow::SnapshotCallback done) const;
    void applyActions(const QList<PageAction>& actions, const QUrl& site, BrowserWindow::ActionsCallback done) const;

private:
    QPointer<BrowserWindow> m_window;
};
