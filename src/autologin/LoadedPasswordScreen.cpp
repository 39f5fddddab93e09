/*
 * Looks up the main window registered as the password screen and casts it to its class.
 */
#include "autologin/LoadedPasswordScreen.h"

#include "records/frmISPDetails.h"
#include "shell/MainWindows.h"

frmISPDetails* LoadedPasswordScreen() {
    return dynamic_cast<frmISPDetails*>(MainWindowIfLoaded(MainWindowId::PasswordScreen));
}
