#include "platform/desktop/Desktop.h"

#include "platform/desktop/QtDesktop.h"

namespace {
DesktopBackend* installed = nullptr;
} // namespace

DesktopBackend& desktop() {
    static QtDesktop real;
    return installed ? *installed : real;
}

void setDesktopBackend(DesktopBackend* backend) {
    installed = backend;
}
