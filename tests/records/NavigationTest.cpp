/*
 * Drives the password screen as a user would, with buttons, keys, wheel, list and drops, over
 * three services named Bank, Mail and Shop. Each test starts on Mail, the second record. The user
 * name and password of a record carry its service's name, as in "user-Mail", so comparing the
 * fields with the name and the position shows whether all parts of the screen moved together.
 * Expected message boxes are queued before the action and checked as used up afterwards.
 * gRecordingStatus is global and blocks navigation while set, so the tests that set it put it back
 * to 0.
 */
#include "RecordsFixture.h"

#include "shell/SessionState.h"
#include "support/UserInput.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/AutoFillComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

using namespace userinput;

class NavigationTest : public PasswordScreenTest {
protected:
    void SetUp() override {
        PasswordScreenTest::SetUp();
        // Mail, the middle record at position 2, becomes the current one, so a step in either
        // direction has somewhere to go.
        addServices({QStringLiteral("Bank"), QStringLiteral("Mail"), QStringLiteral("Shop")}, 2);
    }

    static QString shown() { return screen().cmbService->text(); }
    static QString position() { return screen().txtCurrentRecord->text(); }

    // The focus put on a control as a click does; keys then go where a user's keys go.
    static void focusOn(QWidget* control) {
        // The window has to be active first, as Qt reports no focus widget for an inactive
        // application. A failed assertion leaves only this helper, not the test that called it.
        activate();
        control->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
    // A key pressed in the service list, and a name typed into it and confirmed with Enter.
    static void pressInList(Qt::Key key) {
        focusOn(screen().cmbService);
        press(key);
    }
    static void typeInList(const QString& name) {
        focusOn(screen().cmbService);
        retype(name);
        press(Qt::Key_Return);
    }
    // Opens the service list and chooses the entry of that name.
    static void choose(const QString& name) {
        // Goes through the popup's own view, because setting the index of a combo box in code does
        // not count as a user's choice. Enter in the view does, even on the entry that is already
        // current.
        AutoFillComboBox* list = screen().cmbService;
        list->showPopup();
        QAbstractItemView* entries = list->view();
        entries->setCurrentIndex(entries->model()->index(list->findText(name), 0));
        QTest::keyClick(entries, Qt::Key_Return);
    }
    // Text dropped onto the go-to box.
    static void dropOnGoToBox(const QString& text) {
        // The events are sent straight to the box, enter before drop as in a real drag. Sending is
        // synchronous, so the data may live on the stack. The text arrives without a key press and
        // so gets past whatever holds back typed keys.
        QLineEdit* box = screen().txtCurrentRecord;
        QMimeData data;
        data.setText(text);
        const QPointF at = box->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    }
    // Needs at least one box to have been shown, since the last element of an empty list does not
    // exist.
    const ScriptedDesktop::Box& lastBox() const { return user.boxes().last(); }
};

// One way of choosing a service, named for the test's trace.
struct Way {
    // The name is what SCOPED_TRACE prints, so a failure inside the shared loop tells which way it
    // came from.
    const char* name;
    std::function<void()> choose;
};

// The two refusals differ in their wording: this one answers a choice in the service list, the
// next one a number confirmed in the go-to box.
const QString ServiceChangeRefusal = QStringLiteral(
    "Auto Login Configuration is currently in progress. Please complete this before changing the Current Service.");
const QString RecordChangeRefusal = QStringLiteral(
    "Auto Login Configuration is currently in progress. Please complete this before changing the current Service "
    "record.");

TEST_F(NavigationTest, TheButtonsStepAndStopAtEitherEnd) {
    struct Step {
        // A pointer to member lets the table name a button; it is looked up on the screen only
        // when the step runs.
        QPushButton* frmISPDetails::*button;
        const char* service;
        const char* position;
    };
    // The steps build on each other. From Mail, next gives Shop at 3 and a second next stays
    // there; first gives Bank at 1 and previous stays there; last gives 3 and previous ends on
    // Mail at 2.
    const Step steps[] = {
        {&frmISPDetails::cmdNextRecord, "Shop", "3"},  {&frmISPDetails::cmdNextRecord, "Shop", "3"},
        {&frmISPDetails::cmdFirstRecord, "Bank", "1"}, {&frmISPDetails::cmdPrevRecord, "Bank", "1"},
        {&frmISPDetails::cmdLastRecord, "Shop", "3"},  {&frmISPDetails::cmdPrevRecord, "Mail", "2"},
    };
    for (const Step& step : steps) {
        (screen().*step.button)->click();
        EXPECT_EQ(shown(), QString::fromLatin1(step.service));
        EXPECT_EQ(screen().txtfields[3]->text(), QStringLiteral("pw-") + QString::fromLatin1(step.service));
        EXPECT_EQ(position(), QString::fromLatin1(step.position));
    }
}

TEST_F(NavigationTest, AnUnknownDirectionIsReportedAndTheRecordRedisplayed) {
    user.answerNextBox(mb::OK, QStringLiteral("No direction to move to in call to move record!"));

    // The buttons never pass 9 as a direction, so the method is called directly.
    screen().MoveToRecord(9, gCurrentServiceRecord);

    EXPECT_EQ(shown(), QStringLiteral("Mail"));
}

TEST_F(NavigationTest, TheGoToBoxMovesOnlyToAPositionTheTableHas) {
    struct Case {
        const char* typed;
        Qt::Key confirm;
        const char* service;
        const char* position;
    };
    // Each case starts where the one before ended. 0, 4 and 99999 lie outside the three records,
    // so Mail stays and the box shows 2 again; an empty box likewise leaves Bank at 1. Of "a/2x."
    // only the digit gets into the box, which leads to record 2. Enter and Tab both confirm.
    const Case cases[] = {
        {"0", Qt::Key_Return, "Mail", "2"},  {"4", Qt::Key_Return, "Mail", "2"}, {"99999", Qt::Key_Tab, "Mail", "2"},
        {"3", Qt::Key_Tab, "Shop", "3"},     {"1", Qt::Key_Return, "Bank", "1"}, {"", Qt::Key_Return, "Bank", "1"},
        {"a/2x.", Qt::Key_Tab, "Mail", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        focusOn(screen().txtCurrentRecord);
        retype(QString::fromLatin1(c.typed));

        press(c.confirm);

        EXPECT_EQ(shown(), QString::fromLatin1(c.service));
        EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-") + QString::fromLatin1(c.service));
        EXPECT_EQ(position(), QString::fromLatin1(c.position));
    }
}

TEST_F(NavigationTest, NothingCanBeTypedIntoTheGoToBoxWhileARecordingRuns) {
    focusOn(screen().txtCurrentRecord);
    gRecordingStatus = 1;

    type(QStringLiteral("3"));

    EXPECT_EQ(position(), QStringLiteral("2"));
    // The checks above use EXPECT, which carries on after a failure, so this reset is reached and
    // later tests can navigate.
    gRecordingStatus = 0;
}

// Text dropped into the go-to box is refused on Enter while a recording runs; without a recording it moves.
TEST_F(NavigationTest, TextDroppedIntoTheGoToBoxMovesOnlyWithoutARecording) {
    // The recording case has to run first: it leaves the screen on Mail, and the second case then
    // moves to Shop.
    for (qint32 recording : {1, 0}) {
        SCOPED_TRACE(recording);
        // The box can be emptied only while no recording runs, as typing is refused otherwise.
        // With the old 2 still in it, the dropped 3 would make a two-digit number.
        gRecordingStatus = 0;
        focusOn(screen().txtCurrentRecord);
        retype(QString());
        gRecordingStatus = recording;
        if (recording != 0)
            user.answerNextBox(mb::OK, RecordChangeRefusal);

        dropOnGoToBox(QStringLiteral("3"));
        press(Qt::Key_Return);

        const QString service = recording != 0 ? QStringLiteral("Mail") : QStringLiteral("Shop");
        EXPECT_EQ(shown(), service);
        EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-") + service);
        EXPECT_EQ(position(), recording != 0 ? QStringLiteral("2") : QStringLiteral("3"));
        EXPECT_TRUE(user.allAnswersUsed());
        if (recording != 0) {
            EXPECT_EQ(lastBox().style, mb::Information);
        }
    }
    gRecordingStatus = 0;
}

// The go-to box confirms its number when the user leaves it for another control, not when the window hides
// or closes around it: by then the record sets are gone, and a confirm could only report errors.
TEST_F(NavigationTest, ClosingTheWindowWithTheFocusInTheGoToBoxShowsNoErrors) {
    struct Case {
        const char* name;
        bool tray;
    };
    for (const Case& c : {Case{"closed to the tray", true}, Case{"closed with the session", false}}) {
        SCOPED_TRACE(c.name);
        // When the case before has ended the session, a new login is needed. The log-out timer is
        // stopped first, so that it cannot fire into the new session.
        if (!gUserDB) {
            LoginWindow().TimerLogOutUserSub.stop();
            LogOutUser();
            logIn(Alice, AlicePassword);
        }
        prepareMainWindowClose(c.tray, MainWindowId::FormFiller, false, false, false);
        if (!c.tray)
            user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to logout?"));
        focusOn(screen().txtCurrentRecord);
        // Leaves an unconfirmed number that differs from the current position, so a confirm set
        // off by the closing window would really try to move.
        type(QStringLiteral("1"));
        // The list of boxes keeps growing over both cases, so only the difference counts.
        const qsizetype boxesBefore = user.boxes().size();

        screen().close();
        // Runs the pending log-out at once instead of waiting for the timer; settle() then lets
        // what is left over finish before the boxes are counted.
        if (LoginWindow().TimerLogOutUserSub.isActive())
            LoginWindow().TimerLogOutUserSub_Timer();
        settle();

        // Only the log-out question.
        EXPECT_EQ(user.boxes().size() - boxesBefore, c.tray ? 0 : 1);
        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_FALSE(gPasswordScreenLoaded);
        if (!c.tray) {
            // With Yes and No as the buttons, the second one as default makes No the answer to a
            // careless Enter.
            EXPECT_EQ(user.boxes().last().style, mb::YesNo + mb::Question + mb::DefaultButton2);
        }
    }
}

// Whatever way the user picks a service, the fields and the position belong to the name shown.
TEST_F(NavigationTest, EveryWayOfChoosingAServiceShowsThatService) {
    const Way ways[] = {
        {"the wheel", [] { wheelNotch(*screen().cmbService, true); }},
        {"the arrow key on the closed list", [] { pressInList(Qt::Key_Down); }},
        {"its name in another letter case and Enter", [] { typeInList(QStringLiteral("sHOP")); }},
        {"its name completed by predictive text and Enter",
         [] {
             // Predictive text is on for this way only, to complete "sh" to Shop, and goes off
             // again so that it cannot alter what the other ways type.
             screen().cmbService->setPredictiveText(true);
             typeInList(QStringLiteral("sh"));
             screen().cmbService->setPredictiveText(false);
         }},
        {"the list, again after browsing",
         [] {
             // The button moves the record back to Mail after Shop was chosen in the list.
             // Choosing Shop a second time must load it again and not be passed over as a repeat.
             choose(QStringLiteral("Shop"));
             screen().cmdPrevRecord->click();
             ASSERT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-Mail"));
             choose(QStringLiteral("Shop"));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // First and then next leads to Mail from any record, so the ways do not depend on each
        // other's outcome.
        screen().cmdFirstRecord->click();
        screen().cmdNextRecord->click();
        ASSERT_EQ(shown(), QStringLiteral("Mail"));

        way.choose();

        // Name, user name, password and position are compared one by one, since a way that updates
        // only some of them would leave a mixed record on the screen.
        EXPECT_EQ(shown(), QStringLiteral("Shop"));
        EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-Shop"));
        EXPECT_EQ(screen().txtfields[3]->text(), QStringLiteral("pw-Shop"));
        EXPECT_EQ(position(), QStringLiteral("3"));
    }
}

TEST_F(NavigationTest, EveryWayOfChoosingAServiceIsRefusedWhileARecordingRuns) {
    const Way ways[] = {
        {"the wheel", [] { wheelNotch(*screen().cmbService, true); }},
        {"the arrow key", [] { pressInList(Qt::Key_Down); }},
        {"a typed name and Enter", [] { typeInList(QStringLiteral("Shop")); }},
        {"the list", [] { choose(QStringLiteral("Shop")); }},
    };
    // No way is meant to get through, so the screen stays on Mail and needs no return between the
    // ways.
    gRecordingStatus = 1;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        user.answerNextBox(mb::OK, ServiceChangeRefusal);

        way.choose();

        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_EQ(lastBox().style, mb::Information);
        EXPECT_EQ(shown(), QStringLiteral("Mail"));
        EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-Mail"));
        EXPECT_EQ(position(), QStringLiteral("2"));
    }
    gRecordingStatus = 0;
}

TEST_F(NavigationTest, AnUnknownNameIsReportedAndTheListRebuilt) {
    const Way ways[] = {
        {"typed and confirmed with Enter", [] { typeInList(QStringLiteral("Nowhere")); }},
        // The auto-login configuration sets the list's text and calls the choice itself.
        {"set by another window",
         [] {
             screen().cmbService->setText(QStringLiteral("Nowhere"));
             screen().cmbService_Click();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Taking Bank out of the list makes the rebuild visible: all three names can be back only
        // if the list was filled anew. That also gives the second way a complete list to start
        // from.
        screen().cmbService->removeItem(0);
        user.answerNextBox(mb::OK, QStringLiteral("Error with Database as Service not found!\r\nWill rebuild the "
                                                  "Service list!"));

        way.choose();

        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_EQ(lastBox().style, mb::Critical);
        EXPECT_EQ(serviceList(), (QStringList{"Bank", "Mail", "Shop"}));
        EXPECT_EQ(shown(), QStringLiteral("Mail"));
        EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-Mail"));
    }
}

// Shop is a service that exists, so this shows that leaving with Tab does not confirm a typed name
// as Enter does. The check on the focus makes sure that Tab really left the box.
TEST_F(NavigationTest, LeavingTheNameBoxPutsTheCurrentNameBack) {
    focusOn(screen().cmbService);
    retype(QStringLiteral("Shop"));

    press(Qt::Key_Tab);

    EXPECT_NE(QApplication::focusWidget(), screen().cmbService);
    EXPECT_EQ(shown(), QStringLiteral("Mail"));
    EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-Mail"));
}

TEST_F(NavigationTest, ForbiddenCharactersCannotBeTypedIntoTheNameBox) {
    focusOn(screen().cmbService);

    // The characters # ' [ ] * | and ? are dropped one by one while the letters around them stay,
    // which leaves abcd.
    retype(QStringLiteral("a#b'c[]*|?d"));

    EXPECT_EQ(shown(), QStringLiteral("abcd"));
}

TEST_F(NavigationTest, ShowPasswordAsksForThePasswordWhenThePreferenceSaysSo) {
    struct Case {
        bool askFirst;
        qint32 checkResult;
        bool shown;
        QString message;
    };
    // Without the preference the password shows and the check result plays no part. With it, 1
    // shows the password, 2 keeps it masked with a message, and 3 keeps it masked without one.
    const Case cases[] = {
        {false, 0, true, QString()},
        {true, 1, true, QString()},
        {true, 2, false, QStringLiteral("Incorrect Password!")},
        {true, 3, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkResult);
        // The box is a toggle, so it has to be off before each case; after a case that showed the
        // password, the click would otherwise hide it.
        screen().ShowRecordPassword(false);
        gCurrentUser.PWD_FOR_SHOW_PWD = c.askFirst;
        answerPasswordChecks(c.checkResult);
        // Cleared so that the result of the case before cannot be taken for an answer to this one.
        gPasswordCheckResult = 0;
        if (!c.message.isEmpty())
            user.answerNextBox(mb::OK, c.message);

        screen().Check1->click();

        EXPECT_EQ(screen().Check1->isChecked(), c.shown);
        EXPECT_EQ(gRecordPasswordShown, c.shown);
        EXPECT_EQ(screen().txtfields[3]->echoMode(), c.shown ? QLineEdit::Normal : QLineEdit::Password);
        EXPECT_TRUE(user.allAnswersUsed());
    }
}

TEST_F(NavigationTest, AShownPasswordIsNotAskedForAgainUntilItIsHidden) {
    gCurrentUser.PWD_FOR_SHOW_PWD = true;
    answerPasswordChecks(1);
    screen().Check1->click();
    ASSERT_TRUE(gRecordPasswordShown);
    // From here on a password check would be refused, so the password can stay visible only if the
    // call below does not ask again.
    answerPasswordChecks(2);

    screen().ShowRecordPassword(true);

    EXPECT_TRUE(screen().Check1->isChecked());
    EXPECT_EQ(screen().txtfields[3]->echoMode(), QLineEdit::Normal);
}

// The first pass steps from Mail to Shop and the password stays visible. The second starts on
// Shop, the last record, where next has nowhere to go; the password must be masked even then.
TEST_F(NavigationTest, HidingPerRecordMasksThePasswordOnEveryMove) {
    for (bool hidePerRecord : {false, true}) {
        gCurrentUser.HIDE_PWD_PER_RECORD = hidePerRecord;
        screen().ShowRecordPassword(true);

        screen().cmdNextRecord->click();

        EXPECT_EQ(screen().Check1->isChecked(), !hidePerRecord);
        EXPECT_EQ(screen().txtfields[3]->echoMode(), hidePerRecord ? QLineEdit::Password : QLineEdit::Normal);
    }
}

TEST_F(NavigationTest, ANewLoadStartsMaskedAndAsksAgain) {
    gCurrentUser.PWD_FOR_SHOW_PWD = true;
    answerPasswordChecks(1);
    screen().Check1->click();
    ASSERT_TRUE(gRecordPasswordShown);

    // The password was accepted and shown before the reload. With the next check set to 3, the
    // click can leave it masked only if the earlier approval has not carried over to the new load.
    reloadScreen();
    answerPasswordChecks(3);
    screen().Check1->click();

    EXPECT_FALSE(gRecordPasswordShown);
    EXPECT_EQ(screen().txtfields[3]->echoMode(), QLineEdit::Password);
}

} // namespace
