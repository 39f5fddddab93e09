/*
 * Works the user's preferences window and checks what a change does to gCurrentUser, the stored
 * preferences, the account's row and the login window's timers. OK asks for the password when a
 * change weakens protection, then stores and applies the values and ends the window; Cancel asks
 * when a compared value differs. Removing the account goes through several questions before
 * anything is deleted, and a timer then logs the user out. A closed window is deleted from the
 * event loop, so tests hold it in a QPointer and call closed(), which lets events run first.
 * Queued answers follow the order of the boxes.
 */
#include "PrefsSession.h"

#include "base/ProgramFolder.h"
#include "platform/browser/BrowserTesting.h"
#include "platform/desktop/MsgBox.h"
#include "shell/MainWindows.h"
#include "shell/PasswordScreenSettings.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmLogin.h"
#include "shell/frmPMPref.h"
#include "shell/frmSetStartUpWindows.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/UserInput.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

namespace {

constexpr qint32 PreferencesId = 2;
// The stored form of five ticked sizes. It is compared as text, so the leading blank and the
// closing comma belong to it.
const QString AllSizes = QStringLiteral(" '0', '1', '2', '3', '4',");

class PreferencesWindow : public PrefsSession {
protected:
    // The window as the sub-window manager creates and registers it.
    frmPMPref* open() {
        // The test does not own this window: closing it leads to its deletion. Callers therefore
        // keep it in a QPointer, which turns null at that moment.
        auto* window = new frmPMPref;
        gSubForms[PreferencesId] = window;
        window->show();
        return window;
    }

    void logOutFromTheTray() {
        // Everything is queued before the click, so this can also be called from a callback while
        // a modal window is open.
        user.answerNextBox(mb::OK, QStringLiteral("Are you sure you want to log out?"));
        user.chooseNextMenuItem(QStringLiteral("Log Out"));
        user.clickTray(DesktopBackend::TrayRightButtonUp);
    }

    // The deletion comes after the click on OK has returned, so events have to run before the
    // check. A window that was merely hidden would leave the pointer set and fail here.
    static bool closed(const QPointer<frmPMPref>& window) {
        settle();
        return window.isNull() && !gSubForms[PreferencesId];
    }
};

// One combination of the three changes that ask for the password, with the single reason the
// password check must be opened with.
struct ReasonCase {
    const char* name;
    // The flags name the direction that weakens protection: the first box is cleared, the other
    // two are ticked.
    bool showPasswordOff;
    bool copyButtonOn;
    bool storePasswordOn;
    qint32 reason;
};

// GoogleTest finds this function through the argument's namespace; without it a failing case would
// be printed as raw bytes.
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

class PreferencesReason : public PreferencesWindow, public testing::WithParamInterface<ReasonCase> {};

TEST_P(PreferencesReason, AsksOnceWithTheReasonOfItsChanges) {
    const ReasonCase& c = GetParam();
    // The strict setting of all three options, so that a flag of the case is a real change and an
    // unset flag is none.
    gCurrentUser.PWD_FOR_SHOW_PWD = true;
    gCurrentUser.BUFFER_KEYS_DIS = false;
    gCurrentUser.SAVE_PASSWORD = false;
    QPointer<frmPMPref> window = open();
    window->chkPwdtoShowPwd->setChecked(!c.showPasswordOff);
    window->chkBufferKeys->setChecked(c.copyButtonOn);
    window->chkPWDonStartUp->setChecked(c.storePasswordOn);
    // The password dialog opens inside OKButton_Click, so its answer must be waiting before the
    // click.
    answerPasswordCheck(AlicePassword);

    window->OKButton_Click();

    EXPECT_EQ(checkReason, c.reason);
    ASSERT_TRUE(closed(window));
    const UserPreferences stored = storedPreferences();
    EXPECT_EQ(stored.PWD_FOR_SHOW_PWD, !c.showPasswordOff);
    EXPECT_EQ(stored.BUFFER_KEYS_DIS, c.copyButtonOn);
    EXPECT_EQ(stored.SAVE_PASSWORD, c.storePasswordOn);
    EXPECT_EQ(gCurrentUser.SAVE_PASSWORD, c.storePasswordOn);
    // The accepted dialog stores the typed password for the stored-password reasons only.
    EXPECT_EQ(accountRow().Password_On_Startup, c.storePasswordOn);
    EXPECT_EQ(accountRow().Raw_Password, c.storePasswordOn ? AlicePassword : QString());
}

// The reasons are not added up. 5 and 6 together give 7, storing the password gives 9 alone and 10
// along with either of the other two. The function at the end puts the case's name into the test's
// name, so the names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Changes, PreferencesReason,
                         testing::Values(ReasonCase{"ShowPasswordOff", true, false, false, 5},
                                         ReasonCase{"CopyButtonOn", false, true, false, 6},
                                         ReasonCase{"ShowOffAndCopyOn", true, true, false, 7},
                                         ReasonCase{"StorePasswordOn", false, false, true, 9},
                                         ReasonCase{"ShowOffAndStoreOn", true, false, true, 10},
                                         ReasonCase{"CopyOnAndStoreOn", false, true, true, 10}),
                         [](const testing::TestParamInfo<ReasonCase>& info) { return info.param.name; });

