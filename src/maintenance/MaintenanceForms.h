#pragma once

// Puts database maintenance in place of the shell's stand-ins: the version-1 conversion, the backups
// window the login window opens and the journals that account creation and removal keep.
void RegisterMaintenanceForms();
