/*
 * Drives the password screen's window with a scripted user and checks what it shows, asks and
 * leaves behind. A test fills the account with addServices, queues the answers the message boxes
 * will need, then clicks a button or calls a handler, and compares widgets, recorded boxes and
 * global session state. Answers have to be queued before the action, because the box opens and is
 * answered inside that call. Session state such as gRecordingStatus, gLoggingOut and gUserDB is
 * global, so several tests put it back before they end or start their next case.
 */
#include "RecordsFixture.h"

#include "records/modSrceenLayoutArrays.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserPreferences.h"
#include "widgets/AutoFillComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Closing the last window asks one of these two: the exit-on-log-out preference picks
// ExitQuestion, otherwise LogOutQuestion comes. The menu's log-out entry uses LogOutQuestion as
// well.
const QString LogOutQuestion = QStringLiteral("Are you sure you want to logout?");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit application?");

// The second argument of addServices is the saved position, counted from 1, so 2 of Bank, Mail,
// Shop opens on Mail.
TEST_F(PasswordScreenTest, LoadingShowsTheSavedRecordDecryptedWithItsPosition) {
    addServices({QStringLiteral("Bank"), QStringLiteral("Mail"), QStringLiteral("Shop")}, 2);

    frmISPDetails& window = screen();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarvik"));
    EXPECT_EQ(window.cmbService->text(), QStringLiteral("Mail"));
    EXPECT_EQ(window.txtfields[2]->text(), QStringLiteral("user-Mail"));
    EXPECT_EQ(window.txtfields[3]->text(), QStringLiteral("pw-Mail"));
    // text() gives the decrypted password even while the box masks it, so the masking needs its
    // own check through the echo mode.
    EXPECT_EQ(window.txtfields[3]->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(window.Check1->isChecked());
    EXPECT_EQ(window.txtCurrentRecord->text(), QStringLiteral("2"));
    EXPECT_EQ(window.txtNoofRecords->text(), QStringLiteral("3"));
    EXPECT_EQ(serviceList(), (QStringList{"Bank", "Mail", "Shop"}));
}

// With three services, 4 is the first position past the end and 32767 the largest a qint16 holds.
// Both fall back to record 1 instead of the nearest valid one, which would be Shop.
TEST_F(PasswordScreenTest, ASavedPositionTheTableNoLongerHasShowsTheFirstRecord) {
    for (qint16 saved : {qint16(4), qint16(32767)}) {
        // The services are added in the first pass only. The second pass passes an empty list, so
        // it changes the saved position and does not add the three names again.
        addServices(serviceList().isEmpty() ? QStringList{"Bank", "Mail", "Shop"} : QStringList{}, saved);
        EXPECT_EQ(screen().cmbService->text(), QStringLiteral("Bank")) << saved;
        EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-Bank")) << saved;
        EXPECT_EQ(screen().txtCurrentRecord->text(), QStringLiteral("1")) << saved;
    }
}

// Runs Form_QueryUnload through the rules that decide whether closing asks, whether the window
// goes and whether the session goes with it. A question comes up just where this is the last
// window, no log-out is under way and the desktop session is not ending.
TEST_F(PasswordScreenTest, ClosingTheWindowFollowsTheSessionRules) {
    struct Case {
        const char* name;
        bool tray;
        bool formFiller;
        bool loggingOut;
        bool sessionEnding;
        bool exitOnLogOut;
        QString question; // "" none
        // Stays 0 in the rows without a question, where no answer is queued.
        int answer;
        bool unloaded;
        bool sessionEnds; // database closed and the log-out armed
    };
    // The last row sets both sessionEnding and exitOnLogOut and still expects no question: the end
    // of the desktop session outranks the preference. Tray and form filler rows unload the window
    // but keep the database open.
    const Case cases[] = {
        {"last window, yes", false, false, false, false, false, LogOutQuestion, mb::Yes, true, true},
        {"last window, no", false, false, false, false, false, LogOutQuestion, mb::No, false, false},
        {"exit on log-out", false, false, false, false, true, ExitQuestion, mb::Yes, true, true},
        {"tray keeps the session", true, false, false, false, false, QString(), 0, true, false},
        {"form filler keeps the session", false, true, false, false, false, QString(), 0, true, false},
        {"log-out under way", false, false, true, false, false, QString(), 0, true, true},
        {"desktop session ends", false, false, false, true, true, QString(), 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that ended the session leaves gUserDB null. The log-out it armed is completed
        // here by hand and Alice logs in again, so the next case starts from an open session.
        if (!gUserDB) {
            LoginWindow().TimerLogOutUserSub.stop();
            LogOutUser();
            logIn(Alice, AlicePassword);
        }
        // The timer must be idle at this point, or the isActive check below would pass on a
        // log-out armed by something other than this close.
        LoginWindow().TimerLogOutUserSub.stop();
        prepareMainWindowClose(c.tray, MainWindowId::FormFiller, c.formFiller, c.loggingOut, c.exitOnLogOut);
        if (!c.question.isEmpty())
            user.answerNextBox(c.answer, c.question);
        // The list of boxes keeps growing over the cases, so the check compares the difference, 0
        // or 1, and not the total.
        const qsizetype boxesBefore = user.boxes().size();

        // Called directly instead of through close(), which lets the test pass the session-ending
        // flag and read the verdict: true lets the window go, false keeps it.
        const bool closed = screen().Form_QueryUnload(c.sessionEnding);

        EXPECT_EQ(user.boxes().size() - boxesBefore, c.question.isEmpty() ? 0 : 1);
        if (!c.question.isEmpty()) {
            // DefaultButton2 puts the default on No, so pressing Enter without reading keeps the
            // session.
            EXPECT_EQ(user.boxes().last().style, mb::YesNo + mb::Question + mb::DefaultButton2);
        }
        EXPECT_EQ(closed, c.unloaded);
        EXPECT_EQ(gPasswordScreenLoaded, !c.unloaded);
        EXPECT_EQ(gUserDB == nullptr, c.sessionEnds);
        EXPECT_EQ(LoginWindow().TimerLogOutUserSub.isActive(), c.sessionEnds);
        // Both globals outlive the case. Left set, they would change the outcome of the next row.
        gLoggingOut = false;
        gCurrentUser.EXIT_ON_LOGOUT = false;
    }
}

// A non-zero gRecordingStatus refuses the close before any log-out question: the one box is a
// plain notice, and window and session both stay.
TEST_F(PasswordScreenTest, ClosingIsRefusedWhileARecordingRuns) {
    gRecordingStatus = 1;
    user.answerNextBox(mb::OK, QStringLiteral("You cannot close the TVK Password Screen"));

    EXPECT_FALSE(screen().Form_QueryUnload(false));

    EXPECT_EQ(user.boxes().last().style, mb::Information);
    EXPECT_TRUE(gPasswordScreenLoaded);
    EXPECT_NE(gUserDB, nullptr);
    gRecordingStatus = 0;
}

// Starts on record 3 and steps back once, so 2 is the position that has to reach the stored
// preferences.
TEST_F(PasswordScreenTest, UnloadingSavesThePositionForTheNextLoad) {
    addServices({QStringLiteral("Bank"), QStringLiteral("Mail"), QStringLiteral("Shop")}, 3);
    screen().MoveToRecord(frmISPDetails::PreviousRecord, gCurrentServiceRecord);

    UnloadMainWindow(MainWindowId::PasswordScreen);
    // Loading into a fresh structure shows that the position was written to the database and not
    // just kept in gCurrentUser.
    UserPreferences stored;
    ASSERT_EQ(LoadUserPreferences(stored), 0);

    EXPECT_EQ(stored.LAST_PWD_RECORD_NO_ON_EXIT, 2);
    EXPECT_FALSE(gPasswordScreenLoaded);
}

TEST_F(PasswordScreenTest, TheCopyButtonsPutTheShownValuesOnTheClipboardEvenWhileMasked) {
    addServices({QStringLiteral("Bank")});
    screen().cmdUsernametoBuffer->click();
    EXPECT_EQ(user.clipboardText(), QStringLiteral("user-Bank"));

    screen().cmdPasswordtoBuffer->click();
    EXPECT_EQ(user.clipboardText(), QStringLiteral("pw-Bank"));
    // Copying must not unmask the box as a side effect.
    EXPECT_EQ(screen().txtfields[3]->echoMode(), QLineEdit::Password);
}

// The copy preference decides whether the password's copy button shows, in every layout the size button
// steps through, whatever the layout's own table says.
TEST_F(PasswordScreenTest, ThePasswordCopyButtonShowsInEveryLayoutWhileTheCopyPreferenceIsOn) {
    addServices({QStringLiteral("Bank")});
    // With this list emptied, the size button steps through all five layouts one after the other,
    // as the ASSERT on gPasswordWindowLayout confirms.
    gCurrentUser.AVAIL_SCREENS_ON_RESIZE.clear();
    for (const bool allowed : {true, false}) {
        gCurrentUser.BUFFER_KEYS_DIS = allowed;
        // Starting on the last layout makes the first click wrap round to 0, so the clicks visit
        // 0, 1, 2, 3, 4 in the order of the loop.
        gPasswordWindowLayout = 4;
        reloadScreen();
        ASSERT_TRUE(screen().isVisible());
        for (const ScreenLayoutId layout : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << (allowed ? " copy on" : " copy off"));
            QTest::mouseClick(screen().cmdMinimise, Qt::LeftButton);
            ASSERT_EQ(gPasswordWindowLayout, layout);
            QPushButton* copy = screen().cmdPasswordtoBuffer;
            EXPECT_EQ(copy->isVisible(), allowed);
            if (!allowed)
                continue;
            EXPECT_TRUE(copy->isEnabled());
            // isVisible stays true for a button placed beyond the window's edge. Mapping its
            // corner into window coordinates checks that the user can really reach it.
            EXPECT_TRUE(screen().rect().contains(QRect(copy->mapTo(&screen(), QPoint()), copy->size())));
            // Emptied first, since the text copied in the previous layout is the same and would
            // hide a button that does nothing.
            user.setClipboardText(QString());
            QTest::mouseClick(copy, Qt::LeftButton);
            EXPECT_EQ(user.clipboardText(), QStringLiteral("pw-Bank"));
        }
    }
}

TEST_F(PasswordScreenTest, TheWebAddressGetsASchemeWhereItHasNone) {
    addServices({QStringLiteral("Bank")});
    struct Case {
        QString typed;
        QString opened;
    };
    const Case cases[] = {
        {QStringLiteral("bank.example/login"), QStringLiteral("http://bank.example/login")},
        {QStringLiteral("  HTTPS://bank.example/"), QStringLiteral("https://bank.example/")},
        {QStringLiteral("Http://bank.example/a"), QStringLiteral("http://bank.example/a")},
    };
    for (const Case& c : cases) {
        screen().txtfields[1]->setText(c.typed);
        screen().cmdURLtoBuffer_Click();
        // Has to be fatal, because calling last() on an empty list is not allowed.
        ASSERT_FALSE(user.openedUrls().isEmpty());
        EXPECT_EQ(user.openedUrls().last(), c.opened) << c.typed.toStdString();
    }
}

TEST_F(PasswordScreenTest, AnEmptyWebAddressOpensNothing) {
    user.answerNextBox(mb::OK, QStringLiteral("The Web URL field is empty."));

    screen().cmdURLtoBuffer_Click();

    EXPECT_TRUE(user.openedUrls().isEmpty());
}

// Removing record 2 of 3 steps back to record 1, Bank, and does not move on to Shop. List, shown
// record and total are all read again after the removal.
TEST_F(PasswordScreenTest, RemovingARecordRebuildsTheListAndShowsThePreviousRecord) {
    addServices({QStringLiteral("Bank"), QStringLiteral("Mail"), QStringLiteral("Shop")}, 2);
    user.answerNextBox(mb::OK, QStringLiteral("Service Name:Mail"));

    screen().cmdRemove_Click();

    EXPECT_EQ(serviceList(), (QStringList{"Bank", "Shop"}));
    EXPECT_EQ(screen().cmbService->text(), QStringLiteral("Bank"));
    EXPECT_EQ(screen().txtNoofRecords->text(), QStringLiteral("2"));
}

// Covers two ways for a removal to stop: the user cancels the question, or the user agrees and the
// data layer turns it down.
TEST_F(PasswordScreenTest, ACancelledOrRefusedRemoveKeepsListAndRecord) {
    addServices({QStringLiteral("Bank"), QStringLiteral("Mail")}, 2);
    user.answerNextBox(mb::Cancel, QStringLiteral("Service Name:Mail"));
    screen().cmdRemove_Click();

    // The record in memory no longer matches the table's row: the data layer refuses.
    gCurrentServiceRecord.isp_name = QStringLiteral("Other");
    user.answerNextBox(mb::OK, QStringLiteral("Service Name:Other"));
    // The second attempt opens two boxes, the confirmation and then the refusal, and the answers
    // are used in the order they were queued.
    user.answerNextBox(mb::OK, QStringLiteral("Remove cancelled"));
    screen().cmdRemove_Click();

    EXPECT_EQ(serviceList(), (QStringList{"Bank", "Mail"}));
    // The list on the screen and the table are checked separately, as one could lose the record
    // while the other keeps it.
    EXPECT_EQ(GetServiceRecordCount(), 2);
}

// With no previous record to step to, the screen blanks its fields and shows position 0 of 0.
TEST_F(PasswordScreenTest, RemovingTheOnlyRecordLeavesAnEmptyScreen) {
    addServices({QStringLiteral("Bank")});
    user.answerNextBox(mb::OK, QStringLiteral("Service Name:Bank"));

    screen().cmdRemove_Click();

    EXPECT_TRUE(serviceList().isEmpty());
    EXPECT_EQ(screen().txtfields[2]->text(), QString());
    EXPECT_EQ(screen().txtCurrentRecord->text(), QStringLiteral("0"));
    EXPECT_EQ(screen().txtNoofRecords->text(), QStringLiteral("0"));
}

// Each button must notice the running recording before it does anything else. The messages are
// fragments of the full texts, chosen so that each one identifies its own button's box.
TEST_F(PasswordScreenTest, RecordActionsAreRefusedWhileARecordingRuns) {
    addServices({QStringLiteral("Bank")});
    gRecordingStatus = 1;
    struct Case {
        QPushButton* button;
        QString message;
    };
    frmISPDetails& window = screen();
    const Case cases[] = {
        {window.cmdInsert, QStringLiteral("before attempting to insert a new record.")},
        {window.cmdRemove, QStringLiteral("before attempting to remove records.")},
        {window.cmdURLtoBuffer, QStringLiteral("Cannot navigate to web page")},
        {window.cmdPref, QStringLiteral("Cannot change Preference settings")},
        {window.cmdFormFiller, QStringLiteral("Form Filler remains hidden")},
        {window.cmdConfigureAutoFill, QStringLiteral("Cannot configure Auto Login Data")},
        {window.cmdNextRecord, QStringLiteral("changing the current Service record.")},
    };
    for (const Case& c : cases) {
        user.answerNextBox(mb::OK, c.message);
        c.button->click();
        EXPECT_EQ(user.boxes().last().style, mb::Information) << c.message.toStdString();
    }
    EXPECT_EQ(window.cmbService->text(), QStringLiteral("Bank"));
    // Unused answers would mean that a button went ahead without its notice. The record count then
    // shows that neither insert nor remove touched the table.
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(GetServiceRecordCount(), 1);
    gRecordingStatus = 0;
}

TEST_F(PasswordScreenTest, EditingAnEmptyAccountAsksForAnInsertInstead) {
    user.answerNextBox(mb::OK, QStringLiteral("There are no records in this account. Please use insert!"));

    screen().cmdUpdate_Click();

    // An empty slot means that no editor window was opened after the notice.
    EXPECT_EQ(gSubForms[1], nullptr);
}

TEST_F(PasswordScreenTest, TheMenuLogsOutOnlyWhenConfirmed) {
    // No comes first because Yes leaves the log-out flag set and the timer armed, which would
    // spoil the check for No.
    for (int answer : {mb::No, mb::Yes}) {
        user.answerNextBox(answer, LogOutQuestion);
        screen().submnuTVKMainMenu_Click(8);
        EXPECT_EQ(gLoggingOut, answer == mb::Yes);
        EXPECT_EQ(LoginWindow().TimerLogOutUserSub.isActive(), answer == mb::Yes);
    }
    // Stops the armed log-out so that it does not run once events are processed again.
    LoginWindow().TimerLogOutUserSub.stop();
}

// Checks the stored flag and the desktop's own view of the window together, since setting one
// without the other would leave the pin out of step with what the user sees.
TEST_F(PasswordScreenTest, KeepOnTopFollowsThePin) {
    screen().chkKeepFormOnTop->click();
    EXPECT_TRUE(gPasswordScreenOnTop);
    EXPECT_TRUE(user.isTopMost(&screen()));
    screen().chkKeepFormOnTop->click();
    EXPECT_FALSE(gPasswordScreenOnTop);
    EXPECT_FALSE(user.isTopMost(&screen()));
}

// The pin shows the keep-on-top choice also after the window was closed to the tray and shown again.
TEST_F(PasswordScreenTest, ThePinKeepsTheChoiceWhenTheWindowIsShownAgain) {
    for (bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        // A click toggles the pin, so it is made only when the pin does not already show the
        // wanted state.
        if (screen().chkKeepFormOnTop->isChecked() != onTop)
            screen().chkKeepFormOnTop->click();
        // With the tray in use, closing asks nothing and keeps the session, so the same login can
        // show the window again.
        prepareMainWindowClose(true, MainWindowId::FormFiller, false, false, false);
        screen().close();
        settle();

        ShowMainWindow(MainWindowId::PasswordScreen);

        EXPECT_EQ(gPasswordScreenOnTop, onTop);
        EXPECT_EQ(screen().chkKeepFormOnTop->isChecked(), onTop);
        EXPECT_EQ(user.isTopMost(&screen()), onTop);
    }
}

TEST_F(PasswordScreenTest, KeysInTheFieldBoxesCountAsActivity) {
    addServices({QStringLiteral("Bank")});
    activate();
    for (int field : {1, 2, 3}) {
        SCOPED_TRACE(field);
        // A click gives the box the focus, and the key then goes to whatever widget holds it, as
        // it would for a real user.
        QTest::mouseClick(screen().txtfields[field], Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), screen().txtfields[field]);
        // Set after the click, so that just the key press can bring the count back to 0. End moves
        // the cursor without changing the text.
        gIdleMinutes = 5;

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);

        EXPECT_EQ(gIdleMinutes, 0);
    }
}

