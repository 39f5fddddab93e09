/*
 * Redirects the program folder, resetting it to empty before m_dir is destroyed.
 */
#include "support/TempProgramFolder.h"

#include "base/ProgramFolder.h"

TempProgramFolder::TempProgramFolder() {
    setProgramFolder(m_dir.path());
}

TempProgramFolder::~TempProgramFolder() {
    setProgramFolder(QString());
}
