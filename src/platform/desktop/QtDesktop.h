#pragma once

#include "platform/desktop/Desktop.h"

// The real desktop, on Qt widgets.
class QtDesktop : public DesktopBackend {
public:
    int messageBox(const QString& prompt, int style, const QString& title) override;
};
