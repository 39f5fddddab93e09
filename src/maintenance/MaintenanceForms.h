#pragma once

// Puts database maintenance in place of the shell's stand-ins: the version-1 conversion, the backups
// window the login window opens and the journal that account creation keeps.
void RegisterMaintenanceForms();