// The editor as a user who saves one new service and closes it.
class SavingEditor : public QDialog {
protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // Deferred to the event loop, so the editor is fully shown before it saves and closes
        // itself, as it would be with a real user.
        QTimer::singleShot(0, this, [this] {
            mode = gInsertEditMode;
            // The editor fills and saves the current service record.
            BlankServiceStructure(gCurrentServiceRecord);
            // Field 0 is the service name and field 2 the user name. They are stored encrypted, as
            // the screen decrypts what it reads back.
            SetServiceFieldEncrypted(gCurrentServiceRecord, 0, QStringLiteral("Added"), ENC_BLOWFISH);
            SetServiceFieldEncrypted(gCurrentServiceRecord, 2, QStringLiteral("user-Added"), ENC_BLOWFISH);
            InsertServiceRecord(gCurrentServiceRecord);
            close();
        });
    }

public:
    // Static because the factory creates the editor and the test never holds the object. It still
    // reads -1 if no editor was shown.
    static inline qint32 mode = -1;
};

TEST_F(PasswordScreenTest, AfterTheEditorInsertsTheScreenShowsTheNewService) {
    addServices({QStringLiteral("Bank")});
    RegisterSubFormFactory(0, [] { return new SavingEditor; });

    // Returns after the editor has closed, so the checks can follow at once. The screen must find
    // the added record by itself: Added is appended after Bank and becomes record 2 of 2.
    screen().cmdInsert->click();

    EXPECT_EQ(SavingEditor::mode, 1);
    EXPECT_EQ(serviceList(), (QStringList{"Bank", "Added"}));
    EXPECT_EQ(screen().cmbService->text(), QStringLiteral("Added"));
    EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-Added"));
    EXPECT_EQ(screen().txtCurrentRecord->text(), QStringLiteral("2"));
    EXPECT_EQ(screen().txtNoofRecords->text(), QStringLiteral("2"));
}

TEST_F(PasswordScreenTest, TheRightButtonOnTheBackgroundPopsUpTheMenu) {
    // Queued before the click, because the menu pops up and takes its choice while the click is
    // being handled.
    user.chooseNextMenuItem(QStringLiteral("Lock User Out"));

    // The point (2, 2) lies in the window's corner, on the background and not on a control that
    // would take the click itself.
    QTest::mouseClick(&screen(), Qt::RightButton, {}, QPoint(2, 2));

    EXPECT_EQ(user.poppedMenus(), QStringList{QStringLiteral("MainMenu")});
    EXPECT_NE(gSessionLocked, 0);
}

} // namespace
