#pragma once

// Puts database maintenance in place of the shell's stand-ins: the version-1 conversion and the backups
// window the login window opens.
void RegisterMaintenanceForms();
