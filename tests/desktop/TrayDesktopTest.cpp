/*
 * Ends the program through its tray menu, once from the login window and once with alice logged
 * in, and expects a clean exit status and a fully written database. Both rounds share one data
 * directory, and each finishes with a second start that must still accept alice's login.
 */
#include "desktop/ProgramOnDesktopFixture.h"

#include <QFileInfo>
#include <QTest>

namespace {

using TrayDesktopTest = ProgramOnDesktopTest;

TEST_F(TrayDesktopTest, CloseTVKFromTheTrayMenuEndsTheProgramWithItsDataWritten) {
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "not logged in");
        {
            RunningProgram program(dataHome.path());
            ASSERT_FALSE(program.waitForWindow(LoginTitle).isEmpty());
            if (loggedIn) {
                ASSERT_TRUE(logInToProgram(program));
            }
            // The closing question has the same title as the password screen, so only a window
            // missing from this list can be the question.
            const QStringList shownBefore = program.windowsTitled(PasswordScreenTitle);

            ASSERT_TRUE(program.openTrayMenu());
            // Close TVK is the menu's last entry.
            RunningProgram::press({QStringLiteral("Up"), QStringLiteral("Return")});
            if (loggedIn) {
                // "Are you sure you want to completely close Tarvik?", answered with its default, OK.
                QString question;
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        for (const QString& window : program.windowsTitled(PasswordScreenTitle)) {
                            if (!shownBefore.contains(window))
                                question = window;
                        }
                        return !question.isEmpty();
                    },
                    30000));
                ASSERT_TRUE(RunningProgram::activate(question));
                RunningProgram::press({QStringLiteral("Return")});
            }

            ASSERT_TRUE(program.waitForEnd());
            EXPECT_EQ(program.exitStatus(), 0);
            // SQLite removes the -wal file when the last connection closes properly, so one left
            // behind means the database was not closed.
            EXPECT_FALSE(QFileInfo::exists(databaseFile(Alice) + QStringLiteral("-wal")))
                << "the account's database is left with its log unwritten";
        }

        RunningProgram again(dataHome.path());
        EXPECT_TRUE(logInToProgram(again)) << "alice cannot log in at the next start";
    }
}

} // namespace
