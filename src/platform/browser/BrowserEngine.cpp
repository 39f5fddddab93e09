/*
 * Tells whether the browser engine can start, from the user the process runs as and the sandbox
 * switches in the environment or on the command line. Only root with the sandbox still on is
 * refused, with a message that ends in the caller's text.
 */
#include "platform/browser/BrowserEngine.h"

#include "platform/desktop/MsgBox.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <unistd.h>

namespace {

const QString NoSandbox = QStringLiteral("--no-sandbox");

// The switches the engine takes: those of its own variable when it is set, else those after --webEngineArgs on
// the program's command line.
QStringList engineSwitches() {
    // The variable takes over even when it is set but empty; switches after --webEngineArgs are
    // then ignored.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        return qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype start = arguments.indexOf(QStringLiteral("--webEngineArgs"));
    return start == -1 ? QStringList() : arguments.mid(start + 1);
}

// QTWEBENGINE_DISABLE_SANDBOX counts as soon as it is set, whatever its value, so 0 turns the
// sandbox off too.
bool sandboxTurnedOff() {
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || engineSwitches().contains(NoSandbox);
}

} // namespace

bool browserCanStart(const QString& what) {
    if (getuid() != 0 || sandboxTurnedOff())
        return true;
    MsgBox(
        QStringLiteral(
            "The browser cannot start: Tarvik is running as the administrator (root), and the browser does not run as "
            "root. Close Tarvik and start it again as your own user (scripts/run.sh started with sudo does this).\n") +
            what,
        mb::Exclamation);
    return false;
}
