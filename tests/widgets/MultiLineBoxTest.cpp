/*
 * Types into a multi-line box and checks that its text keeps the exact line breaks and spaces it
 * was given, apart from the place that was edited. The second test checks the length limit, which
 * counts each break by the characters it is stored as. Both tests set a text, move the cursor with
 * keys and compare the whole text afterwards.
 */
#include "widgets/MultiLineBox.h"

#include "support/UserInput.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace userinput;

// A window with the box, clicked into; keys go to the focus owner.
class MultiLineBoxTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        // The box holds 20 characters at most. The texts in the first test stay below that, so the
        // limit does not affect them.
        box = new MultiLineBox(20);
        layout->addWidget(box);
        activate(window);
        clickInto(*box);
        ASSERT_EQ(QApplication::focusWidget(), box);
    }

    QWidget window;
    MultiLineBox* box = nullptr;
};

TEST_F(MultiLineBoxTest, AnEditChangesOnlyTheCharactersItTouches) {
    const QString nbsp(QChar(0x00A0));
    const struct {
        const char* name;
        QString shown;
        std::function<void()> edit;
        QString expected;
    } cases[] = {
        {"typed between lone carriage returns", QStringLiteral("a\rb\rc"),
         [] {
             // The cursor starts at the very beginning, so Down puts it before "b" and the X goes
             // between the two carriage returns.
             press(Qt::Key_Down);
             type(QStringLiteral("X"));
         },
         QStringLiteral("a\rXb\rc")},
        {"a no-break space typed beside others", QStringLiteral("a%1b").arg(nbsp),
         [] {
             press(Qt::Key_End);
             type(QStringLiteral(" c"));
         },
         QStringLiteral("a%1b c").arg(nbsp)},
        {"one of mixed line breaks deleted", QStringLiteral("a\r\nb\nc\rd"),
         [] {
             // Down and End put the cursor after "b", so Delete takes the single line feed. The CR
             // LF before it and the carriage return after it must stay as they are.
             press(Qt::Key_Down);
             press(Qt::Key_End);
             press(Qt::Key_Delete);
         },
         QStringLiteral("a\r\nbc\rd")},
        {"a character deleted before a lone carriage return", QStringLiteral("ab\rc\n"),
         [] {
             press(Qt::Key_End);
             press(Qt::Key_Backspace);
         },
         QStringLiteral("a\rc\n")},
        {"a line break added to lone carriage returns", QStringLiteral("a\rb"),
         [] {
             // The new break follows the kind already in the text, here a lone carriage return.
             press(Qt::Key_End, Qt::ControlModifier);
             press(Qt::Key_Return);
             type(QStringLiteral("c"));
         },
         QStringLiteral("a\rb\rc")},
        {"a line break added to a text without any", QStringLiteral("a%1b").arg(nbsp),
         [] {
             // With no break in the text to follow, the new one is stored as CR LF.
             press(Qt::Key_End);
             press(Qt::Key_Return);
         },
         QStringLiteral("a%1b\r\n").arg(nbsp)},
        {"everything typed over", QStringLiteral("a\rb\nc"),
         [] {
             press(Qt::Key_A, Qt::ControlModifier);
             type(QStringLiteral("z"));
         },
         QStringLiteral("z")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.shown);
        // Setting and reading back must change nothing, before any key is pressed.
        EXPECT_EQ(box->text(), c.shown);
        press(Qt::Key_Home, Qt::ControlModifier);
        c.edit();
        EXPECT_EQ(box->text(), c.expected);
    }
}

TEST_F(MultiLineBoxTest, ALineBreakCountsAsTheCharactersItIsStoredAs) {
    // Sixteen digits and a CR LF make 18 of the 20 characters.
    box->setText(QStringLiteral("0123456789012345\r\n"));
    press(Qt::Key_End, Qt::ControlModifier);
    // Two characters are left: one CR LF line break fills them.
    press(Qt::Key_Return);
    // The text is full at 20, so this break and the x after it are refused.
    press(Qt::Key_Return);
    type(QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("0123456789012345\r\n\r\n"));
    box->setText(QStringLiteral("0123456789012345\r"));
    press(Qt::Key_End, Qt::ControlModifier);
    // A lone carriage return takes one: three more fit.
    press(Qt::Key_Return);
    // The new carriage return brought the count from 17 to 18, so x and y fill the box and z is
    // dropped.
    type(QStringLiteral("xyz"));
    EXPECT_EQ(box->text(), QStringLiteral("0123456789012345\r\rxy"));
}

} // namespace
