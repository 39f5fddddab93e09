#pragma once

#include "platform/desktop/QtDesktop.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

// A box during a measurement means the data or the program failed: say what it was and stop.
class FailingDesktop : public QtDesktop {
public:
    int messageBox(const QString& prompt, int, const QString& title) override {
        std::fprintf(stderr, "Unexpected message box \"%s\": %s\n", qPrintable(title), qPrintable(prompt));
        std::exit(3);
    }
};

} // namespace bench
