/*
 * Drives the auto-login settings window and the dialog for its defaults through their controls,
 * then compares what they show with what is stored. Each test first puts a service, a recording or
 * option values in place, because the windows take their state from these when they open. Answers
 * to message boxes are queued before the step that raises them. The tests share the current
 * service record and the current user's preferences, and check which changes wait for OK and which
 * take effect at once.
 */
#include "AutoLoginFixture.h"

#include "autologin/PlaybackActions.h"
#include "autologin/frmAutoLoginDefaultLoginButtonOpts.h"
#include "autologin/frmAutoLoginPrefs.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/frmLogin.h"
#include "support/UserInput.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserPreferences.h"
#include "widgets/AutoFillComboBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

// The tests only store and compare this address; none of them starts a login with it.
const QString Login = QStringLiteral("http://127.0.0.1:9/login");

class SettingsWindows : public AutoLoginTest {
protected:
    void SetUp() override {
        AutoLoginTest::SetUp();
        addLoginService(QStringLiteral("Bank"), Login, QStringLiteral("ann"), QStringLiteral("pw"));
    }

    // In a test that writes window = open() again, the new window is built and shown before the
    // old one is destroyed.
    static std::unique_ptr<frmAutoLoginPrefs> open() {
        auto window = std::make_unique<frmAutoLoginPrefs>();
        window->show();
        return window;
    }
};

TEST_F(SettingsWindows, SwitchingAutoLoginOffAndOnFlipsTheStoredStatus) {
    storeRecording(Login, 1);
    auto window = open();
    EXPECT_EQ(window->lblALServiceStatus->text(), "Recorded");
    EXPECT_EQ(window->cmbServiceStatus->currentText(), "Enabled");
    EXPECT_EQ(window->cmdRecordLoginData->text(), "Re-Record Login Data");
    EXPECT_TRUE(window->cmdClearLoginData->isVisible());
    EXPECT_EQ(window->lblLoginType->text(), "Web Login");
    // Status 1 with Disabled chosen is stored as 4, which keeps the recording. Fill button 3
    // stores the value 4, while browser button 2 stores 2, so the stored status, browser and fill
    // values read 4, 2, 4.
    window->cmbServiceStatus->setCurrentText(QStringLiteral("Disabled"));
    window->optAFBrowser[2]->setChecked(true);
    window->optAFFillOption[3]->setChecked(true);
    window->cmdOK_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(storedSettings(), QList<qint32>({4, 2, 4}));

    window = open();
    EXPECT_EQ(window->cmbServiceStatus->currentText(), "Disabled");
    EXPECT_TRUE(window->optAFBrowser[2]->isChecked());
    // Switching on again turns 4 back into 1 and leaves the two options as they were saved before.
    window->cmbServiceStatus->setCurrentText(QStringLiteral("Enabled"));
    window->cmdOK_Click();
    EXPECT_EQ(storedSettings(), QList<qint32>({1, 2, 4}));
}

TEST_F(SettingsWindows, ErasingKeepsTheChosenOnOffStateAndTakesEffectAtOnce) {
    struct Case {
        const char* list;
        qint32 stored;
    };
    // Without a recording the status is 2 when Disabled is chosen and 0 when Enabled is. The
    // choice in the list counts here although OK was never pressed.
    for (const Case& c : {Case{"Disabled", 2}, Case{"Enabled", 0}}) {
        // The round before erased the steps, so each round stores its own recording.
        storeRecording(Login, 1);
        auto window = open();
        window->cmbServiceStatus->setCurrentText(QString::fromLatin1(c.list));
        user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to delete the Automatic Login Data"));
        window->cmdClearLoginData_Click();
        EXPECT_EQ(storedSettings().value(0), c.stored) << c.list;
        EXPECT_TRUE(storedSteps().isEmpty());
        EXPECT_FALSE(window->cmdClearLoginData->isVisible());
        EXPECT_EQ(window->cmdRecordLoginData->text(), "Start Auto Login Recording Wizard");
        EXPECT_EQ(window->txtCurrentURL->text(), "---Auto Login Data Not Defined---");
        EXPECT_FALSE(window->txtCurrentURL->isEnabled());
        EXPECT_EQ(window->lblLoginType->text(), "Not Defined");
        // The erasing is already written by now, so Cancel has nothing left to hold back.
        window->cmdCancel_Click();
        EXPECT_EQ(storedSettings().value(0), c.stored) << "Cancel does not undo the erasing";
    }
}

