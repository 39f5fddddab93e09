#pragma once

class frmISPDetails;

// The password screen when it is loaded, else null.
frmISPDetails* LoadedPasswordScreen();
