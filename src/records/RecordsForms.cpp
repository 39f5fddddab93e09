/*
 * Hands the shell factories that make a new window on each call; sub-form numbers 0 and 1 both
 * give a frmInsertISP.
 */
#include "records/RecordsForms.h"

#include "records/frmISPDetails.h"
#include "records/frmInsertISP.h"
#include "records/frmPrintPasswords.h"
#include "shell/MainWindows.h"
#include "shell/basOpenSubForm.h"

void RegisterRecordsForms() {
    RegisterMainFormFactory(MainWindowId::PasswordScreen, [] { return new frmISPDetails; });
    RegisterSubFormFactory(0, [] { return new frmInsertISP; });
    RegisterSubFormFactory(1, [] { return new frmInsertISP; });
    RegisterPrintDialog();
}
