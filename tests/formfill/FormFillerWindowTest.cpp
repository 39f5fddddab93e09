/*
 * Drives the form filler window through its handlers and checks the record shown, the stored data
 * and the state of the session. The tab in front decides whether a command acts on identities or
 * on cards, so tests choose the tab first. Answers to message boxes and menu choices are queued on
 * the simulated user before the call that needs them, and allAnswersUsed() later proves that they
 * were asked for. Much of the state checked is global, such as gFormFillerRecord, gSubForms and
 * gUserDB, so several tests set or reset it by hand.
 */
#include "FormFillerFixture.h"

#include "formfill/frmAutoFillerInsert.h"

#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmPMPref.h"
#include "storage/basFileHandling.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserPreferences.h"
#include "widgets/AutoFillComboBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using FormFillerWindowTest = FormFillerTest;

// Keys into txtInfo. Both boxes hold text that contains the sample record's number, so they tell
// which record is drawn.
constexpr int EmailBox = 2;
constexpr int CardNumberBox = 104;

// Puts a mark in a box of the kind shown, so a test sees whether the window drew the record again.
QLineEdit* markedBox(frmAutoFiller& window, bool card) {
    QLineEdit* box = window.txtInfo.at(card ? CardNumberBox : EmailBox);
    // No sample record contains this text, so a box that still holds it was not written to.
    box->setText(QStringLiteral("not redrawn"));
    return box;
}

