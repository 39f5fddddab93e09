/*
 * Records logins with the wizard in real browser windows on pages of a test server. The setup
 * opens the wizard at its Start page, and start() opens the browser and returns once the wizard
 * watches the page. The tests then drop login values on fields, click, load frames or close the
 * window, and read the recorded steps, the wizard's page and the shared recording status. Page
 * work runs asynchronously, so its results are waited for before they are checked.
 */
#include "BrowserFixture.h"

#include "autologin/RecordingStatus.h"
#include "autologin/frmWizard.h"
#include "platform/browser/ShellWindows.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "userdb/ServiceRecord.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

namespace {

using namespace browsertesting;

class WizardRecording : public AutoLoginBrowserTest {
protected:
    void SetUp() override {
        AutoLoginBrowserTest::SetUp();
        addLoginService(QStringLiteral("Bank"), server.url("/login"), QStringLiteral("ann"), QStringLiteral("s3cret"));
        // Both skip boxes are set, so the wizard opens at Start, the page with the button that
        // start() clicks.
        gCurrentUser.ALWZRD_CHECKBOXES = 1 | 2;
        screen().cmdAutoFillLogon_Click();
        // The wizard lives in slot 13 of the open forms. The cast gives null if the slot is empty
        // or holds another form, and the test body then does not run.
        wizard = qobject_cast<frmWizard*>(gSubForms[13].data());
        ASSERT_NE(wizard, nullptr);
    }

    void TearDown() override {
        // A wizard that is recording or holds unsaved steps would ask before closing, and no
        // answer is queued here. The flag is cleared again at once, so that the next test gets its
        // questions.
        gClosingWithoutPrompts = true;
        CloseSubForm(13, true);
        gClosingWithoutPrompts = false;
        AutoLoginBrowserTest::TearDown();
    }

    // Starts the recording browser and waits until its page is watched.
    BrowserWindow* start() {
        wizard->cmdStart->click();
        BrowserWindow* window = wizard->IEBrowser();
        // An ASSERT cannot be used in a function that returns a value, so the callers check the
        // result for null themselves.
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(waitFor([&] { return wizard->lblBrowserStatus->text() == "Awaiting User Action."; }));
        return window;
    }

