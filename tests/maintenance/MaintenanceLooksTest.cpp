// The maintenance windows at the desktop's font size and at one and a half and twice that size: every
// caption whole, no control over another, no blank button; a screenshot of each is kept.

#include "MaintenanceFixture.h"

#include "maintenance/frmExportMasterDB.h"
#include "maintenance/frmExportUserDB.h"
#include "maintenance/frmImportDB.h"
#include "maintenance/frmManageBackups.h"
#include "maintenance/frmMasterDBChoice.h"
#include "maintenance/frmMoveUserDB.h"
#include "support/WindowLooks.h"

#include <QTabWidget>

namespace {

using MaintenanceLooks = MaintenanceTest;

TEST_F(MaintenanceLooks, EveryWindowShowsItsCaptionsWhole) {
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