// An account converted from the first version may keep a password longer than a stored password can be.
TEST_F(PreferencesWindow, APasswordTooLongToBeStoredLeavesTheOptionOff) {
    const QString vera = QStringLiteral("vera");
    const QString longPassword = QStringLiteral("from version 1, thirty-one long");
    // One more than the 30 characters a stored password can have, so this is the shortest length
    // that must be refused.
    ASSERT_EQ(longPassword.size(), 31);
    // The fixture has logged Alice in; she has to go before the login window can take the other
    // user.
    LogOutUser();
    createAccount(vera, longPassword);
    logInThroughTheWindow(vera, longPassword);
    ASSERT_EQ(gLoggedInUserName, vera);
    QPointer<frmPMPref> window = open();
    activateWindow(*window);
    QTabBar& tabs = *window->SSTab1->tabBar();
    // A box on a tab that is not current cannot be clicked. The tab is looked up by the box it
    // holds, so the test does not depend on the order of the tabs.
    for (int tab = 0; tab < tabs.count(); ++tab) {
        if (window->SSTab1->widget(tab)->isAncestorOf(window->chkPWDonStartUp))
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
    }
    ASSERT_TRUE(window->chkPWDonStartUp->isVisible());
    userinput::clickInto(*window->chkPWDonStartUp);
    ASSERT_TRUE(window->chkPWDonStartUp->isChecked());
    // The password is typed and confirmed with Return as a user would do it, so a limit on the
    // dialog's own text box would also show here.
    onPasswordCheck([&longPassword](frmPwdCheck& dialog) {
        activateWindow(dialog);
        userinput::clickInto(*dialog.txtPassword);
        userinput::type(longPassword);
        userinput::press(Qt::Key_Return);
    });
    // This box comes after the password has been accepted: the check succeeds, and it is the
    // storing that is refused.
    user.answerNextBox(mb::OK, "Your password is 31 characters long, but a stored password can be at most 30");

    userinput::clickInto(*window->OKButton);

    EXPECT_EQ(checkReason, 9);
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(user.boxes().size(), 1) << "one message, and no error report";
    EXPECT_TRUE(closed(window));
    // The option has to be off in memory, in the preferences and in the account's row alike; if
    // one of them stayed on, it would promise a stored password that does not exist.
    EXPECT_FALSE(gCurrentUser.SAVE_PASSWORD);
    EXPECT_FALSE(storedPreferences().SAVE_PASSWORD);
    UserAccountRecord row;
    row.USERNAME = vera;
    ASSERT_EQ(GetUserRow(row), RowDone);
    EXPECT_FALSE(row.Password_On_Startup);
    EXPECT_EQ(row.Raw_Password, QString());
}

TEST_F(PreferencesWindow, ChangesThatWeakenNothingAskNothing) {
    // The opposite start to the reason cases: the same two boxes now move to the stricter side, so
    // no password answer is queued.
    gCurrentUser.PWD_FOR_SHOW_PWD = false;
    gCurrentUser.BUFFER_KEYS_DIS = true;
    QPointer<frmPMPref> window = open();
    window->chkPwdtoShowPwd->setChecked(true);
    window->chkBufferKeys->setChecked(false);
    window->OKButton_Click();
    EXPECT_TRUE(closed(window));
    EXPECT_TRUE(storedPreferences().PWD_FOR_SHOW_PWD);
    EXPECT_FALSE(storedPreferences().BUFFER_KEYS_DIS);
}

TEST_F(PreferencesWindow, ARefusedPasswordChangesNothingNotEvenTheStoredPassword) {
    // The row, the session and the stored preferences all begin with a stored password, so that a
    // refused change has something to lose in each of them.
    ASSERT_EQ(SetStoredPassword(AlicePassword, true, Alice), 0);
    gCurrentUser.SAVE_PASSWORD = true;
    gCurrentUser.PWD_FOR_SHOW_PWD = true;
    ASSERT_EQ(SaveUserPreferences(gCurrentUser, false), 0);
    QPointer<frmPMPref> window = open();
    window->chkPWDonStartUp->setChecked(false);
    window->chkPwdtoShowPwd->setChecked(false);

    // Both rounds use the same window, since a refusal leaves it open with its changed boxes.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "wrong password");
        if (cancel) {
            answerPasswordCheck(QString());
        } else {
            user.answerNextBox(mb::OK, "Incorrect Password. Please Try Again!");
            // A wrong password does not end the dialog, so after the attempt the callback has to
            // close it.
            onPasswordCheck([](frmPwdCheck& dialog) {
                dialog.txtPassword->setText(QStringLiteral("not-it"));
                dialog.cmdOK_Click();
                dialog.close();
            });
        }
        user.answerNextBox(mb::OK, "Sorry.  Cannot implement preference changes without valid password.");
        window->OKButton_Click();
        // Two boxes were cleared, but giving up the stored password weakens nothing; the reason
        // comes from the other box alone.
        EXPECT_EQ(checkReason, 5);
        // The result is 3 when the dialog is cancelled at once and 2 when it is closed after a
        // wrong password.
        EXPECT_EQ(gPasswordCheckResult, cancel ? 3 : 2);
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(gCurrentUser.SAVE_PASSWORD);
        EXPECT_TRUE(gCurrentUser.PWD_FOR_SHOW_PWD);
        EXPECT_EQ(accountRow().Raw_Password, AlicePassword);
        EXPECT_TRUE(accountRow().Password_On_Startup);
        EXPECT_TRUE(storedPreferences().SAVE_PASSWORD);
    }

    // The same changes go through with the right password, which shows that the refusals held them
    // back. The stored password leaves the row in this step and not when its box was cleared.
    answerPasswordCheck(AlicePassword);
    window->OKButton_Click();
    EXPECT_TRUE(closed(window));
    EXPECT_EQ(accountRow().Raw_Password, QString());
    EXPECT_FALSE(accountRow().Password_On_Startup);
    EXPECT_FALSE(storedPreferences().SAVE_PASSWORD);
    EXPECT_FALSE(storedPreferences().PWD_FOR_SHOW_PWD);
}

