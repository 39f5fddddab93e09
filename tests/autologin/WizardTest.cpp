/*
 * Tests the wizard's pages, buttons, closing and saving without a browser. Most tests open it
 * through the password screen's auto-login button, others straight into slot 13 of the open forms,
 * and some jump to a page with ShowWizardStep to skip the recording. They then check the wizard,
 * the stored steps and settings, and the session state it changes while open. Box answers are
 * queued before the step that asks.
 */
#include "AutoLoginFixture.h"

#include "autologin/RecordingStatus.h"
#include "autologin/frmWizard.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmLogin.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserPreferences.h"
#include "widgets/AutoFillComboBox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace wizardpage;

// The tests only store and compare this address; no page is loaded from it.
const QString Login = QStringLiteral("http://127.0.0.1:9/login");

class Wizard : public AutoLoginTest {
protected:
    void SetUp() override {
        AutoLoginTest::SetUp();
        addLoginService(QStringLiteral("Bank"), Login, QStringLiteral("ann"), QStringLiteral("pw"));
    }

    void TearDown() override {
        // Some tests end with the wizard open on a page that asks before closing. The flag lets it
        // close without a question and is cleared before the next test.
        gClosingWithoutPrompts = true;
        CloseSubForm(13, true);
        gClosingWithoutPrompts = false;
        AutoLoginTest::TearDown();
    }

    // The wizard as the password screen's auto-login button opens it for a service without a recording.
    static frmWizard* openByLoginButton() {
        screen().cmdAutoFillLogon_Click();
        // Gives null when the press opened no wizard, so the tests check the result before they
        // use it.
        return qobject_cast<frmWizard*>(gSubForms[13].data());
    }
};

TEST_F(Wizard, TheLoginButtonOpensItForAServiceWithoutRecordingAndItQuietensTheSession) {
    // Text typed into the list without choosing a service must not rename the recording: the
    // wizard takes the current service, Bank.
    screen().cmbService->setText(QStringLiteral("Typed but not chosen"));
    frmWizard* wizard = openByLoginButton();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->CurrentPage, Welcome);
    EXPECT_EQ(gRecordingStatus, recording::WizardOpen);
    // The lock-out timer rests while the wizard is open, so that the program does not lock in the
    // middle of a recording. Closing the wizard has to start it again.
    EXPECT_FALSE(LoginWindow().LockOutTimer.isActive());
    EXPECT_EQ(wizard->Recording.ServiceName, "Bank");

    wizard->optUserAction[1]->setChecked(true);
    wizard->cmdNext_Click();
    EXPECT_EQ(gSubForms[13], nullptr);
    EXPECT_EQ(gRecordingStatus, recording::None);
    EXPECT_TRUE(LoginWindow().LockOutTimer.isActive());
}

TEST_F(Wizard, SkipBoxesOpenItFurtherOnAndAreSavedWhenItCloses) {
    // With both skip boxes set, Welcome and Summary are passed over and the wizard opens at Start.
    gCurrentUser.ALWZRD_CHECKBOXES = 1 | 2;
    OpenSubForm(13, 0, 0, true);
    auto* wizard = qobject_cast<frmWizard*>(gSubForms[13].data());
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->CurrentPage, Start);
    wizard->cmdPrev_Click();
    EXPECT_EQ(wizard->CurrentPage, Tips);
    // Clearing the second box takes away the bit 2, so 3 becomes 1. The boxes are saved even
    // though the wizard is left by Cancel.
    wizard->chkSkipStep[1]->setChecked(false);
    wizard->cmdCancel->click();
    UserPreferences stored;
    ASSERT_EQ(LoadUserPreferences(stored), 0);
    EXPECT_EQ(stored.ALWZRD_CHECKBOXES, 1);
}

