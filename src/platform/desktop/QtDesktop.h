#pragma once

#include "platform/desktop/Desktop.h"

// The real desktop, on Qt widgets.
class QtDesktop : public DesktopBackend {
public:
    int messageBox(const QString& prompt, int style, const QString& title) override;
    QString openFileName(const QString& title) override;
    QString browseForFolder(const QString& title) override;
    [[noreturn]] void endProgram() override;
    bool programEnded() const override { return false; }
};
