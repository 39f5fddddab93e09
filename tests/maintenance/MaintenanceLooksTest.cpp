// The maintenance windows at the desktop's font size and at one and a half and twice that size: every
// caption whole, no control over another, no blank button, every value shown from its start, the window on its
// screen; and on a laptop's screen at one and a half and twice its scale: the window and every button in
// reach. A screenshot of each is kept.

#include "MaintenanceFixture.h"

#include "base/DayCount.h"
#include "base/ProgramFolder.h"
#include "storage/modMasterDBDataAccess.h"

#include "maintenance/frmExportMasterDB.h"
#include "maintenance/frmExportUserDB.h"
#include "maintenance/frmImportDB.h"
#include "maintenance/frmManageBackups.h"
#include "maintenance/frmMasterDBChoice.h"
#include "maintenance/frmMoveUserDB.h"
#include "support/WindowLooks.h"

#include <QDateTime>
#include <QTabWidget>

namespace {

using MaintenanceLooks = MaintenanceTest;

TEST_F(MaintenanceLooks, EveryWindowShowsItsCaptionsWhole) {
    // A complete backup made before, so the backups window shows its date and folder.
    gGlobalPrefs.Last_Full_Backup_Date = toDayCount(QDateTime(QDate(2026, 12, 24), QTime(23, 59, 58)));
    gGlobalPrefs.Complete_Backup_File_Location =
        programFolder() + QStringLiteral("\\DBV2Backup\\TVKBackup241226-235958");
    ExpectWindowsLookRight({
        {"frmExportMasterDB", [] { return std::make_unique<frmExportMasterDB>(); }},
        {"frmExportUserDB", [] { return std::make_unique<frmExportUserDB>(); }},
        {"frmImportDB", [] { return std::make_unique<frmImportDB>(); }},
        {"frmMoveUserDB", [] { return std::make_unique<frmMoveUserDB>(); }},
        {"frmImportMasterDB", [] { return std::make_unique<frmImportMasterDB>(); }},
        {"frmMoveMasterDB", [] { return std::make_unique<frmMoveMasterDB>(); }},
        {"frmManageBackups", [] { return std::make_unique<frmManageBackups>(); },
         [](QWidget& window) { return static_cast<frmManageBackups&>(window).SSTabMain; }},
    });
}

} // namespace
