/*
 * Calls the registration of each of the five form groups in turn, so that a start needs one call
 * only.
 */
#include "app/ProgramWindows.h"

#include "autologin/AutoLoginForms.h"
#include "formfill/FormFillerForms.h"
#include "maintenance/MaintenanceForms.h"
#include "records/RecordsForms.h"
#include "shell/DefaultForms.h"

void RegisterProgramWindows() {
    RegisterDefaultForms();
    RegisterRecordsForms();
    RegisterFormFillerForms();
    RegisterAutoLoginForms();
    RegisterMaintenanceForms();
}
