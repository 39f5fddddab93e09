/*
 * Drives the combo box with keys, wheel turns and focus changes as a user would, and counts the
 * signals it sends. Three things are kept apart: Click for a choice of an entry, TypedNameLookup
 * for a typed name that is not in the list, and TextRestore for leaving the box. Signal spies are
 * created after the starting state is set and before the action, so the counts cover that action
 * alone.
 */
#include "widgets/AutoFillComboBox.h"

#include "support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace userinput;

// A window with the box and one more control; the box has the focus as after a click into it. Keys go to the
// focus owner, as a user's keys do.
class AutoFillComboBoxTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        // Both controls become children of the window through its layout and are deleted with it,
        // so the fixture does not delete them.
        box = new AutoFillComboBox;
        elsewhere = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(elsewhere);
        // The tests rely on this order: Bank is 0, bookshop is 1 and Mail is 2. The lower-case
        // name lets them tell the case of an entry from the case that was typed.
        for (const char* name : {"Bank", "bookshop", "Mail"})
            box->addItem(QString::fromLatin1(name));
        activate(window);
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
    }

    QWidget window;
    AutoFillComboBox* box = nullptr;
    QLineEdit* elsewhere = nullptr;
};

TEST_F(AutoFillComboBoxTest, EnterChoosesTheEntryOfATypedNameOrAsksForALookup) {
    struct Case {
        const char* typed;
        int clicks;
        int lookups;
        const char* text;
        int current;
    };
    // The cases run in this order on one box. "Bookshop" makes entry 1 current, and the two names
    // that are not found must leave it at 1 while the typed text stays.
    const Case cases[] = {
        {"mAIL", 1, 0, "Mail", 2},
        {"Bookshop", 1, 0, "bookshop", 1},
        {"Nowhere", 0, 1, "Nowhere", 1},
        {"", 0, 1, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QSignalSpy clicks(box, &AutoFillComboBox::Click);
        QSignalSpy lookups(box, &AutoFillComboBox::TypedNameLookup);
        retype(QString::fromLatin1(c.typed));

        press(Qt::Key_Return);

        EXPECT_EQ(clicks.count(), c.clicks);
        EXPECT_EQ(lookups.count(), c.lookups);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(box->currentIndex(), c.current);
        // Enter must not add the typed name, which an editable QComboBox does by default.
        EXPECT_EQ(box->count(), 3);
    }
}

TEST_F(AutoFillComboBoxTest, AKeyPressHandlerDropsTheCharactersItZeroes) {
    QObject::connect(box, &AutoFillComboBox::KeyPress, [](qint16& keyAscii) {
        // The handler gets the character by reference, so writing 0 to it is what drops the key.
        // The other characters go in unchanged and "Sh#op" ends as "Shop".
        if (keyAscii == '#')
            keyAscii = 0;
    });

    retype(QStringLiteral("Sh#op"));

    EXPECT_EQ(box->text(), QStringLiteral("Shop"));
}

TEST_F(AutoFillComboBoxTest, PredictiveTextCompletesFromTheListIgnoringCase) {
    struct Case {
        bool predictive;
        QString expected;
    };
    for (const Case& c : {Case{true, QStringLiteral("bookshop")}, Case{false, QStringLiteral("BO")}}) {
        box->setPredictiveText(c.predictive);
        retype(QStringLiteral("BO"));
        // Both sides are compared in lower case, so the test does not fix whether the completed
        // text shows the typed "BO" or the entry's "bo".
        EXPECT_EQ(box->text().toLower(), c.expected.toLower()) << c.predictive;
        EXPECT_EQ(box->predictiveText(), c.predictive);
    }
}

TEST_F(AutoFillComboBoxTest, OnlyMovingToAnotherControlOfTheWindowRestoresTheText) {
    QSignalSpy restores(box, &AutoFillComboBox::TextRestore);
    QSignalSpy clicks(box, &AutoFillComboBox::Click);
    retype(QStringLiteral("Mail"));

    // The popup can take the focus from the box for a while, and so does the other window below.
    // Neither counts as leaving the box.
    box->showPopup();
    box->hidePopup();
    EXPECT_EQ(restores.count(), 0);

    QWidget other;
    activate(other);
    EXPECT_EQ(restores.count(), 0);
    activate(window);
    ASSERT_EQ(QApplication::focusWidget(), box);

    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), elsewhere);
    EXPECT_EQ(restores.count(), 1);
    // The entry the edit field picks by its text on leaving is no choice of the user's.
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(AutoFillComboBoxTest, EveryWayOfMakingAnEntryCurrentIsAChoice) {
    struct Case {
        const char* way;
        int start;
        std::function<void()> act;
        int current;
    };
    const Case cases[] = {
        {"wheel down", 0, [this] { wheelNotch(*box, true); }, 1},
        {"wheel up", 1, [this] { wheelNotch(*box, false); }, 0},
        {"arrow down", 0, [] { press(Qt::Key_Down); }, 1},
        {"arrow up", 1, [] { press(Qt::Key_Up); }, 0},
        {"the current entry again from the list", 0,
         [this] {
             // The edit text now says Mail while Bank is still the current entry. Choosing Bank
             // again changes no index, yet it must send Click and put the text back to "Bank".
             box->setEditText(QStringLiteral("Mail"));
             box->showPopup();
             QTest::keyClick(box->view(), Qt::Key_Return);
         },
         0},
        {"another entry from the list", 0,
         [this] {
             box->showPopup();
             QTest::keyClick(box->view(), Qt::Key_Down);
             QTest::keyClick(box->view(), Qt::Key_Return);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // The start entry is set before the spy exists, so only the action itself is counted.
        box->setText(box->itemText(c.start));
        ASSERT_EQ(box->currentIndex(), c.start);
        QSignalSpy clicks(box, &AutoFillComboBox::Click);

        c.act();

        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(box->currentIndex(), c.current);
        EXPECT_EQ(box->text(), box->itemText(c.current));
        EXPECT_FALSE(box->view()->isVisible());
    }
}

TEST_F(AutoFillComboBoxTest, SettingAnEntrysNameMakesItCurrent) {
    box->setText(QStringLiteral("Mail"));
    EXPECT_EQ(box->currentIndex(), 2);
    // The name is matched without regard to case, but the text stays as it was set. Enter works
    // differently: it turns a typed "mAIL" into "Mail".
    box->setText(QStringLiteral("mail"));
    EXPECT_EQ(box->currentIndex(), 2);
    EXPECT_EQ(box->text(), QStringLiteral("mail"));
}

} // namespace
