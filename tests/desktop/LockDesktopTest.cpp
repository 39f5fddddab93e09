#include "desktop/ProgramOnDesktopFixture.h"

#include <QTest>

namespace {

using LockDesktopTest = ProgramOnDesktopTest;

TEST_F(LockDesktopTest, LockUserOutFromTheTrayShowsWhereToUnlock) {
    RunningProgram program(dataHome.path());
    ASSERT_TRUE(logInToProgram(program));

    ASSERT_TRUE(program.openTrayMenu());
    RunningProgram::press({QStringLiteral("Down"), QStringLiteral("Return")});

    // The unlock window, its whole frame on the screen.
    const QString unlock = program.waitForWindow(QStringLiteral("Tarvik- Confirm Password!"));
    ASSERT_FALSE(unlock.isEmpty()) << "the lock shows no password box";
    const QRect frame = WindowFrame(unlock);
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(frame))
        << "frame at " << frame.x() << "," << frame.y() << " size " << frame.width() << "x" << frame.height();
}

} // namespace
