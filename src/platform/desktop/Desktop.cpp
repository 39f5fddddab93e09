/*
 * Chooses the desktop backend in use: the installed one, or else a QtDesktop created on the first
 * desktop() call.
 */
#include "platform/desktop/Desktop.h"

#include "platform/desktop/QtDesktop.h"

#include <utility>

namespace {
DesktopBackend* installed = nullptr;
} // namespace

DesktopBackend& desktop() {
    static QtDesktop real;
    return installed ? *installed : real;
}

DesktopBackend* setDesktopBackend(DesktopBackend* backend) {
    return std::exchange(installed, backend);
}
