#pragma once

class frmLogin;

// The start of the program once its folder stands and its windows are registered: what a killed run left is
// settled, the login window loads (it opens the master database) and, with that one open, the logs left beside
// the accounts' databases are written into them. Another copy already running settles nothing. False when the
// program cannot run.
bool StartProgram(frmLogin& login);
