#include "desktop/ProgramOnDesktopFixture.h"

#include "base/ProgramFolder.h"
#include "desktop/DesktopFixture.h"
#include "storage/modMasterDBDataAccess.h"

const QString ProgramOnDesktopTest::Alice = QStringLiteral("alice");
const QString ProgramOnDesktopTest::AlicePassword = QStringLiteral("Wonder-1");
const QString ProgramOnDesktopTest::LoginTitle = QStringLiteral("Tarvik - Login v2.0");
const QString ProgramOnDesktopTest::PasswordScreenTitle = QStringLiteral("Tarvik");
const QString ProgramOnDesktopTest::FormFillerTitle = QStringLiteral("Tarvik - Form Filler");

void ProgramOnDesktopTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(RequireRealDesktop());
    // The folder the program finds under its XDG_DATA_HOME.
    setProgramFolder(dataHome.path() + QStringLiteral("/Tarvik"));
    ASSERT_TRUE(ensureProgramFolder());
    ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(createAccount(Alice, AlicePassword));
    ASSERT_NO_FATAL_FAILURE(storeGlobalPrefs([](GlobalPrefsRecord& prefs) {
        prefs.Systray_Icon_Enabled = true;
        prefs.Last_User_Logged_In = Alice;
    }));
    // The program holds its master database alone.
    gRsUsers.reset();
    gMasterDB.reset();
}

bool ProgramOnDesktopTest::logInToProgram(RunningProgram& program) {
    const QString login = program.waitForWindow(LoginTitle);
    if (login.isEmpty() || !RunningProgram::activate(login))
        return false;
    // The login window puts the focus into the password box of the user who logged in last.
    RunningProgram::type(AlicePassword);
    RunningProgram::press({QStringLiteral("Return")});
    return !program.waitForWindow(FormFillerTitle).isEmpty() && !program.waitForWindow(PasswordScreenTitle).isEmpty();
}