TEST_F(PreferencesWindow, OKSavesItsOwnKeysAndKeepsWhatOthersStoredMeanwhile) {
    gCurrentUser.ALWZRD_CHECKBOXES = 0x10 | 0x4 | 0x1; // page 1 skipped, two bits of others
    ASSERT_EQ(SaveAutoLoginDefaults(gCurrentUser, 1), 0);
    // Stores 7 as the last password record, to be told apart from the 99 that is set in memory
    // below.
    ASSERT_EQ(SaveLastRecordNumbers(1, 7), 0);
    QPointer<frmPMPref> window = open();
    EXPECT_FALSE(window->chkALPage1->isChecked());
    EXPECT_TRUE(window->chkALPage2->isChecked());
    EXPECT_FALSE(window->chkAutoLoginDisabled->isChecked());
    window->chkALPage1->setChecked(true);
    window->chkAutoLoginDisabled->setChecked(true);
    window->mtxFFStartX->setText(QStringLiteral("123"));
    // The generator options and the password change store while the window is open.
    gCurrentUser.AUTO_PWD_LENGTH = 20;
    gCurrentUser.SessionHash = QStringLiteral("new session hash");
    // Changed in memory alone. The record number is not among the keys this window saves, so the
    // row must keep its 7.
    gCurrentUser.LAST_PWD_RECORD_NO_ON_EXIT = 99;

    window->OKButton_Click();

    ASSERT_TRUE(closed(window));
    const UserPreferences stored = storedPreferences();
    // Ticking page 1 takes out 0x1 and switching the auto login off adds 0x8000, while 0x10 and
    // 0x4 pass through: 0x15 becomes 0x8014.
    EXPECT_EQ(stored.ALWZRD_CHECKBOXES, 0x10 | 0x4 | 0x8000);
    EXPECT_EQ(stored.FORMFILLER_X, 123);
    EXPECT_EQ(stored.AUTO_PWD_LENGTH, 20);
    EXPECT_EQ(stored.LAST_PWD_RECORD_NO_ON_EXIT, 7);
    // OK has to change its own fields in gCurrentUser. Putting back a copy taken when the window
    // opened would lose the length of 20 and the new hash.
    EXPECT_EQ(gCurrentUser.ALWZRD_CHECKBOXES, 0x10 | 0x4 | 0x8000);
    EXPECT_EQ(gCurrentUser.AUTO_PWD_LENGTH, 20);
    EXPECT_EQ(gCurrentUser.SessionHash, "new session hash");
}

TEST_F(PreferencesWindow, StoredLockOutMinutesOutsideOneTo999ShowTen) {
    // The values lie on both sides of each bound: 0 and 1, 999 and 1000.
    const struct {
        qint16 stored;
        const char* shown;
        bool warned;
    } cases[] = {{0, "10", true}, {1, "1", false}, {999, "999", false}, {1000, "10", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        gCurrentUser.TIME_TO_LOCKOUT = c.stored;
        if (c.warned)
            user.answerNextBox(mb::OK, "Incorrect value for time_to_lockout");
        // The constructor reads and checks the stored minutes, so a warning's answer must be
        // queued before this line. The window is never shown and goes at the end of the round.
        frmPMPref window;
        EXPECT_EQ(window.mtxTimetoLockout->text(), c.shown);
        EXPECT_EQ(gCurrentUser.TIME_TO_LOCKOUT, c.stored) << "the key itself is left as it is";
        if (c.warned) {
            EXPECT_EQ(user.boxes().last().style, mb::Exclamation);
        }
    }
}

TEST_F(PreferencesWindow, TypedLockOutMinutesOutsideOneTo999StoreTen) {
    // The box takes three digits, so typing 1000 leaves 100, which is in range and is stored as it
    // stands. The empty box and 0 fall back to 10.
    const struct {
        const char* typed;
        qint16 stored;
    } cases[] = {{"", 10}, {"0", 10}, {"1", 1}, {"999", 999}, {"1000", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        gCurrentUser.TIME_TO_LOCKOUT = 60;
        QPointer<frmPMPref> window = open();
        activateWindow(*window);
        window->mtxTimetoLockout->setFocus();
        settle();
        // Delete takes out the old 60, so that the empty case really leaves an empty box. Keys go
        // to the widget that has the focus, and they are used instead of setText so that the limit
        // on typed digits takes part.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        window->OKButton_Click();
        ASSERT_TRUE(closed(window));
        EXPECT_EQ(gCurrentUser.TIME_TO_LOCKOUT, c.stored);
        EXPECT_EQ(storedPreferences().TIME_TO_LOCKOUT, c.stored);
    }
}

TEST_F(PreferencesWindow, StoredPositionsWiderThanTheirBoxesAreKeptWhole) {
    // A window closed on a wide screen stores positions of four digits; the boxes take three when typed.
    gCurrentUser.MAIN_SCREEN_X = 1500;
    gCurrentUser.FORMFILLER_Y = 1080;
    QPointer<frmPMPref> window = open();
    EXPECT_EQ(window->mtxTVKMainStartX->text(), QStringLiteral("1500"));
    activateWindow(*window);
    QTest::mouseClick(window->OKButton, Qt::LeftButton);
    ASSERT_TRUE(closed(window));
    // A box that cut its text to three digits would store 150 here and 108 below.
    EXPECT_EQ(storedPreferences().MAIN_SCREEN_X, 1500);
    EXPECT_EQ(storedPreferences().FORMFILLER_Y, 1080);
}

TEST_F(PreferencesWindow, SwitchingTheLockOutOnStartsItsTimerAtOnce) {
    gCurrentUser.AUTOLOCKOUT = false;
    frmLogin& login = LoginWindow();
    // With the timer stopped and five idle minutes counted, the running timer and the 0 at the end
    // can come from OK alone.
    login.LockOutTimer.stop();
    gIdleMinutes = 5;
    QPointer<frmPMPref> window = open();
    EXPECT_FALSE(window->mtxTimetoLockout->isEnabled());
    // click() also emits clicked(), which setChecked() does not, so the box behaves as under the
    // user's mouse.
    window->chkAutoLockout->click();
    EXPECT_TRUE(window->mtxTimetoLockout->isEnabled());
    EXPECT_FALSE(login.LockOutTimer.isActive()) << "nothing takes effect before OK";

    window->OKButton_Click();

    EXPECT_TRUE(closed(window));
    EXPECT_TRUE(login.LockOutTimer.isActive());
    EXPECT_EQ(gIdleMinutes, 0);
    EXPECT_TRUE(gCurrentUser.AUTOLOCKOUT);
    EXPECT_TRUE(storedPreferences().AUTOLOCKOUT);
}

TEST_F(PreferencesWindow, MinutesSpinButtonsStepByTheMouseButton) {
    // The right button's larger step stops at the bounds, so 995 goes up to 999 and 5 goes down to
    // 1. The middle button does not step, yet the text is read as a number and written back: 007
    // becomes 7.
    const struct {
        bool up;
        Qt::MouseButton button;
        const char* before;
        const char* after;
    } cases[] = {
        {true, Qt::LeftButton, "5", "6"},   {true, Qt::RightButton, "995", "999"}, {true, Qt::LeftButton, "999", "999"},
        {false, Qt::RightButton, "5", "1"}, {false, Qt::LeftButton, "1", "1"},     {true, Qt::MiddleButton, "007", "7"},
    };
    frmPMPref window;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.up ? "up from " : "down from ") + c.before);
        window.mtxTimetoLockout->setText(c.before);
        QTest::mouseClick(c.up ? window.cmdIncreaseLockoutTime : window.cmdDecreaseLockoutTime, c.button);
        EXPECT_EQ(window.mtxTimetoLockout->text(), c.after);
    }
}

