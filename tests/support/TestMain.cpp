#include "support/ScriptedDesktop.h"

#include <QApplication>
#include <QTemporaryFile>
#include <gmock/gmock.h>

namespace {

// The offscreen desktop's screens: the first, where windows open, as small as the platform's own; the second
// large enough for any window at twice the desktop's text size, where the looks tests see whole windows; the
// last two a common laptop's 1366x768 pixels at the screen scales such laptops are set to, one and a half
// and twice (their text at 144 and 192 dots per inch, as the desktop sets them), where every window must
// still fit.
constexpr char OffscreenScreens[] = R"({"screens": [
    {"name": "Screen 1", "x": 0, "y": 0, "width": 800, "height": 800},
    {"name": "Screen 2", "x": 800, "y": 0, "width": 2560, "height": 1600},
    {"name": "Screen 3", "x": 3360, "y": 0, "width": 1366, "height": 768, "logicalDpi": 144},
    {"name": "Screen 4", "x": 4726, "y": 0, "width": 1366, "height": 768, "logicalDpi": 192}
]})";

} // namespace

// Every test executable runs with a QApplication, so windows, timers and clipboards work offscreen.
// A scripted desktop stands under every test: a box or dialog that a test did not script fails that
// test instead of waiting for a click nobody will give, and a program end is recorded, not carried out.
int main(int argc, char** argv) {
    QTemporaryFile screens;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        if (screens.open() && screens.write(OffscreenScreens) > 0 && screens.flush())
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
        else
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Tests run as root on the build machines, where the page processes' sandbox cannot start.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The browser windows need one shared graphics context, set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ScriptedDesktop unexpectedCallsFail;
    return RUN_ALL_TESTS();
}
