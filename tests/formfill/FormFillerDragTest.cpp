/*
 * Checks which text a drag from the form filler's boxes, captions and date labels carries, and how
 * the hovered source is marked. The fixture swaps in a drag runner that notes the text and the
 * offered actions of a drag in two lists and reports a copy. Most tests call a mouse-move handler,
 * look at the selection or colouring, then call the matching drag-start handler and take the text
 * off the list. The last test moves the real mouse instead.
 */
#include "FormFillerFixture.h"

#include "shell/ShellRoutines.h"
#include "widgets/FieldDrag.h"

#include <QDrag>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

namespace {

class FormFillerDragTest : public FormFillerTest {
protected:
    void SetUp() override {
        FormFillerTest::SetUp();
        activate();
        // Reads the text while the QDrag is still alive and returns CopyAction, as if a target had
        // accepted the drop, so no drag loop has to run.
        SetFieldDragRunner([this](QDrag& drag, Qt::DropActions offered) {
            dropped.append(drag.mimeData()->text());
            offers.append(offered);
            return Qt::CopyAction;
        });
    }

    void TearDown() override {
        // The runner captures this fixture, so it is replaced by an empty one before the fixture
        // is destroyed; a later drag would otherwise append to dead lists.
        SetFieldDragRunner({});
        FormFillerTest::TearDown();
    }

    static QLineEdit* box(int code) { return window().txtInfo.at(code); }

    // The middle of the character at position in a box's text, in pixels from the text's start.
    static double over(int code, int position) {
        // Adds half the character's own width to the width of the text before it. In "15 January
        // 2002" position 5 is the n, so the result is the width of "15 Ja" plus half an n. The
        // position must lie inside the text.
        const QFontMetricsF metrics(box(code)->font());
        const QString text = box(code)->text();
        return metrics.horizontalAdvance(text.left(position)) + metrics.horizontalAdvance(text.at(position)) / 2;
    }

    static bool highlighted(int code) {
        // Compares two colours of the box's own palette, so the check holds under whatever colour
        // scheme the desktop has.
        return box(code)->palette().color(QPalette::Base) == box(code)->palette().color(QPalette::Highlight);
    }

