// The preference windows and the other dialogs of a session at the desktop's font size and at one and a
// half and twice that size: every caption whole, no control over another, no blank button; and every window
// of the shell on a laptop's screen at one and a half and twice its scale: the window and every button in
// reach. A screenshot of each is kept.

#include "PrefsSession.h"

#include "shell/HelpWindow.h"
#include "shell/frmAbout.h"
#include "shell/frmAutoPwdOptions.h"
#include "shell/frmGlobalPrefs.h"
#include "shell/frmLogin.h"
#include "shell/frmNewUser.h"
#include "shell/frmPMPref.h"
#include "shell/frmPwdChange.h"
#include "shell/frmPwdCheck.h"
#include "shell/frmSetStartUpWindows.h"
#include "support/WindowLooks.h"

#include <QTabWidget>

namespace {

using ShellLooks = PrefsSession;

TEST_F(ShellLooks, EveryDialogShowsItsCaptionsWhole) {
    ExpectWindowsLookRight({
        {"frmGlobalPrefs", [] { return std::make_unique<frmGlobalPrefs>(); }},
        {"frmSetStartUpWindows", [] { return std::make_unique<frmSetStartUpWindows>(); }},
        {"frmAutoPwdOptions", [] { return std::make_unique<frmAutoPwdOptions>(); }},
        {"frmPwdCheck", [] { return std::make_unique<frmPwdCheck>(); }},
        {"frmPwdChange", [] { return std::make_unique<frmPwdChange>(); }},
        {"frmAbout", [] { return std::make_unique<frmAbout>(); }},
        {"frmNewUser", [] { return std::make_unique<frmNewUser>(); }},
        {"frmPMPref", [] { return std::make_unique<frmPMPref>(); },
         [](QWidget& window) { return static_cast<frmPMPref&>(window).SSTab1; }},
    });
}

// The login window is one for the whole program; the help window is opened on its first topic.
TEST_F(ShellLooks, TheLoginAndHelpWindowsFitALaptopScreen) {
    ExpectFitsLaptopScreens(LoginWindow(), QStringLiteral("frmLogin"));
    HelpWindow help;
    help.lstContents->setCurrentRow(0);
    ExpectFitsLaptopScreens(help, QStringLiteral("HelpWindow"));
}

} // namespace
