/*
 * Locks the running program through its tray menu and checks where the unlock window appears and
 * that it leaves the keyboard with another program.
 */
#include "desktop/ProgramOnDesktopFixture.h"

#include <QProcess>
#include <QTest>

namespace {

using LockDesktopTest = ProgramOnDesktopTest;

TEST_F(LockDesktopTest, LockUserOutFromTheTrayShowsWhereToUnlock) {
    RunningProgram program(dataHome.path());
    ASSERT_TRUE(logInToProgram(program));

    ASSERT_TRUE(program.openTrayMenu());
    // The entry is picked by its place in the menu, not by its text.
    RunningProgram::press({QStringLiteral("Down"), QStringLiteral("Return")});

    // The unlock window, its whole frame on the screen.
    const QString unlock = program.waitForWindow(QStringLiteral("Tarvik- Confirm Password!"));
    ASSERT_FALSE(unlock.isEmpty()) << "the lock shows no password box";
    const QRect frame = WindowFrame(unlock);
    // The rectangle is the whole screen, so the session must run at 1366x768.
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(frame))
        << "frame at " << frame.x() << "," << frame.y() << " size " << frame.width() << "x" << frame.height();
}

// A lock while the user works in another program shows where to unlock without taking the keyboard from it: keys
// typed there go on going there.
TEST_F(LockDesktopTest, ALockWhileAnotherProgramHasTheKeyboardLeavesItThere) {
    RunningProgram program(dataHome.path());
    ASSERT_TRUE(logInToProgram(program));
    QProcess other;
    // xev serves as the other program; its window is titled "Event Tester".
    other.start(QStringLiteral("xev"), {});
    const auto otherWindow = [] {
        // xdotool prints one id per line, and the first is enough.
        return Xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Event Tester$")})
            .section(QLatin1Char('\n'), 0, 0);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !otherWindow().isEmpty(); }, 30000)) << "the other program shows";
    ASSERT_TRUE(RunningProgram::activate(otherWindow()));

    ASSERT_TRUE(program.openTrayMenu());
    RunningProgram::press({QStringLiteral("Down"), QStringLiteral("Return")});

    ASSERT_FALSE(program.waitForWindow(QStringLiteral("Tarvik- Confirm Password!")).isEmpty())
        << "the lock shows no password box";
    // This waits for something that must not happen: the check passes when two seconds go by with
    // xev's window still active, which also catches a late grab of the keyboard.
    EXPECT_FALSE(QTest::qWaitFor([&] { return ActiveWindow() != otherWindow(); }, 2000))
        << "the lock took the keyboard";
    other.kill();
    other.waitForFinished();
}

} // namespace