TEST_F(SettingsWindows, TheLoginAddressIsRestoredOnNoAndWrittenOnlyByOK) {
    storeRecording(Login, 1);
    auto window = open();
    window->txtCurrentURL->setText(QStringLiteral("http://127.0.0.1:9/other"));
    user.answerNextBox(mb::No, QStringLiteral("Warning: It is not advised to change the Login URL"));
    // Answering No puts the stored address back into the field, so a later OK would not write the
    // typed one.
    window->txtCurrentURL_LostFocus();
    EXPECT_EQ(window->txtCurrentURL->text(), Login);

    window->txtCurrentURL->setText(QStringLiteral("http://127.0.0.1:9/other"));
    user.answerNextBox(mb::Yes, QStringLiteral("Warning: It is not advised to change the Login URL"));
    window->txtCurrentURL_LostFocus();
    // Yes only keeps the typed text in the field. The last stored step, the one with field number
    // 0, holds the login address and changes with OK.
    EXPECT_EQ(storedSteps().last(), "Bank/0/" + Login);
    window->cmdOK_Click();
    EXPECT_EQ(storedSteps().last(), "Bank/0/http://127.0.0.1:9/other");

    window = open();
    // An address of 300 characters passes the warning but cannot be saved. OK then raises two
    // boxes in this order, the second a critical one, and the address saved before stays in the
    // store.
    window->txtCurrentURL->setText(QString(300, u'x'));
    user.answerNextBox(mb::Yes, QStringLiteral("Warning"));
    window->txtCurrentURL_LostFocus();
    user.answerNextBox(mb::OK, QStringLiteral("Error Retreiving Login URL!"));
    user.answerNextBox(mb::OK, QStringLiteral("Error Saving New Login URL. Please check the new Login URL."));
    window->cmdOK_Click();
    EXPECT_EQ(user.boxes().last().style, mb::Critical);
    EXPECT_EQ(storedSteps().last(), "Bank/0/http://127.0.0.1:9/other");
}

TEST_F(SettingsWindows, ANewAddressForANetworkLoginIsAnsweredAtItsOwnSite) {
    clsAutoFillTableType start;
    start.Service_Name = gCurrentServiceRecord.isp_name;
    start.Field_ID = Login;
    start.Field_Type = QStringLiteral("NETWORK");
    ASSERT_TRUE(KeepNetworkLoginSite(start, QUrl(QStringLiteral("http://127.0.0.2:9/status"))));
    ServiceRecord settings = gCurrentServiceRecord;
    settings.AutoFillStatus = 1;
    ASSERT_EQ(ReplaceAutoLoginRecording(settings, {start}), 0);
    // The status above was set in a copy, so the record in memory that the window works with is
    // given it here.
    gCurrentServiceRecord.AutoFillStatus = 1;

    auto window = open();
    userinput::clickInto(*window->txtCurrentURL);
    const QString moved = QStringLiteral("http://127.0.0.3:9/login");
    userinput::retype(moved);
    user.answerNextBox(mb::Yes, QStringLiteral("Warning: It is not advised to change the Login URL"));
    // Leaving the field with Tab raises the warning, as it does for a user, so its answer has to
    // be queued before this key.
    userinput::press(Qt::Key_Tab);
    QTest::mouseClick(window->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());

    QList<clsAutoFillTableType> steps;
    ASSERT_EQ(LoadAutoLoginFields(gCurrentServiceRecord.isp_name, steps), 0);
    ASSERT_NE(StartStep(steps), nullptr);
    EXPECT_EQ(StartStep(steps)->Field_ID, moved);
    EXPECT_EQ(NetworkLoginSite(*StartStep(steps)).toString(), moved) << "the replay still answers the old site";
}

TEST_F(SettingsWindows, ChoosingAnotherServiceShowsItOnThePasswordScreenEvenAfterCancel) {
    addLoginService(QStringLiteral("Club"), QStringLiteral("http://127.0.0.1:9/club"), QStringLiteral("bo"),
                    QStringLiteral("pw2"));
    // Club was added last, so Bank is chosen first; the step to Club in the window is then a real
    // change of service.
    screen().cmbService->setText(QStringLiteral("Bank"));
    screen().cmbService_Click();
    auto window = open();
    EXPECT_EQ(window->cmbServiceName->text(), "Bank");
    window->cmbServiceName->setText(QStringLiteral("Club"));
    // Setting the text alone chooses nothing; the click handler makes Club the current service at
    // once, which is why Cancel does not bring Bank back.
    window->cmbServiceName_Click();
    EXPECT_EQ(gCurrentServiceRecord.isp_name, "Club");
    window->cmdCancel_Click();
    EXPECT_EQ(screen().cmbService->text(), "Club");
}

