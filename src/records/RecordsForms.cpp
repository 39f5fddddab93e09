#include "records/RecordsForms.h"

#include "records/frmISPDetails.h"
#include "shell/MainWindows.h"

void RegisterRecordsForms() {
    RegisterMainFormFactory(MainWindowId::PasswordScreen, [] { return new frmISPDetails; });
}