    QStringList dropped;
    QList<Qt::DropActions> offers;
};

TEST_F(FormFillerDragTest, ABoxDragsTheWordLastHoveredOrTheWholeTextPastItsEnd) {
    box(6)->setText(QStringLiteral("15 January 2002"));
    // The text is set first because over() measures it. The order of the cases matters: the blank
    // carries "15" because the first word was hovered just before.
    const struct {
        const char* name;
        double x;
        const char* selected;
        const char* carried;
    } cases[] = {
        {"middle word", over(6, 5), "January", "January"},
        {"past the end", 5000, "15 January 2002", "15 January 2002"},
        {"first word", over(6, 0), "15", "15"},
        // A blank selects nothing and keeps what the last hover chose.
        {"blank between words", over(6, 2), "", "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box(6)->deselect();
        window().txtInfo_MouseMove(6, c.x);
        EXPECT_EQ(box(6)->selectedText(), QString::fromUtf8(c.selected));
        window().txtInfo_DragStart(6);
        ASSERT_FALSE(dropped.isEmpty());
        // Taking the entry leaves the list empty, so the assertion above proves a new drag in the
        // next round.
        EXPECT_EQ(dropped.takeLast(), QString::fromUtf8(c.carried));
    }
    EXPECT_EQ(offers.last(), Qt::DropActions(Qt::CopyAction));
}

TEST_F(FormFillerDragTest, EitherCaptionLineSelectsAndDragsTheWholeBox) {
    window().SSTab2->setCurrentIndex(1);
    box(10)->setText(QStringLiteral("AB1 2CD"));
    // Label 10 and label 1010, which is 1000 higher, both lead to box 10.
    for (const int label : {10, 1010}) {
        SCOPED_TRACE(label);
        box(10)->deselect();
        window().lblinfo_MouseMove(label);
        EXPECT_EQ(box(10)->selectedText(), QStringLiteral("AB1 2CD"));
        window().lblinfo_DragStart(label);
        ASSERT_FALSE(dropped.isEmpty());
        EXPECT_EQ(dropped.takeLast(), QStringLiteral("AB1 2CD"));
    }
}

TEST_F(FormFillerDragTest, DateLabelsColourAndDragTheWholeDate) {
    box(501)->setText(QStringLiteral("15"));
    box(502)->setText(QStringLiteral("01"));
    box(503)->setText(QStringLiteral("1970"));
    box(106)->setText(QStringLiteral("03"));
    box(506)->setText(QStringLiteral("01"));
    box(107)->setText(QStringLiteral("12"));
    box(507)->setText(QStringLiteral("05"));
    // The birth date's parts are joined by blanks and the card dates' parts by a slash: boxes 106
    // and 506 holding "03" and "01" give "03/01".
    const struct {
        qint32 group;
        QList<int> boxes;
        const char* carried;
    } cases[] = {
        {frmAutoFiller::BirthDate, {501, 502, 503}, "15 01 1970"},
        {frmAutoFiller::CardStartDate, {106, 506}, "03/01"},
        {frmAutoFiller::CardExpiryDate, {107, 507}, "12/05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carried);
        window().lblDate_MouseMove(c.group);
        EXPECT_EQ(window().HighlightedDateGroup, c.group);
        for (int code : c.boxes)
            EXPECT_TRUE(highlighted(code)) << code;
        // Off the label, over the background, and back: coloured again.
        window().ClearFieldHighlight();
        for (int code : c.boxes)
            EXPECT_FALSE(highlighted(code)) << code;
        // The same group is hovered a second time, so a handler that skipped a group it still
        // remembered would fail here.
        window().lblDate_MouseMove(c.group);
        EXPECT_TRUE(highlighted(c.boxes.first()));

        window().lblDate_DragStart(c.group);

        ASSERT_FALSE(dropped.isEmpty());
        EXPECT_EQ(dropped.takeLast(), QString::fromUtf8(c.carried));
        // Starting the drag also ends the hover state, without a further mouse move.
        EXPECT_EQ(window().HighlightedDateGroup, frmAutoFiller::NoDateGroup);
        EXPECT_FALSE(highlighted(c.boxes.first()));
    }
}

TEST_F(FormFillerDragTest, TheBirthDatesPartCaptionsStartNoDrag) {
    box(501)->setText(QStringLiteral("15"));
    // These are boxes 501 to 503 plus 1000, yet unlike label 1010 they drag nothing.
    for (const int label : {1501, 1502, 1503}) {
        window().lblinfo_DragStart(label);
        EXPECT_TRUE(dropped.isEmpty()) << label;
    }
    // The card's part captions are first-line labels: they drag their box.
    box(106)->setText(QStringLiteral("03"));
    window().lblinfo_DragStart(106);
    // Comparing the whole list shows that this was the one drag of the test.
    EXPECT_EQ(dropped, QStringList({QStringLiteral("03")}));
}

// With the real mouse: a move over a source is the source's own; the tab page around it clears.
TEST_F(FormFillerDragTest, TheMouseOverASourceShowsWhatItWouldDragUntilItLeavesForTheBackground) {
    box(501)->setText(QStringLiteral("15"));
    box(1)->setText(QStringLiteral("Ivo M Tamm"));
    QTest::mouseMove(window().lblDOB);
    EXPECT_TRUE(highlighted(501));
    QTest::mouseMove(window().lblinfo.at(1));
    EXPECT_EQ(box(1)->selectedText(), QStringLiteral("Ivo M Tamm"));
    // A single move onto the background must undo both kinds of marking, the date colour and the
    // text selection.
    QTest::mouseMove(window().SSTab2->currentWidget(), QPoint(1, 1));
    EXPECT_FALSE(highlighted(501));
    EXPECT_EQ(box(1)->selectedText(), QString());
}

} // namespace