TEST_F(SettingsWindows, RecordingAgainAsksFirstAndOpensTheWizardOnlyAfterTheDialogClosed) {
    storeRecording(Login, 1);
    auto window = open();
    user.answerNextBox(mb::No, QStringLiteral("By Redefining the Auto Loing Data"));
    window->cmdRecordLoginData_Click();
    EXPECT_TRUE(window->isVisible());
    // After No there is no action waiting, and the window stays open.
    EXPECT_EQ(gDeferredActionCode, 0);

    user.answerNextBox(mb::Yes, QStringLiteral("By Redefining the Auto Loing Data"));
    window->cmdRecordLoginData_Click();
    EXPECT_FALSE(window->isVisible());
    // The wizard is not opened from inside the closing dialog. The dialog leaves code 4 and starts
    // a timer, and the wizard comes when that timer fires.
    EXPECT_EQ(gDeferredActionCode, 4);
    EXPECT_TRUE(LoginWindow().TimerDelyedSubCall.isActive());
    EXPECT_EQ(storedSteps().size(), 4) << "nothing is erased before the new recording is saved";
    // The timer and the code outlive this window; left as they are, they could open the wizard in
    // a later event loop.
    LoginWindow().TimerDelyedSubCall.stop();
    gDeferredActionCode = 0;
}

TEST_F(SettingsWindows, DefaultCaptionsAndStoredValuesOutOfRange) {
    // The caption shows the button's position, not the stored value: browser default 8 is position
    // 4, fill default 2 is position 2.
    gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT = 8;
    gCurrentUser.AUTOLOGIN_DEFAULT_FILL_OPT = 2;
    auto window = open();
    EXPECT_EQ(window->optAFBrowser[0]->text(), "Use Default Option (4).");
    EXPECT_EQ(window->optAFFillOption[0]->text(), "Use Default Option (2).");
    EXPECT_TRUE(window->optAFBrowser[0]->isChecked());
    window->cmdCancel_Click();

    // Neither value has a button: 3 is no browser option, and 8 is an option for the browser but
    // not for filling. The service's own option is reported first, then the default.
    gCurrentServiceRecord.AutoFillBrowserOption = 3;
    gCurrentUser.AUTOLOGIN_DEFAULT_FILL_OPT = 8;
    user.answerNextBox(mb::OK, QStringLiteral("Error with AutoFill Settings."));
    user.answerNextBox(mb::OK, QStringLiteral("Error with AutoFill Settings - Incorrect Default option."));
    window = open();
    EXPECT_EQ(window->optAFFillOption[0]->text(), "Default Option Not Set");
    window->cmdOK_Click();
    // With no browser button ticked there is no choice to save, so OK writes back the 3 it found.
    EXPECT_EQ(storedSettings().value(1), 3) << "nothing ticked leaves the stored value";
}

TEST_F(SettingsWindows, TheDefaultsDialogResetsABadBrowserDefaultAndSavesBothKeys) {
    gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT = 3;
    gCurrentUser.AUTOLOGIN_DEFAULT_FILL_OPT = 2;
    // The box comes from the constructor, so the answer must be queued before the dialog exists.
    user.answerNextBox(mb::OK, QStringLiteral("Default Setting Error. Reseting values 1."));
    frmAutoLoginDefaultLoginButtonOpts window;
    // The bad browser default 3 falls back to button 3, whose value is 4. The fill default 2 is
    // valid and keeps its own button.
    EXPECT_TRUE(window.optAFBrowser[3]->isChecked());
    EXPECT_TRUE(window.optAFFillOption[2]->isChecked());
    window.optAFFillOption[3]->setChecked(true);
    window.cmdOK_Click();
    EXPECT_EQ(gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT, 4);
    EXPECT_EQ(gCurrentUser.AUTOLOGIN_DEFAULT_FILL_OPT, 4);
    // Read back into a separate object, so that the test sees what was stored and not only the
    // preferences in memory.
    UserPreferences stored;
    ASSERT_EQ(LoadUserPreferences(stored), 0);
    EXPECT_EQ(stored.AUTOLOGIN_DEFAULT_BWSR_OPT, 4);
    EXPECT_EQ(stored.AUTOLOGIN_DEFAULT_FILL_OPT, 4);
}

} // namespace
