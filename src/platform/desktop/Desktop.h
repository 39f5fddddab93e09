#pragma once

#include <QString>
#include <functional>

class QMenu;
class QWidget;

// Everything the program asks of the desktop goes through one replaceable backend, so tests can
// script the user's answers and observe what was shown.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    // A modal message box; returns one of the mb:: answers.
    virtual int messageBox(const QString& prompt, int style, const QString& title) = 0;
    // Ends every message box still waiting for its answer, as if the user had closed it: each returns the answer
    // of a box closed without a button, once control is back in its loop.
    virtual void endMessageBoxes() = 0;

    // The open-file dialog; the chosen file's path, or "" when the user cancels.
    virtual QString openFileName(const QString& title) = 0;

    // The folder chooser; the chosen folder's path, or "" when the user cancels.
    virtual QString browseForFolder(const QString& title) = 0;

    // Ends the program at once, with a failure status: no window gets its unload handling and nothing is
    // saved; the single-instance lock is released. The real desktop never returns from it; a scripted one
    // records the request and returns, so the caller must return straight after the call.
    virtual void endProgram() = 0;

    // True once endProgram was called (only ever seen by callers of a scripted desktop), so that
    // callers further up stop as the real program would have.
    virtual bool programEnded() const = 0;

    // Mouse messages the tray icon reports.
    static constexpr int TrayLeftButtonUp = 0x202;
    static constexpr int TrayLeftDoubleClick = 0x203;
    static constexpr int TrayRightButtonUp = 0x205;

    // Adds the program's one tray icon; onMessage receives its mouse messages. False when the desktop
    // has no tray or the icon is already there (the existing icon and its callback then stay).
    virtual bool addTrayIcon(const QString& tip, std::function<void(int mouseMessage)> onMessage) = 0;
    // Removes the tray icon; nothing happens when there is none. Called while the icon's click is handled, it is
    // gone from then on, but deleted only once that click has returned.
    virtual void removeTrayIcon() = 0;
    virtual bool trayIconPresent() const = 0;
    // Runs work once the tray icon's click being handled now, with every menu it popped up, has returned, from the
    // loop that delivered the click; at once when no click is being handled.
    virtual void afterTrayActivation(std::function<void()> work) = 0;

    // Shows the menu at the mouse cursor and returns when it closes, after the chosen entry's action ran.
    virtual void popUpMenu(QMenu& menu) = 0;

    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() const = 0;

    // Opens one address in the default web browser, passed as a single argument; false when the desktop
    // could not hand it over. Callers decide which addresses may be opened.
    virtual bool openUrl(const QString& url) = 0;
    // The program the desktop opens web addresses with; "" when it has none.
    virtual QString webBrowserProgram() = 0;

    // True when another running copy of the program holds the program folder; the first call takes the
    // folder for this process, for the rest of its life.
    virtual bool anotherInstanceRunning() = 0;

    // Window state; position, size and visibility stay as they are. A null window is ignored.
    virtual void setWindowTopMost(QWidget* window, bool onTop) = 0;
    virtual void setVisibleInTaskBar(QWidget* window, bool visible) = 0;
    virtual void setForegroundWindow(QWidget* window) = 0;
    // The active window of the program, or null.
    virtual QWidget* foregroundWindow() const = 0;

    // The temporary folder, with a trailing "/".
    virtual QString tempDirectory() const = 0;
};

// The backend in use: the real desktop unless a test installed another.
DesktopBackend& desktop();

// Installs a backend (nullptr restores the real desktop) and returns the one installed before.
// The caller keeps ownership.
DesktopBackend* setDesktopBackend(DesktopBackend* backend);
