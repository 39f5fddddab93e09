#pragma once

// Registers the auto-login windows (the recording wizard, the per-service settings and the defaults), the
// password screen's auto-login button and the text the step loader takes from the password screen.
void RegisterAutoLoginForms();
