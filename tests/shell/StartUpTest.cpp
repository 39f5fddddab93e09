/*
 * Runs the login window's start-up against a scripted desktop and looks at what it leaves: the
 * account list, the tray icon, the help window and the master database. Accounts, stored
 * preferences and box answers have to be prepared before startUp or Form_Load, because the
 * start-up reads them as it runs. Effects that go through the event loop, such as unloading the
 * window, are checked after settle.
 */
#include "ShellFixture.h"

#include "base/ProgramFolder.h"
#include "shell/SessionState.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "storage/basFileHandling.h"
#include "storage/modMasterDBDataAccess.h"

#include <QApplication>
#include <QFile>

namespace {

using StartUpTest = ShellTest;

TEST_F(StartUpTest, WithoutAccountsTheLoginControlsAreDisabledAndSaySo) {
    frmLogin& login = startUp();

    EXPECT_FALSE(login.cmbUsername->isEnabled());
    EXPECT_FALSE(login.txtPassword->isEnabled());
    EXPECT_EQ(login.cmbUsername->currentText(), QStringLiteral("NO ACCOUNTS SET UP"));
    EXPECT_EQ(login.lblVersion->text(), QStringLiteral("Version 2.0.0"));
    EXPECT_TRUE(login.isVisible());
}

TEST_F(StartUpTest, ListsTheAccountsAndPreselectsTheLastUser) {
    createAccount(QStringLiteral("alice"), QStringLiteral("pw-alice"));
    createAccount(QStringLiteral("bob"), QStringLiteral("pw-bob"));
    // The list puts alice first, so bob in the box can only come from the stored last user.
    storeGlobalPrefs([](GlobalPrefsRecord& prefs) { prefs.Last_User_Logged_In = QStringLiteral("bob"); });

    frmLogin& login = startUp();

    ASSERT_TRUE(login.cmbUsername->isEnabled());
    EXPECT_TRUE(login.txtPassword->isEnabled());
    ASSERT_EQ(login.cmbUsername->count(), 2);
    EXPECT_EQ(login.cmbUsername->itemText(0), QStringLiteral("alice"));
    EXPECT_EQ(login.cmbUsername->itemText(1), QStringLiteral("bob"));
    EXPECT_EQ(login.cmbUsername->currentText(), QStringLiteral("bob"));
}

TEST_F(StartUpTest, ALastUserNoLongerListedIsStillPutIntoTheBox) {
    createAccount(QStringLiteral("alice"), QStringLiteral("pw-alice"));
    storeGlobalPrefs([](GlobalPrefsRecord& prefs) { prefs.Last_User_Logged_In = QStringLiteral("gone"); });

    frmLogin& login = startUp();

    // The stored name is shown as text without becoming an entry: the list holds alice alone.
    EXPECT_EQ(login.cmbUsername->count(), 1);
    EXPECT_EQ(login.cmbUsername->currentText(), QStringLiteral("gone"));
}

TEST_F(StartUpTest, ThePasswordBoxEmptiesWhenTheWindowTakesOverFromAnotherOfTheProgramsWindowsOnly) {
    createAccount(QStringLiteral("alice"), QStringLiteral("pw-alice"));
    frmLogin& login = startUp();
    QWidget otherWindow;
    otherWindow.show();
    const struct {
        const char* name;
        // The windows made active in turn between leaving the login window and coming back to it.
        QList<QWidget*> activeMeanwhile; // null: another program
        QString left;
    } cases[] = {
        {"back from another program", {nullptr}, QStringLiteral("half-typed")},
        {"back from another window of the program", {&otherWindow}, QString()},
        {"back from another program through another window", {nullptr, &otherWindow}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setActiveWindow(&login);
        // Typed after the activation, since becoming active may itself empty the box.
        login.txtPassword->setText(QStringLiteral("half-typed"));

        // The third case goes to another program first and then to the other window. The box must
        // still empty, so the window active just before the return decides, not the first one.
        for (QWidget* window : c.activeMeanwhile)
            QApplication::setActiveWindow(window);
        QApplication::setActiveWindow(&login);

        EXPECT_EQ(login.txtPassword->text(), c.left);
    }

    // Hiding and showing the window empties the box as well, with no other window involved.
    login.hide();
    login.txtPassword->setText(QStringLiteral("half-typed"));
    login.show();
    EXPECT_TRUE(login.txtPassword->text().isEmpty()) << "shown again";
}

TEST_F(StartUpTest, ASecondInstanceSaysSoAndEndsWithoutOpeningTheMasterDatabase) {
    user.otherInstance = true;
    user.answerNextBox(mb::OK, QStringLiteral("Tarvik is already running on this machine"));

    // Form_Load is called directly because this start-up ends with the login window gone, leaving
    // none to return.
    LoginWindow().Form_Load();
    settle();

    EXPECT_EQ(LoginWindowIfLoaded(), nullptr);
    EXPECT_FALSE(gMasterDB);
    // One box in all: the start-up stops at the notice and asks nothing further.
    EXPECT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes().front().style, mb::Exclamation);
}

TEST_F(StartUpTest, OnANewMachineTheFirstUseSetUpAsksNothingAndTheAccountCanBeCreated) {
    makeFirstUse();
    // The only answer supplied; any other question during the set-up would fail the test.
    user.answerNextBox(mb::OK, QStringLiteral("Initialising Tarvik for first time use."));

    frmLogin& login = startUp();

    ASSERT_TRUE(gMasterDB);
    EXPECT_EQ(login.cmbUsername->currentText(), QStringLiteral("NO ACCOUNTS SET UP"));
    // The marker has to go, or the next start would again find it in place.
    EXPECT_FALSE(QFile::exists(toLocalPath(FirstUseMarkerPath())));
}

TEST_F(StartUpTest, TheTrayIconIsAddedAndHookedWhenEnabled) {
    frmLogin& login = startUp();

    EXPECT_EQ(user.trayTip(), QStringLiteral("Tarvik"));
    EXPECT_TRUE(login.trayHooked());
}

TEST_F(StartUpTest, WithoutATrayTheIconIsNotHookedAndMinimisingKeepsTheWindow) {
    user.trayAvailable = false;
    frmLogin& login = startUp();
    // The preference is still on, so it is the missing tray alone that keeps the icon unhooked and
    // the window on screen.
    ASSERT_TRUE(gGlobalPrefs.Systray_Icon_Enabled);
    EXPECT_FALSE(login.trayHooked());

    login.showMinimized();
    settle();

    EXPECT_TRUE(login.isVisible());
}

TEST_F(StartUpTest, MinimisingHidesTheWindowToTheTrayOnlyWhileTheIconIsEnabled) {
    frmLogin& login = startUp();
    login.showMinimized();
    settle();
    EXPECT_FALSE(login.isVisible());

    // The first half left the window hidden; it must be back before the second minimising can show
    // a difference.
    login.showNormal();
    gGlobalPrefs.Systray_Icon_Enabled = false;
    login.showMinimized();
    settle();
    EXPECT_TRUE(login.isVisible());
}

TEST_F(StartUpTest, CancelUnloadsTheWindowRemovingTheIcon) {
    frmLogin& login = startUp();

    login.cmdCancel_Click();
    settle();

    EXPECT_EQ(LoginWindowIfLoaded(), nullptr);
    EXPECT_TRUE(user.trayTip().isEmpty());
    // Exactly one removal, so the unload does not take the icon away twice.
    EXPECT_EQ(user.trayRemovals(), 1);
}

TEST_F(StartUpTest, TheAboutWindowOpenedHereGoesWithTheProgram) {
    frmLogin& login = startUp();

    login.cmdAboutCredits_Click();
    EXPECT_TRUE(gAboutBoxOpen);
    // Must be found here, or its absence after Cancel would prove nothing.
    ASSERT_NE(visibleWindowTitled(QStringLiteral("Tarvik - About")), nullptr);

    login.cmdCancel_Click();
    settle();
    EXPECT_FALSE(gAboutBoxOpen);
    EXPECT_EQ(visibleWindowTitled(QStringLiteral("Tarvik - About")), nullptr);
}

TEST_F(StartUpTest, HelpShowsTheLoginTopicAndTheStartPageWhenAskedForAtStartUp) {
    storeGlobalPrefs([](GlobalPrefsRecord& prefs) { prefs.HelpScreenAtStartup = true; });
    frmLogin& login = startUp();
    ASSERT_TRUE(gHelpWindowHandle);
    // Topic 1000 is the start page the preference asks for; the login window's own Help button
    // then moves the same help window to topic 2000.
    EXPECT_EQ(gHelpWindowHandle->CurrentTopic(), 1000);

    login.cmdHelp_Click();
    EXPECT_EQ(gHelpWindowHandle->CurrentTopic(), 2000);
}

TEST_F(StartUpTest, AnUnusableMasterDatabaseChoiceEndsTheProgramAtOnce) {
    QFile::remove(toLocalPath(DefaultMasterDBPath()));
    // The answers are queued in the order the start-up asks: the missing database, the notice
    // before the file dialog, the dialog itself, and the complaint about its result, where Cancel
    // gives up.
    user.answerNextBox(mb::No, QStringLiteral("Cannot find Master Database"));
    user.answerNextBox(mb::OK, QStringLiteral("In the next screen"));
    user.answerNextFileDialog(QString());
    user.answerNextBox(mb::Cancel, QStringLiteral("You have not selected a valid Master Database."));

    LoginWindow().Form_Load();

    // There is no settle before this check, so the request to end must be made within Form_Load
    // itself. The scripted desktop only counts it, and the test runs on.
    EXPECT_EQ(user.programEndRequests(), 1);
    EXPECT_TRUE(user.trayTip().isEmpty());
}

} // namespace
