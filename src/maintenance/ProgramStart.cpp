#include "maintenance/ProgramStart.h"

#include "maintenance/RecoverUnfinishedWork.h"
#include "platform/desktop/Desktop.h"
#include "shell/frmLogin.h"

bool StartProgram(frmLogin& login) {
    const bool settles = !desktop().anotherInstanceRunning();
    if (settles)
        RecoverUnfinishedWork();
    login.Form_Load();
    // The login window unloads itself when the program cannot run (another copy holds the folder).
    if (!LoginWindowIfLoaded())
        return false;
    if (settles && !desktop().programEnded())
        WriteBackAccountLogs();
    return true;
}
