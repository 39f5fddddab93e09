#include "widgets/AutoFillComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AutoFillComboBoxTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Bank", "bookshop", "Mail"})
            box.addItem(QString::fromLatin1(name));
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.lineEdit()->setFocus();
    }

    AutoFillComboBox box;
};

TEST_F(AutoFillComboBoxTest, EnterLooksTheTypedNameUpWithoutAddingOrChoosingAnEntry) {
    QSignalSpy lookups(&box, &AutoFillComboBox::TypedNameLookup);
    QSignalSpy clicks(&box, &AutoFillComboBox::Click);
    box.setText(QStringLiteral("mail"));

    QTest::keyClick(box.lineEdit(), Qt::Key_Return);

    EXPECT_EQ(lookups.count(), 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.text(), QStringLiteral("mail"));
}

TEST_F(AutoFillComboBoxTest, AKeyPressHandlerDropsTheCharactersItZeroes) {
    QObject::connect(&box, &AutoFillComboBox::KeyPress, [](qint16& keyAscii) {
        if (keyAscii == '#')
            keyAscii = 0;
    });
    box.setText(QString());

    QTest::keyClicks(box.lineEdit(), QStringLiteral("a#b"));

    EXPECT_EQ(box.text(), QStringLiteral("ab"));
}

TEST_F(AutoFillComboBoxTest, PredictiveTextCompletesFromTheListIgnoringCase) {
    struct Case {
        bool predictive;
        QString expected;
    };
    for (const Case& c : {Case{true, QStringLiteral("bookshop")}, Case{false, QStringLiteral("BO")}}) {
        box.setPredictiveText(c.predictive);
        box.setText(QString());
        QTest::keyClicks(box.lineEdit(), QStringLiteral("BO"));
        EXPECT_EQ(box.text().toLower(), c.expected.toLower()) << c.predictive;
        EXPECT_EQ(box.predictiveText(), c.predictive);
    }
}

TEST_F(AutoFillComboBoxTest, LeavingTheBoxAsksForTheTextToBeRestored) {
    QLineEdit elsewhere;
    elsewhere.show();
    QSignalSpy restores(&box, &AutoFillComboBox::TextRestore);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QFocusEvent toOwnList(QEvent::FocusOut, Qt::PopupFocusReason);

    QApplication::sendEvent(box.lineEdit(), &toOwnList);
    EXPECT_EQ(restores.count(), 0);
    QApplication::sendEvent(box.lineEdit(), &leave);
    EXPECT_EQ(restores.count(), 1);
}

TEST_F(AutoFillComboBoxTest, OnlyAnEntryChosenInTheListIsAClick) {
    QSignalSpy clicks(&box, &AutoFillComboBox::Click);

    // Leaving the box with the name of another entry typed makes the box choose that entry itself.
    box.setText(QStringLiteral("Mail"));
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box.lineEdit(), &leave);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(clicks.count(), 0);

    box.showPopup();
    QTest::keyClick(box.view(), Qt::Key_Down);
    QTest::keyClick(box.view(), Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(box.view()->isVisible());
}

} // namespace
