#include "support/ScriptedDesktop.h"

#include <QApplication>
#include <gmock/gmock.h>

// Every test executable runs with a QApplication, so windows, timers and clipboards work offscreen.
// A scripted desktop stands under every test: a box or dialog that a test did not script fails that
// test instead of waiting for a click nobody will give, and a program end is recorded, not carried out.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The browser windows need one shared graphics context, set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ScriptedDesktop unexpectedCallsFail;
    return RUN_ALL_TESTS();
}