TEST_F(PreferencesWindow, CancelAsksOnlyAboutComparedChanges) {
    QPointer<frmPMPref> window = open();
    // Neither of these two options is compared on Cancel, so the window closes without a question
    // and the changes are dropped.
    window->optClkOpensWhichForm[3]->setChecked(true);
    window->optGoButtonAction[1]->setChecked(true);
    window->CancelButton_Click();
    EXPECT_TRUE(closed(window)) << "the tray and Go options are not compared";
    EXPECT_EQ(storedPreferences().SYSTRAY_CLK_ACTION, 0);

    const qint16 minutes = gCurrentUser.TIME_TO_LOCKOUT;
    window = open();
    window->mtxTimetoLockout->setText(QStringLiteral("42"));
    user.answerNextBox(mb::No, "The preferences changes you have made will be lost if you cancel. Are you sure?");
    window->CancelButton_Click();
    ASSERT_FALSE(window.isNull());
    // The parts of a box's style are added into one value. With the second button as default, a
    // plain Return answers No and keeps the changes.
    EXPECT_EQ(user.boxes().last().style, mb::Question + mb::YesNo + mb::DefaultButton2);
    // A part of the prompt is enough to match a queued answer.
    user.answerNextBox(mb::Yes, "will be lost if you cancel");
    window->CancelButton_Click();
    EXPECT_TRUE(closed(window));
    EXPECT_EQ(gCurrentUser.TIME_TO_LOCKOUT, minutes);
    EXPECT_EQ(storedPreferences().TIME_TO_LOCKOUT, minutes);
}

TEST_F(PreferencesWindow, NoScreenSizeTickedWarnsAndStoresAllowAll) {
    gCurrentUser.AVAIL_SCREENS_ON_RESIZE = QStringLiteral(" '1', '3',");
    QPointer<frmPMPref> window = open();
    EXPECT_FALSE(window->ChkAvailableScreens[0]->isChecked());
    EXPECT_TRUE(window->ChkAvailableScreens[3]->isChecked());
    for (QCheckBox* box : window->ChkAvailableScreens)
        box->setChecked(false);
    user.answerNextBox(mb::OK, "Warning, You have not selected at least one of the check boxes in the Available "
                               "Screen Sizes Section.");
    window->OKButton_Click();
    ASSERT_TRUE(closed(window));
    EXPECT_EQ(storedPreferences().AVAIL_SCREENS_ON_RESIZE, "");

    window = open();
    // The reopened window has put the full list into gCurrentUser by itself, with no box ticked by
    // hand. The next OK then stores that list.
    EXPECT_EQ(gCurrentUser.AVAIL_SCREENS_ON_RESIZE, AllSizes);
    for (QCheckBox* box : window->ChkAvailableScreens)
        EXPECT_TRUE(box->isChecked());
    window->OKButton_Click();
    EXPECT_TRUE(closed(window));
    EXPECT_EQ(storedPreferences().AVAIL_SCREENS_ON_RESIZE, AllSizes);
}

