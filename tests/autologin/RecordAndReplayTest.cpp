/*
 * Runs one login through its whole life: recorded in the wizard by drops and a click, saved, and
 * replayed against the same test server. The auto-login button opens the wizard at first and plays
 * the recording back once it has been saved. It is one long test because each stage works on what
 * the last one left behind.
 */
#include "BrowserFixture.h"

#include "autologin/LoginPlayback.h"
#include "autologin/RecordingStatus.h"
#include "autologin/frmWizard.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"

#include <QLabel>
#include <QPushButton>

namespace {

using namespace browsertesting;

class RecordAndReplay : public BankLoginTest {};

TEST_F(RecordAndReplay, ALoginIsRecordedByDropsAndAClickThenSavedAndReplayed) {
    gCurrentUser.ALWZRD_CHECKBOXES = 1 | 2;
    screen().cmdAutoFillLogon_Click();
    auto* wizard = qobject_cast<frmWizard*>(gSubForms[13].data());
    ASSERT_NE(wizard, nullptr);
    ASSERT_EQ(wizard->CurrentPage, wizardpage::Start);
    wizard->cmdStart->click();
    ASSERT_NE(wizard->IEBrowser(), nullptr);
    BrowserWindow* window = wizard->IEBrowser();
    ASSERT_TRUE(waitFor([&] { return wizard->lblBrowserStatus->text() == "Awaiting User Action."; }));
    EXPECT_TRUE(screen().isVisible());

    dropField(window, "user", UserName, 2);
    // Events reach the recording some time after the gesture, so each step is awaited before the
    // next drop; that keeps their order fixed.
    ASSERT_TRUE(waitFor([&] { return wizard->Recording.RecordedSteps.size() == 1; }));
    dropField(window, "pass", Password, 3);
    ASSERT_TRUE(waitFor([&] { return wizard->Recording.RecordedSteps.size() == 2; }));
    EXPECT_EQ(valueOf(window, "user"), UserName) << "the box holds only the dropped text";
    EXPECT_EQ(gRecordingStatus, recording::ActionRecorded);

    user.answerNextBox(mb::OK, QStringLiteral("Finished recording Auto Login data!"));
    clickOn(window, "go");
    ASSERT_TRUE(waitFor([&] { return wizard->CurrentPage == wizardpage::Finished; }));
    EXPECT_EQ(gRecordingStatus, recording::Completed);
    EXPECT_EQ(wizard->IEBrowser(), nullptr) << "the window stays with the user, no longer watched";
    const QList<clsAutoFillTableType>& steps = wizard->Recording.RecordedSteps;
    // Two drops, the click and, last, the start step with the login address.
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[0].Associated_Field, 2);
    EXPECT_EQ(steps[1].Associated_Field, 3);
    EXPECT_EQ(steps[1].Value_To_Set, "") << "no password is kept in a step";
    EXPECT_EQ(steps[2].Field_Type, "submit");
    EXPECT_EQ(steps[3].Field_ID, server.url("/login"));

    user.answerNextBox(mb::OK, QStringLiteral("The previously defined Auto Login Data has been deleted"));
    wizard->cmdSaveData->click();
    wizard->cmdNext->click();
    EXPECT_EQ(gSubForms[13], nullptr);
    EXPECT_EQ(storedSettings(), QList<qint32>({1, 0, 0}));
    EXPECT_EQ(gRecordingStatus, recording::None);

    closeAllWindows();
    // The click made while recording submits the form as well, so the replay is checked against a
    // count taken here.
    const qsizetype before = logins(server).size();
    // The replay opens a new window and goes as far as the click, this time by the user's
    // defaults.
    gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT = 1;
    gCurrentUser.AUTOLOGIN_DEFAULT_FILL_OPT = 4;
    screen().cmdAutoFillLogon_Click();
    ASSERT_TRUE(waitFor([&] { return logins(server).size() == before + 1; }));
    EXPECT_EQ(sentCredentials(logins(server).last()), std::pair(UserName, Password));
    ASSERT_TRUE(waitFor([&] { return LoginPlayback::of(screen()).IEBrowserLoginPlayback() == nullptr; }));
}

} // namespace
