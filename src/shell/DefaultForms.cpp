/*
 * Ties sub-form numbers to factories, so a window is made only when its factory runs; 4 and 10
 * both give the password check.
 */
#include "shell/DefaultForms.h"

#include "shell/PreferenceForms.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmAbout.h"
#include "shell/frmPwdCheck.h"

void RegisterDefaultForms() {
    RegisterSubFormFactory(4, [] { return new frmPwdCheck; });
    RegisterSubFormFactory(10, [] { return new frmPwdCheck; });
    RegisterSubFormFactory(11, [] { return new frmAbout; });
    RegisterPreferenceForms();
}