TEST_F(Wizard, NotRequiredSwitchesAutoLoginOffForTheService) {
    frmWizard* wizard = openByLoginButton();
    ASSERT_NE(wizard, nullptr);
    wizard->optUserAction[2]->setChecked(true);
    wizard->cmdNext_Click();
    EXPECT_EQ(gSubForms[13], nullptr);
    // Status 2 means switched off without a recording. The next press of the login button
    // therefore shows a message, where status 0 would open the wizard.
    EXPECT_EQ(storedSettings().value(0), 2);
    user.answerNextBox(mb::OK, QStringLiteral("Auto Login disabled for this service."));
    screen().cmdAutoFillLogon_Click();
    EXPECT_EQ(gSubForms[13], nullptr);
}

TEST_F(Wizard, EachPageSetsItsButtonsAndCloseMode) {
    frmWizard* wizard = openByLoginButton();
    ASSERT_NE(wizard, nullptr);
    struct Case {
        int page;
        bool prev;
        bool next;
        const char* nextCaption;
        bool cancel;
        int closeMode;
    };
    // The status panel hides the common Cancel button because it has its own. The two pages that
    // follow a recording not yet saved close with a question about the loss.
    const Case cases[] = {
        {Start, true, false, "Next ->", true, frmWizard::CloseModeNone},
        {NetworkStart, true, false, "Next ->", true, frmWizard::CloseModeNone},
        {StatusPanel, true, true, "Next ->", false, frmWizard::CloseModeStatusPanel},
        {Finished, true, false, "Next ->", true, frmWizard::CloseModeUnsaved},
        {Complete, false, true, "Done", false, frmWizard::CloseModeNone},
        {Cancelled, true, true, "Done", false, frmWizard::CloseModeNone},
        {NetworkFinished, true, false, "Done", true, frmWizard::CloseModeUnsaved},
        {NetworkDialog, true, false, "Next ->", true, frmWizard::CloseModeNone},
    };
    for (const Case& c : cases) {
        // One wizard goes through all the rows, so each page must set everything itself: the Done
        // caption of NetworkFinished must be gone again on NetworkDialog.
        wizard->ShowWizardStep(c.page, Start);
        EXPECT_EQ(wizard->cmdPrev->isEnabled(), c.prev) << c.page;
        EXPECT_EQ(wizard->cmdNext->isEnabled(), c.next) << c.page;
        EXPECT_EQ(wizard->cmdNext->text(), QString::fromLatin1(c.nextCaption)) << c.page;
        EXPECT_EQ(wizard->cmdCancel->isVisible(), c.cancel) << c.page;
        EXPECT_EQ(wizard->CloseMode, c.closeMode) << c.page;
    }
    EXPECT_EQ(wizard->windowTitle(), "Auto Login Configuration");

    wizard->ShowWizardStep(StatusPanel, Start);
    EXPECT_EQ(wizard->windowTitle(), "Auto Login - Recording Status Panel");
    // The panel is much smaller than the other pages. Going back has to restore the full height,
    // here more than twice the panel's.
    const int panelHeight = wizard->height();
    wizard->cmdPrev_Click();
    EXPECT_EQ(wizard->CurrentPage, Start);
    EXPECT_GT(wizard->height(), 2 * panelHeight) << "the page is not left in the panel's size";
}

TEST_F(Wizard, TheStatusPanelShowsItsHelpAndCancelOnce) {
    frmWizard* wizard = openByLoginButton();
    ASSERT_NE(wizard, nullptr);
    wizard->ShowWizardStep(StatusPanel, Start);

    QStringList shown;
    for (const QPushButton* button : wizard->findChildren<QPushButton*>()) {
        // isVisible() is false for a button whose page is hidden, so only those the user can see
        // are counted. Two would appear if the common Help or Cancel stayed beside the panel's
        // own.
        if (button->isVisible())
            shown << button->text();
    }
    EXPECT_EQ(shown.count(QStringLiteral("Help")), 1);
    EXPECT_EQ(shown.count(QStringLiteral("Cancel")), 1);
    EXPECT_TRUE(wizard->cmdHelpst6->isVisible());
    EXPECT_TRUE(wizard->cmdCancelSp6->isVisible());

    // Leaving the panel must bring back the common buttons it had hidden.
    QTest::mouseClick(wizard->cmdPrev, Qt::LeftButton);
    EXPECT_TRUE(wizard->cmdHelp->isVisible());
    EXPECT_TRUE(wizard->cmdCancel->isVisible());
}