TEST_F(PreferencesWindow, ReturningToTheLoginScreenIsAskedAsALogOut) {
    gCurrentUser.EXIT_ON_LOGOUT = true;
    QPointer<frmPMPref> window = open();
    // The box says the opposite of the field: an exit on log-out shows it clear, and ticking it
    // stores false.
    EXPECT_FALSE(window->chkExitAction->isChecked());
    window->chkExitAction->setChecked(true);
    window->OKButton_Click();
    ASSERT_TRUE(closed(window));
    EXPECT_FALSE(storedPreferences().EXIT_ON_LOGOUT);

    window = open();
    user.answerNextBox(mb::No, "Are you sure you want to logout?");
    window->cmdLogUserOut_Click();
    EXPECT_FALSE(LoginWindow().TimerLogOutUserSub.isActive());
    user.answerNextBox(mb::Yes, "Are you sure you want to logout?");
    window->cmdLogUserOut_Click();
    // Yes marks the log-out and starts the timer; the log-out itself is left to the timer, after
    // the handler has returned.
    EXPECT_TRUE(gLoggingOut);
    EXPECT_TRUE(LoginWindow().TimerLogOutUserSub.isActive());
}

TEST_F(PreferencesWindow, HidingTheTaskBarPanelsIsDeferredAndExplainedWithoutATrayIcon) {
    // The missing tray icon is what brings the explanation at OK; the new value is stored all the
    // same.
    gGlobalPrefs.Systray_Icon_Enabled = false;
    gCurrentUser.TASKBAR_PANELS = true;
    QPointer<frmPMPref> window = open();
    window->chkShowInTaskBar->click();
    EXPECT_TRUE(gCurrentUser.TASKBAR_PANELS);
    user.answerNextBox(mb::OK, "The Taskbar panels cannot be disabled when the System Tray Icon is hidden.\r\n"
                               "Taskbar display changes will not occur until System Tray Icon has been enabled.\r\n"
                               "The Systray Icon can be enabled from the Global Preferences screen.");
    window->OKButton_Click();
    // OK leaves code 3 for the login window's timer instead of hiding the panels itself. The code
    // is checked before closed(), because that lets events run and the timer could then act.
    EXPECT_EQ(gDeferredActionCode, 3);
    EXPECT_TRUE(LoginWindow().TimerDelyedSubCall.isActive());
    EXPECT_TRUE(closed(window));
    EXPECT_FALSE(storedPreferences().TASKBAR_PANELS);
}

// A password screen that records what the preferences window applies to it.
class RecordingPasswordScreen : public QWidget, public MainForm, public PasswordScreenSettings {
public:
    // The flag has to follow the window's life: raised here and lowered in Form_Unload.
    RecordingPasswordScreen() { gPasswordScreenLoaded = true; }
    QWidget& window() override { return *this; }
    void Form_Unload() override { gPasswordScreenLoaded = false; }
    void setServicePredictiveText(bool on) override { predictiveText.append(on); }
    void setPasswordCopyShown(bool shown) override { copyShown.append(shown); }

    // The lists keep each call instead of the last value, so that a test can also see how often a
    // setting was applied.
    QList<bool> predictiveText;
    QList<bool> copyShown;
};

TEST_F(PreferencesWindow, AnOpenPasswordScreenShowsTheNewSettingsAtOnce) {
    // The screen already loaded has to go, so that MainWindow below builds a new one from the
    // factory registered next.
    UnloadMainWindow(MainWindowId::PasswordScreen);
    RegisterMainFormFactory(MainWindowId::PasswordScreen, [] { return new RecordingPasswordScreen; });
    // A dynamic_cast to a reference throws when the type is wrong, so a screen from another
    // factory would end the test here.
    auto& screen = dynamic_cast<RecordingPasswordScreen&>(MainWindow(MainWindowId::PasswordScreen));
    gCurrentUser.PREDICTIVETEXT = true;
    gCurrentUser.BUFFER_KEYS_DIS = true;
    QPointer<frmPMPref> window = open();
    window->ChkPredText->setChecked(false);
    window->chkBufferKeys->setChecked(false);
    QTest::mouseClick(window->OKButton, Qt::LeftButton);
    EXPECT_TRUE(closed(window));
    EXPECT_EQ(screen.predictiveText, QList<bool>{false});
    EXPECT_EQ(screen.copyShown, QList<bool>{false});

    window = open();
    // Nothing was changed before this second OK. The copy setting is applied again all the same,
    // which gives it two entries against one for the predictive text.
    QTest::mouseClick(window->OKButton, Qt::LeftButton);
    EXPECT_EQ(screen.predictiveText, QList<bool>{false}) << "predictive text is set only when it changed";
    EXPECT_EQ(screen.copyShown, (QList<bool>{false, false}));
    // The reference screen is no longer valid after this, so its lists are read before.
    UnloadMainWindow(MainWindowId::PasswordScreen);
}

TEST_F(PreferencesWindow, OpenedByTheManagerItsOKEndsTheModalShowAndTheRegistration) {
    // OpenSubForm does not return while the window is open, so the work on the window is handed to
    // its modal loop beforehand.
    whenModal([] {
        auto* window = qobject_cast<frmPMPref*>(gSubForms[PreferencesId].data());
        ASSERT_TRUE(window && window->isVisible());
        window->mtxFFStartY->setText(QStringLiteral("77"));
        window->OKButton_Click();
    });
    OpenSubForm(PreferencesId, 1, 0, true);
    settle();
    EXPECT_FALSE(gSubForms[PreferencesId]);
    // The manager keeps the window in a slot and on a stack; an entry left in either would outlive
    // the window.
    EXPECT_TRUE(SubFormStack().IsStackEmpty());
    EXPECT_EQ(storedPreferences().FORMFILLER_Y, 77);
}

