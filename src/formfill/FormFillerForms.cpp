/*
 * Hands the shell one factory per window number, so that no window is built at registration;
 * sub-forms 8 and 9 share one class.
 */
#include "formfill/FormFillerForms.h"

#include "formfill/frmAutoFiller.h"
#include "formfill/frmAutoFillerInsert.h"
#include "formfill/frmSelectBrowserToAutoFill.h"
#include "shell/MainWindows.h"
#include "shell/basOpenSubForm.h"

void RegisterFormFillerForms() {
    RegisterMainFormFactory(MainWindowId::FormFiller, [] { return new frmAutoFiller; });
    RegisterSubFormFactory(8, [] { return new frmAutoFillerInsert; });
    RegisterSubFormFactory(9, [] { return new frmAutoFillerInsert; });
    RegisterSubFormFactory(16, [] { return new frmSelectBrowserToAutoFill; });
}
