/*
 * Checks, on a real desktop, that the tray menu raises the password screen over an active form
 * filler, judging by both the active window and the stacking order.
 */
#include "desktop/ProgramOnDesktopFixture.h"

#include <QTest>

namespace {

using WindowOrderDesktopTest = ProgramOnDesktopTest;

// Whether window is the active window and above every other window of windows.
bool onTopAndActive(const QString& window, const QStringList& windows) {
    if (ActiveWindow() != window)
        return false;
    const QStringList stack = WindowStack();
    for (const QString& other : windows) {
        // The stack runs from lowest to highest; a window absent from it has index -1 and so never
        // counts as above.
        if (stack.indexOf(other) > stack.indexOf(window))
            return false;
    }
    // If neither window were in the stack, -1 against -1 would pass the loop.
    return stack.contains(window);
}

TEST_F(WindowOrderDesktopTest, ShowPasswordScreenFromTheTrayBringsItOverTheFormFiller) {
    RunningProgram program(dataHome.path());
    ASSERT_TRUE(logInToProgram(program));
    const QString passwordScreen = program.waitForWindow(PasswordScreenTitle);
    const QString formFiller = program.waitForWindow(FormFillerTitle);
    ASSERT_TRUE(RunningProgram::activate(formFiller));
    // The form filler must really be on top first, or the last check could pass without the menu
    // doing anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return onTopAndActive(formFiller, {passwordScreen}); }, 30000));

    ASSERT_TRUE(program.openTrayMenu());
    // Lock User Out, then Show Password Screen.
    RunningProgram::press({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});

    EXPECT_TRUE(QTest::qWaitFor([&] { return onTopAndActive(passwordScreen, {formFiller}); }, 10000))
        << "active " << ActiveWindow().toStdString() << ", stack " << WindowStack().join(u' ').toStdString()
        << ", password screen " << passwordScreen.toStdString();
}

} // namespace
