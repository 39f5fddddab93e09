/*
 * Hands factories to the sub-window and login-dialog openers, so registering builds no window;
 * each is created when its factory runs.
 */
#include "shell/PreferenceForms.h"

#include "shell/LoginDialogs.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmAutoPwdOptions.h"
#include "shell/frmGlobalPrefs.h"
#include "shell/frmLogin.h"
#include "shell/frmPMPref.h"
#include "shell/frmPwdChange.h"
#include "shell/frmSetStartUpWindows.h"

void RegisterPreferenceForms() {
    RegisterSubFormFactory(2, [] { return new frmPMPref; });
    RegisterSubFormFactory(3, [] { return new frmAutoPwdOptions; });
    RegisterSubFormFactory(5, [] { return new frmSetStartUpWindows; });
    RegisterSubFormFactory(7, [] { return new frmPwdChange; });
    // LoginWindow() is called inside the factory, so the login window is fetched on opening, not
    // here.
    RegisterLoginDialogFactory(LoginDialogId::GlobalPrefs, [] { return new frmGlobalPrefs(&LoginWindow()); });
}