// The user closes the window from its title bar.
void closeByTheUser(QWidget& window) {
    QCloseEvent close;
    // Qt marks events that come from the window system as spontaneous. Without the mark the close
    // would look like a call of close() from code.
    QSpontaneKeyEvent::setSpontaneous(&close);
    // notify, unlike sendEvent, keeps the event spontaneous.
    QApplication::instance()->notify(&window, &close);
}

TEST_F(PreferencesWindow, ClosingTheWindowIsACancel) {
    QPointer<frmPMPref> window = open();
    window->mtxFFStartY->setText(QStringLiteral("77"));
    // The question does not come within this call but later from the event loop. That is why its
    // answer is queued after the close and before settle(), unlike in the tests that click a
    // button.
    closeByTheUser(*window);
    user.answerNextBox(mb::No, "will be lost if you cancel");
    settle();
    EXPECT_TRUE(window->isVisible()) << "No keeps the window open";

    closeByTheUser(*window);
    user.answerNextBox(mb::Yes, "will be lost if you cancel");
    EXPECT_TRUE(closed(window));
    // The 77 typed above never reached storage, where the position is still 0.
    EXPECT_EQ(storedPreferences().FORMFILLER_Y, 0);
}

TEST_F(PreferencesWindow, HelpShowsTheTopicOfTheCurrentTab) {
    QPointer<frmPMPref> window = open();
    for (int tab = 0; tab < window->SSTab1->count(); ++tab) {
        SCOPED_TRACE(tab);
        window->SSTab1->setCurrentIndex(tab);
        window->cmdHelp_Click();
        // The topic follows the tab's position: index 0 gives 5000 and index 2 gives 5200. A tab
        // inserted between two others would shift the topics expected after it.
        EXPECT_EQ(shownHelpTopicClosingHelp(), 5000 + 100 * tab);
    }
}

// Account removal.

class AccountRemoval : public PreferencesWindow {
protected:
    void SetUp() override {
        PreferencesWindow::SetUp();
        // Makes Alice the last user in storage, so that the removal has a name to clear there.
        gGlobalPrefs.Last_User_Logged_In = Alice;
        ASSERT_EQ(SetGlobalPrefs(gGlobalPrefs, PrefsGroupGeneral), 0);
        // Worked out while the account still exists; the tests look for this path after its
        // removal.
        file = accountDatabaseFile();
        ASSERT_EQ(file, QDir::cleanPath(databaseFile(Alice))) << "the relative location resolves to the account's file";
        ASSERT_TRUE(QFile::exists(file));
    }

    // Answers every question up to the last confirmation, which must name the file when it is to go.
    void confirmRemoval(int alsoTheFile) {
        // The answers stand in the order the program asks: the account, its file, the password,
        // the last confirmation. They are only queued here, so this has to be called before the
        // removal starts.
        user.answerNextBox(mb::OK, "Are you sure you wish to remove the account with username >alice< from the "
                                   "Master Database?");
        user.answerNextBox(alsoTheFile, "Do you also want to permently remove the associated User Database for "
                                        "user >alice<? \r\nWARNING:");
        answerPasswordCheck(AlicePassword);
        // The last question has two forms. With Yes it names the full path, so a wrong path would
        // not match; with No it must not speak of deleting the file.
        user.answerNextBox(mb::OK, alsoTheFile == mb::Yes
                                       ? QStringLiteral("User, >alice< will now be deleted from the Master Database."
                                                        "\r\nAlso, the User Database for this user which is "
                                                        "located at,\r\n\r\n") +
                                             file + QStringLiteral("\r\n\r\nwill permently be deleted from the disk.")
                                       : QStringLiteral("User, >alice< will now be deleted from the Master Database."
                                                        "\r\n                  Click OK to continue or Cancel"));
    }

    static GlobalPrefsRecord storedGlobalPrefs() {
        GlobalPrefsRecord stored;
        EXPECT_EQ(GetGlobalPrefs(stored), 0);
        return stored;
    }

    QString file;
};

TEST_F(AccountRemoval, RemovesTheRowAndTheFileOfARelativeLocation) {
    gCurrentUser.EXIT_ON_LOGOUT = true;
    QPointer<frmPMPref> window = open();
    confirmRemoval(mb::Yes);
    user.answerNextBox(mb::OK,
                       "The user account has been successfully deleted. Application will return to login screen.");

    window->cmdRemoveAccount_Click();

    EXPECT_EQ(checkReason, 3);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(UserExists(Alice));
    EXPECT_FALSE(gUserDB);
    // The database is given up before the log-out runs, and this flag is set along with it. After
    // a refusal it stays false.
    EXPECT_TRUE(gSkipRecordsetClose);
    EXPECT_EQ(storedGlobalPrefs().Last_User_Logged_In, "");
    EXPECT_EQ(user.boxes().last().style, mb::Information);
    // The removal ends with the log-out merely scheduled, so the preferences window's code can
    // finish first.
    EXPECT_TRUE(LoginWindow().TimerLogOutUserSub.isActive());
    EXPECT_FALSE(gCurrentUser.EXIT_ON_LOGOUT) << "the log-out returns to the login window as the message says";
}

TEST_F(AccountRemoval, NoToTheSecondQuestionKeepsTheFile) {
    QPointer<frmPMPref> window = open();
    confirmRemoval(mb::No);
    user.answerNextBox(mb::OK, "The user account has been successfully deleted.");
    window->cmdRemoveAccount_Click();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(UserExists(Alice));
    // The session's database is closed even though its file stays on the disk.
    EXPECT_FALSE(gUserDB);
}

