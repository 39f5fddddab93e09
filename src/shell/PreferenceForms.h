#pragma once

// Registers the preference windows: sub-windows 2 (user preferences), 3 (generator options), 5 (start-up
// windows) and 7 (password change), and the installation-wide preferences shown by the login window.
void RegisterPreferenceForms();
