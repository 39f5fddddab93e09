#include "RecordsFixture.h"

#include "shell/SessionState.h"
#include "widgets/AutoFillComboBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class NavigationTest : public PasswordScreenTest {
protected:
    void SetUp() override {
        PasswordScreenTest::SetUp();
        addServices({QStringLiteral("Bank"), QStringLiteral("Mail"), QStringLiteral("Shop")}, 2);
    }

    static QString shown() { return screen().cmbService->text(); }
    static QString position() { return screen().txtCurrentRecord->text(); }
};

TEST_F(NavigationTest, TheButtonsStepAndStopAtEitherEnd) {
    struct Step {
        QPushButton* frmISPDetails::*button;
        const char* service;
        const char* position;
    };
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

    screen().MoveToRecord(9, gCurrentServiceRecord);

    EXPECT_EQ(shown(), QStringLiteral("Mail"));
}

TEST_F(NavigationTest, TheGoToBoxMovesOnlyToAPositionTheTableHas) {
    struct Case {
        const char* typed;
        const char* service;
        const char* position;
    };
    const Case cases[] = {
        {"0", "Mail", "2"},   {"4", "Mail", "2"}, {"99999", "Mail", "2"},
        {"2.6", "Shop", "3"}, {"1", "Bank", "1"}, {"", "Bank", "1"},
    };
    for (const Case& c : cases) {
        screen().txtCurrentRecord->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(screen().txtCurrentRecord, Qt::Key_Return);
        EXPECT_EQ(shown(), QString::fromLatin1(c.service)) << c.typed;
        EXPECT_EQ(position(), QString::fromLatin1(c.position)) << c.typed;
    }
}

TEST_F(NavigationTest, OnlyDigitsCanBeTypedIntoTheGoToBox) {
    screen().txtCurrentRecord->clear();

    QTest::keyClicks(screen().txtCurrentRecord, QStringLiteral("a/3x."));

    EXPECT_EQ(position(), QStringLiteral("3"));
}

TEST_F(NavigationTest, NothingCanBeTypedIntoTheGoToBoxWhileARecordingRuns) {
    screen().txtCurrentRecord->clear();
    gRecordingStatus = 1;

    QTest::keyClicks(screen().txtCurrentRecord, QStringLiteral("3"));

    EXPECT_EQ(position(), QString());
    gRecordingStatus = 0;
}

TEST_F(NavigationTest, ChoosingAServiceShowsItAndLeavesThePositionBox) {
    screen().cmbService->setText(QStringLiteral("Shop"));

    screen().cmbService_Click();

    EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-Shop"));
    EXPECT_EQ(position(), QStringLiteral("2"));
}

TEST_F(NavigationTest, ATypedNameIsFoundWhateverItsLetterCase) {
    screen().cmbService->setText(QStringLiteral("bANK"));

    QTest::keyClick(screen().cmbService->lineEdit(), Qt::Key_Return);

    EXPECT_EQ(shown(), QStringLiteral("Bank"));
    EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-Bank"));
}

TEST_F(NavigationTest, AnUnknownNameIsReportedAndTheListRebuilt) {
    screen().cmbService->removeItem(0);
    screen().cmbService->setText(QStringLiteral("Nowhere"));
    user.answerNextBox(mb::OK, QStringLiteral("Error with Database as Service not found!"));

    screen().cmbService_Click();

    EXPECT_EQ(serviceList(), (QStringList{"Bank", "Mail", "Shop"}));
    EXPECT_EQ(shown(), QStringLiteral("Mail"));
}

TEST_F(NavigationTest, LeavingTheNameBoxPutsTheCurrentNameBack) {
    screen().cmbService->setText(QStringLiteral("half typed"));

    screen().cmbService_TextRestore();

    EXPECT_EQ(shown(), QStringLiteral("Mail"));
}

TEST_F(NavigationTest, ForbiddenCharactersCannotBeTypedIntoTheNameBox) {
    screen().cmbService->setText(QString());

    QTest::keyClicks(screen().cmbService->lineEdit(), QStringLiteral("a#b'c"));

    EXPECT_EQ(shown(), QStringLiteral("abc"));
}

TEST_F(NavigationTest, ShowPasswordAsksForThePasswordWhenThePreferenceSaysSo) {
    struct Case {
        bool askFirst;
        qint32 checkResult;
        bool shown;
        QString message;
    };
    const Case cases[] = {
        {false, 0, true, QString()},
        {true, 1, true, QString()},
        {true, 2, false, QStringLiteral("Incorrect Password!")},
        {true, 3, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkResult);
        screen().ShowRecordPassword(false);
        gCurrentUser.PWD_FOR_SHOW_PWD = c.askFirst;
        answerPasswordChecks(c.checkResult);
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
    answerPasswordChecks(2);

    screen().ShowRecordPassword(true);

    EXPECT_TRUE(screen().Check1->isChecked());
    EXPECT_EQ(screen().txtfields[3]->echoMode(), QLineEdit::Normal);
}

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

    reloadScreen();
    answerPasswordChecks(3);
    screen().Check1->click();

    EXPECT_FALSE(gRecordPasswordShown);
    EXPECT_EQ(screen().txtfields[3]->echoMode(), QLineEdit::Password);
}

} // namespace
