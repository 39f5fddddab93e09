#pragma once

#include "desktop/RunningProgram.h"
#include "shell/ShellFixture.h"

#include <QTemporaryDir>

// The program run on the desktop as a user runs it: its folder holds an account, alice, who logged in last, with
// the tray icon on and no help page at the start.
class ProgramOnDesktopTest : public ShellTest {
protected:
    static const QString Alice;
    static const QString AlicePassword;
    // The windows' titles.
    static const QString LoginTitle;
    static const QString PasswordScreenTitle;
    static const QString FormFillerTitle;

    void SetUp() override;

    // Logs alice in through the login window, as she does: the window clicked, her password typed and Enter; true
    // once both main windows show.
    bool logInToProgram(RunningProgram& program);

    // The folder the program is started with as its XDG_DATA_HOME.
    QTemporaryDir dataHome;
};
