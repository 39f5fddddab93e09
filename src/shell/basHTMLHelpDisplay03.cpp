/*
 * Shows numbered help pages from the program's resources in one reused window. The help folder,
 * the command and the page are checked before the window is touched, so a refused request leaves
 * an open one as it was.
 */
#include "shell/basHTMLHelpDisplay03.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"

#include <QDir>

bool gHelpFileChecked = false;
QPointer<HelpWindow> gHelpWindowHandle;

// The help pages are compiled into the shell library, whose resources must be registered by hand.
static bool registerHelpPages() {
    // Q_INIT_RESOURCE must not be used inside a namespace, which keeps this function out of the
    // unnamed one.
    Q_INIT_RESOURCE(tarvikhelp);
    return true;
}

namespace {

const QString HelpLocation = QStringLiteral(":/help/");

} // namespace

void ShowHelpTopic(QWidget*, qint32 command, qint32 topic, qint16 noContentsWindow) {
    static const bool registered = registerHelpPages();
    Q_UNUSED(registered);
    if (!gHelpFileChecked) {
        if (!QDir(HelpLocation).exists()) {
            MsgBox(QStringLiteral("Help File not found at required location:\r\n") + HelpLocation, mb::Exclamation);
            return;
        }
        gHelpFileChecked = true;
    }
    if (command != HH_HELP_CONTEXT || !QFile::exists(HelpPagePath(topic))) {
        MsgBox(QStringLiteral("Unable to open the help file for this topic."), mb::Exclamation);
        return;
    }
    // The QPointer turns null when the window is destroyed, and the next request creates another.
    if (!gHelpWindowHandle)
        gHelpWindowHandle = new HelpWindow;
    gHelpWindowHandle->ShowTopic(topic, noContentsWindow != 1);
    gHelpWindowHandle->show();
    desktop().setForegroundWindow(gHelpWindowHandle);
}

void CloseAllHelpWindows(QWidget*) {
    if (gHelpWindowHandle)
        gHelpWindowHandle->close();
}