    frmWizard* wizard = nullptr;
};

TEST_F(WizardRecording, AfterACancelPreviousStartsAFreshRecordingThatRecords) {
    BrowserWindow* first = start();
    ASSERT_NE(first, nullptr);
    // The last argument is the number of the login value dropped, which the step keeps as its
    // Associated_Field.
    dropField(first, "user", QStringLiteral("ann"), 2);
    ASSERT_TRUE(waitFor([&] { return wizard->Recording.RecordedSteps.size() == 1; }));
    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to cancel the Auto Login Recording Process?"));
    wizard->cmdCancelSp6->click();
    EXPECT_EQ(wizard->CurrentPage, wizardpage::Cancelled);
    EXPECT_EQ(gRecordingStatus, recording::None);

    // Previous leads from the cancelled page back to Start and empties the steps, so the dropped
    // user name does not reach the new recording.
    wizard->cmdPrev->click();
    EXPECT_EQ(wizard->CurrentPage, wizardpage::Start);
    EXPECT_EQ(gRecordingStatus, recording::WizardOpen);
    EXPECT_TRUE(wizard->Recording.RecordedSteps.isEmpty());
    // The first window is still open, but this drop comes while the wizard is recording no
    // browser.
    dropField(first, "pass", QStringLiteral("s3cret"), 3);

    BrowserWindow* second = start();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    dropField(second, "pass", QStringLiteral("s3cret"), 3);
    ASSERT_TRUE(waitFor([&] { return wizard->Recording.RecordedSteps.size() == 1; }));
    EXPECT_EQ(wizard->Recording.RecordedSteps[0].Field_Name, "pass") << "the old window is no longer recorded";
    EXPECT_EQ(gRecordingStatus, recording::ActionRecorded);
}

TEST_F(WizardRecording, AFrameLoadingLeavesThePasswordScreenShownAndClosingTheBrowserCancels) {
    BrowserWindow* window = start();
    ASSERT_NE(window, nullptr);
    bool frameLoaded = false;
    // Frame 0 is the page itself; another number means that a frame inside it has loaded.
    QObject::connect(window, &BrowserWindow::DocumentComplete,
                     [&frameLoaded](const QString&, int frame) { frameLoaded |= frame != 0; });
    runAsPage(window, "var f = document.createElement('iframe'); f.src = '/welcome'; document.body.appendChild(f);");
    ASSERT_TRUE(waitFor([&] { return frameLoaded; }));
    EXPECT_TRUE(screen().isVisible());
    EXPECT_EQ(wizard->lblBrowserStatus->text(), "Awaiting User Action.");

    // The wizard hears of the closing within this call, so nothing is waited for. It also lets go
    // of the window, and IEBrowser() gives null.
    window->close();
    EXPECT_EQ(wizard->CurrentPage, wizardpage::Cancelled);
    EXPECT_EQ(wizard->lblBrowserStatus->text(), "Browser Closed.");
    EXPECT_EQ(gRecordingStatus, recording::None);
    EXPECT_EQ(wizard->IEBrowser(), nullptr);
}

TEST_F(WizardRecording, AFrameReloadingItselfLeavesTheRecordedStepsInPlace) {
    BrowserWindow* window = start();
    ASSERT_NE(window, nullptr);
    int frameLoads = 0;
    // Only loads of the first frame are counted, so 1 is its first load and 2 its reload.
    QObject::connect(window, &BrowserWindow::DocumentComplete,
                     [&frameLoads](const QString&, int frame) { frameLoads += frame == 1 ? 1 : 0; });
    runAsPage(window, "var f = document.createElement('iframe'); f.src = '/welcome'; document.body.appendChild(f);");
    ASSERT_TRUE(waitFor([&] { return frameLoads == 1; }));
    dropField(window, "user", QStringLiteral("ann"), 2);
    dropField(window, "pass", QStringLiteral("s3cret"), 3);
    ASSERT_TRUE(waitFor([&] { return wizard->Recording.RecordedSteps.size() == 2; }));

    // Only the frame loads anew here. If the wizard took that for a new page, the two steps
    // dropped before could be lost.
    runAsPage(window, "frames[0].location.reload()");
    ASSERT_TRUE(waitFor([&] { return frameLoads == 2; }));
    snapshotOf(window);
    EXPECT_EQ(wizard->CurrentPage, wizardpage::StatusPanel);
    EXPECT_EQ(wizard->Recording.RecordedSteps.size(), 2);

    user.answerNextBox(mb::OK, QStringLiteral("Finished recording Auto Login data!"));
    clickOn(window, "go");
    ASSERT_TRUE(waitFor([&] { return wizard->CurrentPage == wizardpage::Finished; }));
    const QList<clsAutoFillTableType>& steps = wizard->Recording.RecordedSteps;
    // The two drops come first, then the submit click at index 2; the fourth step is added as the
    // recording finishes.
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[0].Associated_Field, 2);
    EXPECT_EQ(steps[1].Associated_Field, 3);
    EXPECT_EQ(steps[2].Field_Type, "submit");
}

TEST_F(WizardRecording, TheTestLoginTypesTheValuesThePasswordScreenShows) {
    // The steps are put in directly, without a recording browser, and the wizard is moved to the
    // page that offers the test.
    wizard->Recording.RecordedSteps = webLoginSteps(QStringLiteral("Bank"), server.url("/login"));
    wizard->ShowWizardStep(wizardpage::Finished, wizardpage::StatusPanel);
    gCurrentServiceRecord.AutoFillFillLevel = 4;
    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to test Auto Login Now?"));
    wizard->cmdTestPlayback->click();
    ASSERT_TRUE(waitFor([&] { return !logins(server).isEmpty(); }));
    // The form sends its fields in the address, so the values typed can be read from the first
    // login request the server received.
    const QUrlQuery query(QUrl(logins(server).first()).query());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("user")), "ann");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("pass")), "s3cret");
    EXPECT_TRUE(wizard->Recording.RecordedSteps[1].Value_To_Set.isEmpty()) << "the recording itself keeps no value";
}

} // namespace
