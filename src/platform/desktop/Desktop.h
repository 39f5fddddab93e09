#pragma once

#include <QString>

// Everything the program asks of the desktop goes through one replaceable backend, so tests can
// script the user's answers and observe what was shown.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    // A modal message box; returns one of the mb:: answers.
    virtual int messageBox(const QString& prompt, int style, const QString& title) = 0;
};

// The backend in use: the real desktop unless a test installed another.
DesktopBackend& desktop();

// Installs a backend (nullptr restores the real desktop). The caller keeps ownership.
void setDesktopBackend(DesktopBackend* backend);
