#pragma once

#include <QString>

// Everything the program asks of the desktop goes through one replaceable backend, so tests can
// script the user's answers and observe what was shown.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    // A modal message box; returns one of the mb:: answers.
    virtual int messageBox(const QString& prompt, int style, const QString& title) = 0;

    // The open-file dialog; the chosen file's path, or "" when the user cancels.
    virtual QString openFileName(const QString& title) = 0;

    // The folder chooser; the chosen folder's path, or "" when the user cancels.
    virtual QString browseForFolder(const QString& title) = 0;

    // Ends the program at once: no window gets its unload handling and nothing is saved. The real
    // desktop never returns from it; a scripted one records the request and returns, so the caller
    // must return straight after the call.
    virtual void endProgram() = 0;

    // True once endProgram was called (only ever seen by callers of a scripted desktop), so that
    // callers further up stop as the real program would have.
    virtual bool programEnded() const = 0;
};

// The backend in use: the real desktop unless a test installed another.
DesktopBackend& desktop();

// Installs a backend (nullptr restores the real desktop) and returns the one installed before.
// The caller keeps ownership.
DesktopBackend* setDesktopBackend(DesktopBackend* backend);