TEST_F(AccountRemoval, AFileThatCannotBeDeletedIsReportedNotSuccess) {
    // The file goes from under the open database, so its deletion at the end fails.
    ASSERT_TRUE(QFile::remove(file));
    QPointer<frmPMPref> window = open();
    confirmRemoval(mb::Yes);
    user.answerNextBox(mb::OK, "The user account could not be removed completely:\r\nThe User Database at " + file +
                                   " could not be deleted.");
    window->cmdRemoveAccount_Click();
    EXPECT_EQ(user.boxes().last().style, mb::Critical);
    // A file that cannot be deleted does not bring the row back, and the log-out follows as it
    // does after a success.
    EXPECT_FALSE(UserExists(Alice));
    EXPECT_TRUE(LoginWindow().TimerLogOutUserSub.isActive());
}

TEST_F(AccountRemoval, TheAccountsBrowserDataGoesWithItSoANewAccountOfTheSameNameStartsWithout) {
    TestHttpServer site;
    site.addPage("/visit", "<html><head><title>Visit</title></head><body>welcome</body></html>");
    // Max-Age makes this a lasting cookie, which a browser keeps for a day (86400 seconds) beyond
    // the end of its session. A session cookie might vanish by itself and prove nothing.
    site.setCookie("/visit", "session=s1; Max-Age=86400; Path=/");
    browsertesting::openWindow(site.url("/visit"));
    const QDir browser(programFolder() + QStringLiteral("/browser"));
    // The visit has to leave a folder behind, or the empty list after the removal would say
    // nothing.
    ASSERT_EQ(browser.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

    QPointer<frmPMPref> window = open();
    // No keeps the user database; the browser data must go whatever the answer about the file.
    confirmRemoval(mb::No);
    user.answerNextBox(mb::OK, "The user account has been successfully deleted.");
    QTest::mouseClick(window->cmdRemoveAccount, Qt::LeftButton);
    EXPECT_EQ(ShellWindows::Count(), 0) << "its browser windows closed";
    EXPECT_EQ(browser.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());

    // The log-out runs from a timer, so the test waits for it before it creates an account of the
    // same name.
    ASSERT_TRUE(QTest::qWaitFor([] { return gLoggedInUserName.isEmpty(); }));
    createAccount(Alice, QStringLiteral("Another-3"));
    logIn(Alice, QStringLiteral("Another-3"));
    // The same page is visited under the new account: a cookie kept from the old one would be sent
    // with this request.
    browsertesting::openWindow(site.url("/visit"));
    EXPECT_EQ(site.cookiesSent().last(), "");
}

TEST_F(AccountRemoval, WhileTheNetworkPasswordDialogAsksTheWindowAndTheBrowserDataGoOnceItHasEnded) {
    TestHttpServer site;
    site.addPage("/visit", "<html><body><a id=secret href=/secret>secret</a></body></html>");
    site.setCookie("/visit", "session=s1; Max-Age=86400; Path=/");
    site.addPage("/secret", "<html><body>secret</body></html>");
    // Asking for a login on this page is what brings up the network password dialog.
    site.requireLogin("/secret", "carol", "Hidden-4", "Back office");
    const QPointer<BrowserWindow> browser = browsertesting::openWindow(site.url("/visit"));
    const QDir folders(programFolder() + QStringLiteral("/browser"));
    QPointer<frmPMPref> window = open();

    // The dialog waits for the site's login; the user turns to the preferences and removes the account.
    bool removed = false;
    QTimer removal;
    // The dialog comes up at a moment the test cannot know, so the timer looks for it every 20 ms.
    QObject::connect(&removal, &QTimer::timeout, [&] {
        if (removed || !qobject_cast<NetworkLoginDialog*>(QApplication::activeModalWidget()))
            return;
        // Set before the click, because the removal runs loops of its own in which this timer
        // fires again; the steps must not start twice.
        removed = true;
        confirmRemoval(mb::No);
        user.answerNextBox(mb::OK, "The user account has been successfully deleted.");
        QTest::mouseClick(window->cmdRemoveAccount, Qt::LeftButton);
    });
    removal.start(20);
    browsertesting::clickOn(browser, "secret");
    ASSERT_TRUE(browsertesting::waitFor([&] { return removed; }));
    removal.stop();

    EXPECT_FALSE(UserExists(Alice));
    // Nobody has answered the network dialog, so the removal has to end it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog has ended";
    // The browser window and its folder go later than the dialog, as the window must not be
    // deleted while the dialog's loop still runs on it. Both are therefore waited for.
    EXPECT_TRUE(browsertesting::waitFor([&] { return browser.isNull(); }));
    EXPECT_EQ(ShellWindows::Count(), 0);
    EXPECT_TRUE(
        browsertesting::waitFor([&] { return folders.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(); }));
}

TEST_F(AccountRemoval, ARowThatCannotBeReadStopsBeforeAnythingIsRemoved) {
    // The name changes in memory alone. Alice's row is untouched, and no row is found for the new
    // name.
    gCurrentUser.UserName = QStringLiteral("nobody");
    QPointer<frmPMPref> window = open();
    user.answerNextBox(mb::OK, "with username >nobody<");
    user.answerNextBox(mb::Yes, "for user >nobody<");
    // The password is still accepted under the changed name, so the removal gets as far as reading
    // the row and fails there.
    answerPasswordCheck(AlicePassword);
    user.answerNextBox(mb::OK, "The account >nobody< could not be read from the Master Database. Nothing has been "
                               "removed.");
    window->cmdRemoveAccount_Click();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(UserExists(Alice));
    EXPECT_TRUE(gUserDB);
    EXPECT_FALSE(LoginWindow().TimerLogOutUserSub.isActive());
}

TEST_F(AccountRemoval, EveryRefusalEndsBeforeAnythingIsRemoved) {
    // One window serves for all four refusals, each a step later than the one before: the first
    // question, the second, the password, the last confirmation.
    QPointer<frmPMPref> window = open();
    user.answerNextBox(mb::Cancel, "Are you sure you wish to remove");
    window->cmdRemoveAccount_Click();

    user.answerNextBox(mb::OK, "Are you sure you wish to remove");
    user.answerNextBox(mb::Cancel, "Do you also want to permently remove");
    window->cmdRemoveAccount_Click();

    user.answerNextBox(mb::OK, "Are you sure you wish to remove");
    user.answerNextBox(mb::Yes, "Do you also want to permently remove");
    answerPasswordCheck(QString());
    user.answerNextBox(mb::OK, "Remove Account Action Cancelled!");
    window->cmdRemoveAccount_Click();

    user.answerNextBox(mb::OK, "Are you sure you wish to remove");
    user.answerNextBox(mb::Yes, "Do you also want to permently remove");
    answerPasswordCheck(AlicePassword);
    user.answerNextBox(mb::Cancel, "Click OK to continue or Cancel to Quit?");
    window->cmdRemoveAccount_Click();

    // Checking once at the end is enough, since a row or file removed in an earlier round would
    // still be missing.
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(UserExists(Alice));
    EXPECT_TRUE(gUserDB);
    // The flag is still clear, so a later log-out closes the session in the usual way.
    EXPECT_FALSE(gSkipRecordsetClose);
    EXPECT_FALSE(window.isNull());
}

// The user logs out from the tray while a window the preferences opened modally waits: the code after that window
// shows nothing of the ended session, and the preferences window is not deleted under its loops.
TEST_F(PreferencesWindow, ALogOutUnderAWindowItOpenedStopsItsCodeAndKeepsItUntilItsLoopsReturn) {
    const struct {
        const char* window;
        std::function<void(frmPMPref&)> open;
    } cases[] = {
        {"the start-up windows dialog",
         [this](frmPMPref& preferences) {
             // Set from within the callback of the preferences window, so it runs one level
             // deeper, when the start-up dialog is open on top.
             whenModal([this] {
                 ASSERT_NE(qobject_cast<frmSetStartUpWindows*>(QApplication::activeModalWidget()), nullptr);
                 logOutFromTheTray();
             });
             QTest::mouseClick(preferences.cmdWindowsOnStartup, Qt::LeftButton);
         }},
        {"the password re-entry of the account's removal",
         [this](frmPMPref& preferences) {
             user.answerNextBox(mb::OK, QStringLiteral("Are you sure you wish to remove the account"));
             user.answerNextBox(mb::No, QStringLiteral("Do you also want to permently remove"));
             // The callback logs out without giving the dialog a password, so it is the log-out
             // that has to end the dialog.
             onPasswordCheck([this](frmPwdCheck&) { logOutFromTheTray(); });
             QTest::mouseClick(preferences.cmdRemoveAccount, Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // The round before ended with a log-out.
        if (gLoggedInUserName.isEmpty())
            logIn(Alice, AlicePassword);
        QPointer<frmPMPref> preferences;
        // A value that no deletion can give, so that a window never deleted is not taken for one
        // deleted at level 0.
        int loopsAtDeletion = -1;
        // The context of the connection below. Declared after loopsAtDeletion, it is destroyed
        // first and cuts the connection before the variable the handler writes to is gone.
        QObject watch;
        whenModal([&] {
            preferences = qobject_cast<frmPMPref*>(gSubForms[PreferencesId].data());
            ASSERT_TRUE(preferences && preferences->isVisible());
            // loopLevel() counts the event loops running in this thread. The test runs in none of
            // its own, so 0 means that the modal loops have all returned, while 1 or more means
            // the window went under code still to be resumed.
            QObject::connect(preferences, &QObject::destroyed, &watch,
                             [&] { loopsAtDeletion = QThread::currentThread()->loopLevel(); });
            c.open(*preferences);
        });
        const qsizetype boxesBefore = user.boxes().size();
        user.chooseNextMenuItem(QStringLiteral("Preferences"));
        // The preferences open modally within this click, so it does not return until the loops
        // started from the callback have ended.
        user.clickTray(DesktopBackend::TrayRightButtonUp);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preferences.isNull(); }, 2000)) << "the preferences window stays";
        settle();

        EXPECT_EQ(loopsAtDeletion, 0) << "the preferences window went while its code ran in a modal loop";
        EXPECT_TRUE(gLoggedInUserName.isEmpty());
        EXPECT_TRUE(UserExists(Alice));
        EXPECT_TRUE(user.allAnswersUsed());
        // Looks at the boxes of this round alone. The questions asked before the log-out may
        // appear; a box about a result or a refusal would mean that code after the closed dialog
        // ran on.
        for (qsizetype i = boxesBefore; i < user.boxes().size(); ++i) {
            const QString& prompt = user.boxes()[i].prompt;
            EXPECT_TRUE(prompt.startsWith(QStringLiteral("Are you sure you")) || prompt.startsWith("Do you also"))
                << "a box after the log-out: " << prompt.toStdString();
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