TEST_F(FormFillerWindowTest, NavigationMovesWithinTheKindShownAndStopsAtEitherEnd) {
    addIdentities(3);
    addCards(2);
    frmAutoFiller& shown = window();
    // There are three identities but two cards, so the same step from record 2 gives 3 for an
    // identity and stays at 2 for a card. Cases that start at the limit they move towards expect
    // no redraw.
    const struct {
        const char* name;
        bool card;
        qint16 start;
        qint32 direction;
        qint16 expected;
        bool redrawn;
    } cases[] = {
        {"next", false, 2, frmAutoFiller::NextRecord, 3, true},
        {"next on the last", false, 3, frmAutoFiller::NextRecord, 3, false},
        {"previous", false, 2, frmAutoFiller::PreviousRecord, 1, true},
        {"previous on the first", false, 1, frmAutoFiller::PreviousRecord, 1, false},
        {"first", false, 3, frmAutoFiller::FirstRecord, 1, true},
        {"first on the first", false, 1, frmAutoFiller::FirstRecord, 1, false},
        {"last", false, 1, frmAutoFiller::LastRecord, 3, true},
        {"last on the last", false, 3, frmAutoFiller::LastRecord, 3, false},
        {"unknown direction only redraws", false, 2, 9, 2, true},
        {"card next", true, 1, frmAutoFiller::NextRecord, 2, true},
        {"card next on the last", true, 2, frmAutoFiller::NextRecord, 2, false},
        {"card first", true, 2, frmAutoFiller::FirstRecord, 1, true},
        {"card last on the last", true, 2, frmAutoFiller::LastRecord, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tab comes first because MoveFormFillerRecord takes the kind to move from it.
        shown.SSTab2->setCurrentIndex(c.card ? frmAutoFiller::CardTab : 1);
        if (c.card)
            MoveToCreditCardRecordNumber(gFormFillerRecord, c.start);
        else
            MoveToPersonalRecordNumber(gFormFillerRecord, c.start);
        // The calls above change the global record, not the window. Drawing it now, before the
        // mark goes in, means that a later redraw comes from the move under test.
        shown.ShowCurrentFormFillerRecord();
        QLineEdit* box = markedBox(shown, c.card);

        shown.MoveFormFillerRecord(c.direction);

        // Identities and cards have separate positions inside the one global record.
        const qint16 now = c.card ? gFormFillerRecord.CreditCardDetails.Record_number : gFormFillerRecord.RecordNumber;
        EXPECT_EQ(now, c.expected);
        const QString expectedText =
            c.card ? QStringLiteral("4000-%1").arg(c.expected) : QStringLiteral("e%1@example.org").arg(c.expected);
        EXPECT_EQ(box->text(), c.redrawn ? expectedText : QStringLiteral("not redrawn"));
        if (c.redrawn) {
            EXPECT_EQ(shown.txtRecordnumber->text(), QString::number(c.expected));
        }
    }
}

TEST_F(FormFillerWindowTest, EmptyTablesMoveNowhereAndOpenNeitherEditorNorFillDialog) {
    frmAutoFiller& shown = window();
    for (const bool card : {false, true}) {
        shown.SSTab2->setCurrentIndex(card ? frmAutoFiller::CardTab : 0);
        for (qint32 direction : {frmAutoFiller::NextRecord, frmAutoFiller::PreviousRecord, frmAutoFiller::FirstRecord,
                                 frmAutoFiller::LastRecord}) {
            SCOPED_TRACE(testing::Message() << "card " << card << " direction " << direction);
            QLineEdit* box = markedBox(shown, card);
            shown.MoveFormFillerRecord(direction);
            // With no rows the four directions leave the box alone, on either kind of tab.
            EXPECT_EQ(box->text(), QStringLiteral("not redrawn"));
        }
    }
    EXPECT_EQ(shown.txtNoofRecords->text(), QStringLiteral("0"));

    // Remembers how many boxes came before, so the style check below covers those of this test
    // alone.
    const qsizetype boxesBefore = user.boxes().size();
    // The loop above ended on the card tab, so the first edit concerns cards; the tab changes
    // before the identity commands.
    user.answerNextBox(mb::OK, QStringLiteral("There are no Credit Card records to edit!"));
    shown.cmdEdit_Click();
    shown.SSTab2->setCurrentIndex(1);
    user.answerNextBox(mb::OK, QStringLiteral("There are no Personal Identity records to edit!"));
    shown.cmdEdit_Click();
    user.answerNextBox(mb::OK, QStringLiteral("There are no Personal Records to remove!"));
    shown.cmdRemove_Click();
    user.answerNextBox(mb::OK,
                       QStringLiteral("Use \"Insert\" to add Personal Identity records before using Auto Fill!"));
    shown.cmdOpenAutoFillForm_Click();
    EXPECT_TRUE(user.allAnswersUsed());
    for (qsizetype box = boxesBefore; box < user.boxes().size(); ++box)
        EXPECT_EQ(user.boxes().at(box).style, mb::Exclamation) << box;
    // Insert uses slot 8 and edit slot 9 for the editor. A null entry shows that the command
    // stopped at its message.
    for (qint32 formId : {8, 9, 16})
        EXPECT_EQ(gSubForms[formId], nullptr) << formId;
}

TEST_F(FormFillerWindowTest, TheRecordNumbersFollowTheTab) {
    addIdentities(3, 3);
    addCards(2, 1);
    frmAutoFiller& shown = window();
    // Cards stand at 1 of 2 and identities at 3 of 3, so a number taken from the wrong kind would
    // show up.
    for (const auto& [tab, label, number, count] : {std::tuple{frmAutoFiller::CardTab, "CC Record No.:", "1", "2"},
                                                    std::tuple{1, "Name Record No.:", "3", "3"}}) {
        shown.SSTab2->setCurrentIndex(tab);
        EXPECT_EQ(shown.lblRecordNoLabel->text(), QString::fromLatin1(label));
        EXPECT_EQ(shown.txtRecordnumber->text(), QString::fromLatin1(number));
        EXPECT_EQ(shown.txtNoofRecords->text(), QString::fromLatin1(count));
    }
    // Both kinds are always shown, whatever the tab.
    EXPECT_EQ(shown.txtInfo.at(1)->text(), QStringLiteral("First3 M Last3"));
    EXPECT_EQ(shown.txtInfo.at(CardNumberBox)->text(), QStringLiteral("4000-1"));
    EXPECT_EQ(shown.cmbCCID->text(), QStringLiteral("card1"));
    for (AutoFillComboBox* combo : shown.cmbPersonalRecordID)
        EXPECT_EQ(combo->text(), QStringLiteral("id3"));
}

TEST_F(FormFillerWindowTest, ChoosingAnIdentifierShowsThatRecordAndAnUnknownOneRebuildsTheList) {
    addIdentities(3);
    frmAutoFiller& shown = window();
    // The stored identifier is "id2". Typing it in capitals shows that the lookup ignores case,
    // and the other combo box then takes the stored spelling.
    shown.cmbPersonalRecordID[1]->setText(QStringLiteral("ID2"));
    shown.cmbPersonalRecordID_Click(1);
    EXPECT_EQ(shown.txtInfo.at(EmailBox)->text(), QStringLiteral("e2@example.org"));
    EXPECT_EQ(shown.cmbPersonalRecordID[0]->text(), QStringLiteral("id2"));

    // Emptying the list first makes the count of 3 below proof of a rebuild. The text then falls
    // back to "id2", the record shown before the failed choice.
    shown.cmbPersonalRecordID[2]->clear();
    shown.cmbPersonalRecordID[2]->setText(QStringLiteral("gone"));
    user.answerNextBox(mb::OK,
                       QStringLiteral("FF Error with Database as Service not found! 568684684\r\nWill rebuild"));
    shown.cmbPersonalRecordID_Click(2);
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(user.boxes().last().style, mb::Critical);
    EXPECT_EQ(shown.cmbPersonalRecordID[2]->count(), 3);
    EXPECT_EQ(shown.cmbPersonalRecordID[2]->text(), QStringLiteral("id2"));

    qint16 key = '\'';
    shown.cmbPersonalRecordID_KeyPress(key);
    // The handler takes the key by reference and sets it to 0, so an apostrophe does not reach the
    // text.
    EXPECT_EQ(key, 0);
}

// The stored last record numbers, read from the database whether or not the session still has it open.
std::pair<qint16, qint16> storedRecordNumbers(const QString& name, const QString& password) {
    // Remembers whether the session had the database open, so that only a connection opened here
    // is closed again. The checks use EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    const bool open = static_cast<bool>(gUserDB);
    if (!open) {
        EXPECT_EQ(OpenUserDatabase(DefaultDatabaseFolder(), QStringLiteral("TVKV200") + name + QStringLiteral(".eud"),
                                   password, true),
                  0);
    }
    UserPreferences prefs;
    EXPECT_EQ(LoadUserPreferences(prefs), 0);
    if (!open)
        CloseUserDatabase();
    return {prefs.LAST_FF_RECORD_NO_ON_EXIT, prefs.LAST_FF_CCARD_RECORD_NO_ON_EXIT};
}

TEST_F(FormFillerWindowTest, ClosingAsksOnlyAsTheLastWayIntoTheSessionAndThenEndsIt) {
    // A question comes when all of the first four flags are false; each of them alone suppresses
    // it. The exit flag changes the wording, not whether it is asked. With the tray icon or the
    // password screen there is another way back in, so the window closes and the session goes on.
    const struct {
        const char* name;
        bool sessionEnding;
        bool tray;
        bool passwordScreen;
        bool loggingOut;
        bool exitOnLogOut;
        int answer; // 0: nothing is asked
        bool closes;
        bool endsSession;
    } cases[] = {
        {"last window, No", false, false, false, false, false, mb::No, false, false},
        {"last window, Yes", false, false, false, false, false, mb::Yes, true, true},
        {"last window, exit question", false, false, false, false, true, mb::Yes, true, true},
        {"desktop session ends", true, false, false, false, false, 0, true, true},
        {"log-out under way", false, false, false, true, false, 0, true, true},
        {"tray icon on", false, true, false, false, false, 0, true, false},
        {"password screen loaded", false, false, true, false, false, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that ended the session leaves nobody logged in, so the next one has to log in
        // again.
        if (gLoggedInUserName.isEmpty())
            logIn(Alice, AlicePassword);
        // Both helpers leave the window loaded on record 2, the number a successful close must
        // store.
        addIdentities(2, 2);
        addCards(2, 2);
        // Both stored numbers are set to 0, so a 2 found afterwards was written by the close.
        // After the answer No they must still be 0.
        ASSERT_EQ(SaveLastRecordNumbers(2, 0), 0);
        ASSERT_EQ(SaveLastRecordNumbers(3, 0), 0);
        prepareMainWindowClose(c.tray, MainWindowId::PasswordScreen, c.passwordScreen, c.loggingOut, c.exitOnLogOut);
        if (c.answer != 0)
            user.answerNextBox(c.answer, c.exitOnLogOut ? QStringLiteral("Are you sure you want to exit application?")
                                                        : QStringLiteral("Are you sure you want to logout?"));
        const qsizetype boxesBefore = user.boxes().size();

        // Asks the close handler directly; its result says whether the window may go.
        EXPECT_EQ(window().Form_QueryUnload(c.sessionEnding), c.closes);

        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_EQ(user.boxes().size(), boxesBefore + (c.answer != 0 ? 1 : 0));
        EXPECT_EQ(gFormFillerLoaded, !c.closes);
        const qint16 expectedNumber = c.closes ? 2 : 0;
        // This works in each case because the helper opens the database itself when the close has
        // already shut it.
        EXPECT_EQ(storedRecordNumbers(Alice, AlicePassword), std::make_pair(expectedNumber, expectedNumber));
        EXPECT_EQ(gUserDB == nullptr, c.endsSession);
        // Ending the session closes the database at once but leaves the log-out itself to this
        // timer.
        EXPECT_EQ(LoginWindow().TimerLogOutUserSub.isActive(), c.endsSession);
        if (c.endsSession) {
            // The log-out finds the database closed already: it closes nothing twice and asks nothing.
            gCurrentUser.EXIT_ON_LOGOUT = false;
            // Runs the timer's handler by hand instead of waiting for it. The box count is checked
            // again afterwards because a second question would be an error.
            LoginWindow().TimerLogOutUserSub_Timer();
            EXPECT_TRUE(gLoggedInUserName.isEmpty());
            EXPECT_EQ(user.boxes().size(), boxesBefore + (c.answer != 0 ? 1 : 0));
        }
        settle();
        // The flag is global and would make the next case look like a log-out under way.
        gLoggingOut = false;
    }
}

TEST_F(FormFillerWindowTest, RemoveAsksThenDeletesTheShownRecordOfTheKindShown) {
    addIdentities(3, 2);
    addCards(2, 1);
    frmAutoFiller& shown = window();
    // Answering No must leave the table as it was.
    user.answerNextBox(mb::No, QStringLiteral("Are you sure you want to remove this Personal Record?"));
    shown.cmdRemove_Click();
    EXPECT_EQ(storedIdentities().size(), 3);

    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to remove this Personal Record?"));
    // Answers are used in the order they are queued: the question first, then the notice that the
    // record is gone.
    user.answerNextBox(mb::OK, QStringLiteral("Personal Details Record Deleted!"));
    shown.cmdRemove_Click();
    // The window stood on position 2, so id2 is the one to go and its neighbours stay.
    EXPECT_EQ(storedIdentities(), QStringList({QStringLiteral("id1"), QStringLiteral("id3")}));
    EXPECT_EQ(shown.cmbPersonalRecordID[0]->count(), 2);

    shown.SSTab2->setCurrentIndex(frmAutoFiller::CardTab);
    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to remove this Credit Card Record?"));
    user.answerNextBox(mb::OK, QStringLiteral("Credit Card Record Deleted!"));
    shown.cmdRemove_Click();
    EXPECT_EQ(storedCards(), QStringList({QStringLiteral("card2")}));
    // Card 1 was shown and removed, so the window moves on to the card that is left.
    EXPECT_EQ(shown.cmbCCID->text(), QStringLiteral("card2"));
    EXPECT_TRUE(user.allAnswersUsed());
}

// Without a tray the main windows are the only way to the preferences.
TEST_F(FormFillerWindowTest, OptionsOpensThePreferencesUnlessALoginIsBeingRecorded) {
    frmAutoFiller& shown = window();
    bool preferencesShown = false;
    // The handler is set up before the click because the click does not return while the dialog is
    // open. It has to close the dialog, or the test would hang. The flag carries its finding out
    // to the checks below.
    whenModal([&preferencesShown] {
        auto* preferences = qobject_cast<frmPMPref*>(gSubForms[2].data());
        preferencesShown = preferences != nullptr;
        if (preferences)
            preferences->CancelButton_Click();
    });
    shown.cmdOptions_Click();
    EXPECT_TRUE(preferencesShown);
    EXPECT_EQ(gSubForms[2], nullptr);

    // While a login is being recorded, menu entry 1 must show the refusal and open no sub-form.
    gRecordingStatus = 1;
    user.answerNextBox(mb::OK, QStringLiteral("Cannot change Preference settings whilst Auto Login Recording"));
    shown.submnuFFMainMenu_Click(1);
    EXPECT_EQ(gSubForms[2], nullptr);
    EXPECT_TRUE(user.allAnswersUsed());
}

TEST_F(FormFillerWindowTest, KeepOnTopAndTheMenusLogOut) {
    frmAutoFiller& shown = window();
    shown.chkKeepFormOnTop->click();
    EXPECT_TRUE(gFormFillerOnTop);
    EXPECT_TRUE(user.isTopMost(&shown));
    shown.chkKeepFormOnTop->click();
    EXPECT_FALSE(user.isTopMost(&shown));

    // No must leave the log-out timer idle. After Yes the flag is set and the timer runs, but the
    // log-out itself has not happened yet.
    user.answerNextBox(mb::No, QStringLiteral("Are you sure you want to logout?"));
    shown.submnuFFMainMenu_Click(8);
    EXPECT_FALSE(LoginWindow().TimerLogOutUserSub.isActive());
    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to logout?"));
    shown.submnuFFMainMenu_Click(8);
    EXPECT_TRUE(gLoggingOut);
    EXPECT_TRUE(LoginWindow().TimerLogOutUserSub.isActive());
}

// The pin shows the keep-on-top choice also after the window was closed to the tray and shown again.
TEST_F(FormFillerWindowTest, ThePinKeepsTheChoiceWhenTheWindowIsShownAgain) {
    for (bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        // A click toggles the pin, so it is made only when the pin differs from the wanted state.
        if (window().chkKeepFormOnTop->isChecked() != onTop)
            window().chkKeepFormOnTop->click();
        // With the tray on, the close asks nothing and leaves the session open, so the window can
        // be shown again below.
        prepareMainWindowClose(true, MainWindowId::PasswordScreen, false, false, false);
        window().close();
        settle();

        ShowMainWindow(MainWindowId::FormFiller);

        // The global flag, the pin and the window's real place on the desktop are checked
        // separately, since each could go out of step with the others.
        EXPECT_EQ(gFormFillerOnTop, onTop);
        EXPECT_EQ(window().chkKeepFormOnTop->isChecked(), onTop);
        EXPECT_EQ(user.isTopMost(&window()), onTop);
    }
}

TEST_F(FormFillerWindowTest, InsertAndEditOpenTheEditorOnTheTabShownAndShowItsRecordAfterwards) {
    addIdentities(2);
    addCards(1);
    frmAutoFiller& shown = window();
    shown.SSTab2->setCurrentIndex(2);
    qint16 pageShown = 0;
    // Set up before the click, which blocks until the editor closes. An assertion that fails
    // inside the lambda leaves the lambda, not the test.
    whenModal([this, &pageShown] {
        auto* editor = qobject_cast<frmAutoFillerInsert*>(gSubForms[8].data());
        ASSERT_NE(editor, nullptr);
        pageShown = editor->CurrentPage;
        // Box 25 supplies the identifier: its text turns up in the combo box after the save.
        editor->txtInfo.at(25)->setText(QStringLiteral("added"));
        editor->txtInfo.at(2)->setText(QStringLiteral("added@example.org"));
        user.answerNextBox(mb::OK, QStringLiteral("Record Inserted!"));
        editor->cmdSaveExit_Click();
    });
    shown.cmdInsert_Click();
    EXPECT_EQ(pageShown, 1);
    // Two identities plus the new one make three, and the window moves from its old record to the
    // new one, number 3.
    EXPECT_EQ(shown.cmbPersonalRecordID[2]->count(), 3);
    EXPECT_EQ(shown.cmbPersonalRecordID[2]->text(), QStringLiteral("added"));
    EXPECT_EQ(shown.txtInfo.at(EmailBox)->text(), QStringLiteral("added@example.org"));
    EXPECT_EQ(shown.txtRecordnumber->text(), QStringLiteral("3"));
    EXPECT_EQ(shown.txtNoofRecords->text(), QStringLiteral("3"));

    shown.SSTab2->setCurrentIndex(frmAutoFiller::CardTab);
    // The second dialog needs a handler of its own, and it looks in slot 9 because editing does
    // not use the insert slot.
    whenModal([this, &pageShown] {
        auto* editor = qobject_cast<frmAutoFillerInsert*>(gSubForms[9].data());
        ASSERT_NE(editor, nullptr);
        pageShown = editor->CurrentPage;
        editor->txtInfo.at(CardNumberBox)->setText(QStringLiteral("5000-1"));
        user.answerNextBox(mb::OK, QStringLiteral("Record Amended!"));
        editor->cmdSaveExit_Click();
    });
    shown.cmdEdit_Click();
    EXPECT_EQ(pageShown, frmAutoFillerInsert::CardPage);
    EXPECT_EQ(shown.txtInfo.at(CardNumberBox)->text(), QStringLiteral("5000-1"));
    EXPECT_TRUE(user.allAnswersUsed());
}

TEST_F(FormFillerWindowTest, RestoredWhileLockedItAsksForThePasswordAndStaysMinimised) {
    frmAutoFiller& shown = window();
    shown.show();
    gSessionLocked = 1;
    shown.setWindowState(Qt::WindowMinimized);
    // Minimising while locked asks for nothing; the password form appears on the attempt to
    // restore.
    EXPECT_EQ(gSubForms[4], nullptr);
    shown.setWindowState(Qt::WindowNoState);
    ASSERT_NE(gSubForms[4], nullptr);
    EXPECT_TRUE(gSubForms[4]->isVisible());
    EXPECT_TRUE(shown.isMinimized());
    // Qt counts a minimised window as visible, so this and the check above can both hold. It shows
    // that the window was not hidden instead.
    EXPECT_TRUE(shown.isVisible());
}

TEST_F(FormFillerWindowTest, WithoutTaskBarPanelsAMinimisedWindowLivesInTheTrayOnly) {
    gGlobalPrefs.Systray_Icon_Enabled = true;
    // An icon is added only if none is there yet, so the tray holds one whichever way the set-up
    // left it.
    if (!user.trayIconPresent())
        user.addTrayIcon(QStringLiteral("Tarvik"), [](int) {});
    gCurrentUser.TASKBAR_PANELS = false;
    frmAutoFiller& shown = window();
    shown.show();
    shown.setWindowState(Qt::WindowMinimized);
    // Without panels, minimising hides the window altogether. Restoring brings it back on the
    // screen but still gives it no task bar entry.
    EXPECT_FALSE(shown.isVisible());
    RestoreMainWindow(shown);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(user.isVisibleInTaskBar(&shown));
}

TEST_F(FormFillerWindowTest, AStoredPositionIsUsedOnlyWhenItLiesOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    gCurrentUser.FORMFILLER_X = 0;
    gCurrentUser.FORMFILLER_Y = 0;
    // Switched off before the unload, which could otherwise store the window's own position over
    // the two zeros.
    gCurrentUser.SAVE_SCREEN_LAYOUT_ON_EXIT = false;
    UnloadMainWindow(MainWindowId::FormFiller);
    // Zero counts as not set, so this is the default position the cases below fall back to.
    const QPoint unset = window().pos();
    // Each axis is judged on its own: an x beyond the right edge falls back to the default while y
    // 80 is still used. A y equal to the screen's height is already outside, since rows run from 0
    // to height minus 1.
    const struct {
        int x;
        int y;
        QPoint expected;
    } cases[] = {
        {50, 60, QPoint(50, 60)},
        {0, 70, QPoint(unset.x(), 70)},
        {screen.width() + 10, 80, QPoint(unset.x(), 80)},
        {40, screen.height(), QPoint(40, unset.y())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The position is read when the window loads, so the old window goes first and window()
        // then brings up a new one. The preferences are 16 bits wide, so the screen's width plus
        // 10 must not exceed 32767.
        UnloadMainWindow(MainWindowId::FormFiller);
        gCurrentUser.FORMFILLER_X = qint16(c.x);
        gCurrentUser.FORMFILLER_Y = qint16(c.y);
        EXPECT_EQ(window().pos(), c.expected);
    }
}

TEST_F(FormFillerWindowTest, TheRightButtonOnTheBackgroundOrTheTabStripPopsUpTheMenu) {
    addIdentities(1);
    frmAutoFiller& shown = window();
    shown.show();
    // The choice is queued before the click because the menu is handled while the click is still
    // being processed.
    user.chooseNextMenuItem(QStringLiteral("Remove"));
    user.answerNextBox(mb::No, QStringLiteral("Are you sure you want to remove this Personal Record?"));
    QTest::mouseClick(shown.SSTab2->tabBar(), Qt::RightButton);
    user.chooseNextMenuItem(QStringLiteral("Lock User Out"));
    // The point lies in the page's corner, clear of its controls, so the background gets the
    // click.
    QTest::mouseClick(shown.SSTab2->currentWidget(), Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_EQ(user.poppedMenus(), QStringList({QStringLiteral("mnuFFMainMenu"), QStringLiteral("mnuFFMainMenu")}));
    EXPECT_TRUE(user.allAnswersUsed());
    // Choosing the lock entry must both mark the session as locked and minimise the window.
    EXPECT_NE(gSessionLocked, 0);
    EXPECT_TRUE(shown.isMinimized());
}

} // namespace
