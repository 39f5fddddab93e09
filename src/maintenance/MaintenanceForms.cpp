/*
 * Connects maintenance to the shell by registration; the backups factory builds a new window each
 * time it is called.
 */
#include "maintenance/MaintenanceForms.h"

#include "maintenance/RecoverUnfinishedWork.h"
#include "maintenance/basConvertV1toV2.h"
#include "maintenance/frmManageBackups.h"
#include "shell/LoginDialogs.h"

void RegisterMaintenanceForms() {
    RegisterConvertV1toV2();
    RecordAccountWork();
    RegisterLoginDialogFactory(LoginDialogId::ManageBackups, [] { return new frmManageBackups; });
}
