/*
 * Hands factories and callbacks to the registries of the shell, the password screen and the step
 * loader. No window is made here: each is built when its factory runs.
 */
#include "autologin/AutoLoginForms.h"

#include "autologin/LoadedPasswordScreen.h"
#include "autologin/LoginPlayback.h"
#include "autologin/frmAutoLoginDefaultLoginButtonOpts.h"
#include "autologin/frmAutoLoginPrefs.h"
#include "autologin/frmWizard.h"
#include "records/frmISPDetails.h"
#include "shell/basOpenSubForm.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/AutoLoginStepStore.h"

#include <QLineEdit>

void RegisterAutoLoginForms() {
    // LoginPlayback opens the wizard by this same number 13, so the two must stay equal.
    RegisterSubFormFactory(13, [] { return new frmWizard; });
    RegisterSubFormFactory(14, [] { return new frmAutoLoginPrefs; });
    RegisterSubFormFactory(15, [] { return new frmAutoLoginDefaultLoginButtonOpts; });
    RegisterAutoLoginLauncher([](frmISPDetails& screen) { LoginPlayback::of(screen).cmdAutoFillLogon_Click(); });
    SetShownFieldTextSource([](int fieldIndex) {
        // The text on a loaded password screen is taken first; without the screen the field is
        // decrypted from the current record.
        const frmISPDetails* screen = LoadedPasswordScreen();
        return screen ? screen->txtfields[fieldIndex]->text()
                      : GetServiceFieldDecrypted(gCurrentServiceRecord, qint16(fieldIndex), ENC_BLOWFISH);
    });
}