TEST_F(Wizard, ClosingAsksWhatWouldBeLostAndMayStayOpen) {
    frmWizard* wizard = openByLoginButton();
    ASSERT_NE(wizard, nullptr);
    wizard->ShowWizardStep(StatusPanel, Start);
    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to cancel the Auto Login Recording Process?"));
    // Even after Yes, closing the window on the status panel only cancels the recording and shows
    // the Cancelled page; the form stays in its slot.
    CloseSubForm(13, true);
    EXPECT_EQ(gSubForms[13], wizard) << "the status panel never closes by the window's close";
    EXPECT_EQ(wizard->CurrentPage, Cancelled);

    // Here the close does go through, but only after Yes. No leaves the wizard open with its
    // steps, and Yes drops them without storing any.
    wizard->ShowWizardStep(Finished, Cancelled);
    user.answerNextBox(mb::No, QStringLiteral("If you cancel now, you will lose the Auto Login Data just recorded."));
    CloseSubForm(13, true);
    EXPECT_EQ(gSubForms[13], wizard);
    user.answerNextBox(mb::Yes, QStringLiteral("If you cancel now"));
    CloseSubForm(13, true);
    EXPECT_EQ(gSubForms[13], nullptr);
    EXPECT_TRUE(storedSteps().isEmpty());
}

TEST_F(Wizard, SavingReplacesTheOldRecordingOrReportsWhyNot) {
    // Status 4 is a recording that is switched off, so the test can tell a kept status from one
    // that saving has set to 1.
    storeRecording(Login, 4);
    OpenSubForm(13, 0, 0, true);
    auto* wizard = qobject_cast<frmWizard*>(gSubForms[13].data());
    ASSERT_NE(wizard, nullptr);
    // Only the address in the last step is too long. The steps before it could be stored, so this
    // shows that a failed save replaces none of the old ones and leaves the status at 4.
    wizard->Recording.RecordedSteps = webLoginSteps(QStringLiteral("Bank"), QString(300, u'x'));
    wizard->ShowWizardStep(Finished, StatusPanel);
    user.answerNextBox(mb::OK, QStringLiteral("Error writing Autofill data!"));
    wizard->cmdSaveData->click();
    EXPECT_EQ(wizard->CurrentPage, Finished);
    EXPECT_EQ(storedSteps().last(), "Bank/0/" + Login) << "the old recording stays";
    EXPECT_EQ(storedSettings(), QList<qint32>({4, 0, 0}));

    wizard->Recording.RecordedSteps = webLoginSteps(QStringLiteral("Bank"), QStringLiteral("http://127.0.0.1:9/new"));
    user.answerNextBox(mb::OK, QStringLiteral("The previously defined Auto Login Data has been deleted"));
    wizard->cmdSaveData->click();
    EXPECT_EQ(wizard->CurrentPage, Complete);
    EXPECT_EQ(storedSteps(), QStringList({"Bank/1/user", "Bank/2/pass", "Bank/3/go", "Bank/0/http://127.0.0.1:9/new"}));
    // A new recording is switched on at once, even though the old one was off: 4 becomes 1, in the
    // store and in the current record.
    EXPECT_EQ(storedSettings(), QList<qint32>({1, 0, 0}));
    EXPECT_EQ(gCurrentServiceRecord.AutoFillStatus, 1);
    // On the Complete page this button reads Done and closes the wizard, without a question since
    // everything is saved.
    wizard->cmdNext_Click();
    EXPECT_EQ(gSubForms[13], nullptr);
}

} // namespace
