/*
 * Checks the shell's free helper routines one by one: the rule for characters a name may not hold,
 * the search for the word under the mouse, the drag cursor and the keep-on-top calls. The drag
 * routines answer partly through globals: gDragText receives the text to drag, and
 * gRecordingStatus changes what goes into it. The application's override cursor is shared as well,
 * so the tests that touch any of these put them back at their end.
 */
#include "shell/ShellRoutines.h"
#include "shell/SessionState.h"
#include "shell/frmImages.h"
#include "support/ScriptedDesktop.h"

#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

TEST(NameRule, OnlyASingleForbiddenCharacterIsInvalid) {
    for (const char* forbidden : {"[", "'", "]", "*", "|", "?", "#"})
        EXPECT_TRUE(IsInvalidNameChar(forbidden)) << forbidden;
    // The rule looks at a whole string and holds for exactly one character: "[]" and "a'" contain
    // forbidden characters and still pass, as does the empty string.
    for (const char* allowed : {"a", "-", "/", " ", "", "[]", "''", "a'"})
        EXPECT_FALSE(IsInvalidNameChar(allowed)) << allowed;
}

TEST(NameRule, SanitiseTextReplacesEachForbiddenCharacter) {
    const struct {
        QString text;
        QString out;
        bool replaced;
    } cases[] = {
        {"", "", false},
        {"My Bank", "My Bank", false},
        {"a'b", "a-b", true},
        {"[x]*|?#'", "-x------", true},
        {"path/with\\slash", "path/with\\slash", false},
    };
    for (const auto& c : cases) {
        // Starting from other text shows that the output is written even when nothing is replaced,
        // down to the empty input.
        QString out = "previous";
        EXPECT_EQ(SanitiseText(c.text, out), c.replaced) << c.text.toStdString();
        EXPECT_EQ(out, c.out);
    }
}

class DragText : public testing::Test {
protected:
    // The expected positions count in whole characters, which works only if every glyph has the
    // same width. A failed assertion here keeps the test body from running with a proportional
    // font.
    void SetUp() override {
        font.setFamily("Monospace");
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        font.setPixelSize(12);
        const QFontMetricsF metrics(font);
        charWidth = metrics.horizontalAdvance(QLatin1Char('x'));
        ASSERT_GT(charWidth, 0);
        ASSERT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char('W')), charWidth) << "no fixed-width font";
        ASSERT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(' ')), charWidth) << "no fixed-width font";
        // A marker that tells "left alone" from "emptied".
        gDragText = "unchanged";
    }
    void TearDown() override {
        gRecordingStatus = 0;
        gDragText.clear();
    }

    // The mouse over the middle of the character at 0-based index.
    double over(int index) const { return charWidth * (index + 0.5); }

    QFont font;
    double charWidth = 0;
};

// The position is 1-based: the middle of the fourth character is 3.5 widths, which the text first
// exceeds at character 4. At 6.5 widths all six characters fit, so the answer is -1.
TEST_F(DragText, FindsThePositionWhereTheWidthOverflows) {
    EXPECT_EQ(FindTextWidthOverflow("abcdef", over(0), font), 1);
    EXPECT_EQ(FindTextWidthOverflow("abcdef", over(3), font), 4);
    EXPECT_EQ(FindTextWidthOverflow("abcdef", over(6), font), -1);
    EXPECT_EQ(FindTextWidthOverflow("", 0, font), -1);
}

TEST_F(DragText, TheWordUnderTheMouse) {
    const QString text = "alpha beta gamma";
    const struct {
        int index;
        // The start of the word, 0-based, and its length. Index 20 lies beyond the 16 characters
        // and gives the whole text.
        std::array<qint32, 2> result;
        QString dragged;
    } cases[] = {
        {0, {0, 5}, "alpha"},   {4, {0, 5}, "alpha"},   {6, {6, 4}, "beta"}, {9, {6, 4}, "beta"},
        {11, {11, 5}, "gamma"}, {15, {11, 5}, "gamma"}, {20, {0, 16}, text},
    };
    for (const auto& c : cases) {
        // Neighbouring cases expect the same word, so a leftover from the one before could hide a
        // missing write.
        gDragText.clear();
        EXPECT_EQ(GetDragTextAtWidth(text, over(c.index), font), c.result) << "at " << c.index;
        EXPECT_EQ(gDragText, c.dragged) << "at " << c.index;
    }
}

TEST_F(DragText, OnASpaceThereIsNoWordAndTheDraggedTextStays) {
    EXPECT_EQ(GetDragTextAtWidth("alpha beta", over(5), font), (std::array<qint32, 2>{-1, 0}));
    EXPECT_EQ(gDragText, "unchanged");
}

TEST_F(DragText, AOneWordTextIsDraggedWholeAnywhereInside) {
    for (int index = 0; index < 8; ++index) {
        EXPECT_EQ(GetDragTextAtWidth("password", over(index), font), (std::array<qint32, 2>{0, 8}));
        EXPECT_EQ(gDragText, "password");
    }
}

TEST_F(DragText, WhileRecordingTheWholeFieldIsDragged) {
    gRecordingStatus = 1;
    // The range is still that of "beta"; only the dragged text widens to the field.
    EXPECT_EQ(GetDragTextAtWidth("alpha beta gamma", over(7), font), (std::array<qint32, 2>{6, 4}));
    EXPECT_EQ(gDragText, "alpha beta gamma");
}

QImage overrideCursorImage() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->pixmap().toImage() : QImage();
}

QImage pictureImage(qint32 index) {
    return ImageStore().Picture(index).toImage();
}

TEST(DragCursor, ModesChooseThePictureAndOtherModesRestoreTheCursor) {
    SetDragMouseIcon(1);
    EXPECT_EQ(overrideCursorImage(), pictureImage(frmImages::DragWordCursor));
    SetDragMouseIcon(0);
    EXPECT_EQ(overrideCursorImage(), pictureImage(frmImages::DragFieldCursor));
    SetDragMouseIcon(2);
    EXPECT_EQ(overrideCursorImage(), pictureImage(frmImages::DragFieldCursor));
    // Qt stacks override cursors. After three modes a single restore leaves none only if each mode
    // replaced the cursor before it.
    SetDragMouseIcon(5);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the drag cursors must not stack";
    SetDragMouseIcon(5);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DragCursor, DragDataCarriesTheDraggedTextForCopying) {
    gDragText = "user@example.com";
    QMimeData data;
    qint32 effects = 0;
    SetOLEDragData(data, effects);
    EXPECT_EQ(data.text(), "user@example.com");
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(overrideCursorImage(), pictureImage(frmImages::DropCursor));
    SetDragMouseIcon(-1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    gDragText.clear();
}

TEST(TopMost, CallsReachTheDesktop) {
    ScriptedDesktop user;
    QWidget window;
    SetWindowTopMost(&window, true);
    EXPECT_TRUE(user.isTopMost(&window));
    SetWindowNotTopMost(&window);
    EXPECT_FALSE(user.isTopMost(&window));
    SetWindowTopMost(&window, false);
    // Guards the index below; the third call is recorded although the window was no longer on top.
    ASSERT_EQ(user.topMostCalls().size(), 3);
    EXPECT_FALSE(user.topMostCalls()[2].on);
}

} // namespace
