/*
 * These tests start automatic login, and the recording wizard, as root with the sandbox switch
 * removed from the environment, and check that the user gets one explanation and no browser
 * window. Each queues its expected message box first, clicks the button, then looks for leftovers:
 * windows, a waiting playback, requests at the server. The switch is shared by the whole process,
 * so the fixture puts it back after each test.
 */
#include "BrowserFixture.h"

#include "autologin/LoginPlayback.h"
#include "autologin/frmWizard.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"

#include <QPushButton>
#include <unistd.h>

namespace {

using namespace browsertesting;

const QString CannotStart = QStringLiteral("the browser does not run as root");

// The program as root with the browser's sandbox on, as started without the tests' switch.
class BrowserCannotStart : public BankLoginTest {
protected:
    void SetUp() override {
        BankLoginTest::SetUp();
        if (getuid() != 0)
            GTEST_SKIP() << "only root meets the browser's refusal";
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    }
    void TearDown() override {
        // This also runs after a skipped test, where the switch was never removed.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandboxSwitch);
        BankLoginTest::TearDown();
    }

    const QByteArray sandboxSwitch = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
};

TEST_F(BrowserCannotStart, AutoLoginSaysWhyAndOpensNothing) {
    storeRecording(server.url("/login"));
    user.answerNextBox(mb::OK, CannotStart);
    screen().cmdAutoFillLogon->click();
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(ShellWindows::Count(), 0);
    EXPECT_EQ(LoginPlayback::of(screen()).IEBrowserLoginPlayback(), nullptr) << "no playback waits";
    // A stray page load would reach the server only while events are processed, so the check waits
    // before reading the list.
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(BrowserCannotStart, TheRecordingWizardSaysWhyAndOpensNothing) {
    gCurrentUser.ALWZRD_CHECKBOXES = 1 | 2;
    screen().cmdAutoFillLogon->click();
    auto* wizard = qobject_cast<frmWizard*>(gSubForms[13].data());
    ASSERT_NE(wizard, nullptr) << "without a recording the wizard opens, as ever";
    user.answerNextBox(mb::OK, CannotStart);
    wizard->cmdStart->click();
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(wizard->IEBrowser(), nullptr);
    EXPECT_EQ(ShellWindows::Count(), 0);
}

} // namespace
