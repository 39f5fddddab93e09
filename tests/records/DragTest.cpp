/*
 * Checks what a drag from the record screen carries: the word under the pointer, a whole field or
 * nothing. A runner installed in SetUp takes the place of the real drag and records its text,
 * field and offered actions, so no mouse or drop target is needed. The tests call the screen's
 * handlers directly, with positions measured from the field's own font, and then look at the
 * recorded drags.
 */
#include "RecordsFixture.h"

#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "widgets/FieldDrag.h"

#include <QDrag>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMimeData>

namespace {

class DragTest : public PasswordScreenTest {
protected:
    struct Drag {
        QString text;
        int field = NoField;
        // Taken from the global while the drag runs, because it is back at NoDraggedField once the
        // handler returns.
        qint16 indexDuringDrag = NoDraggedField;
        Qt::DropActions offered;
    };

    void SetUp() override {
        PasswordScreenTest::SetUp();
        addServices({QStringLiteral("Bank")});
        activate();
        SetFieldDragRunner([this](QDrag& drag, Qt::DropActions offered) {
            drags.append({drag.mimeData()->text(), DroppedFieldIndex(*drag.mimeData()), gDraggedFieldIndex, offered});
            // Answers as a target that accepted the copy would.
            return Qt::CopyAction;
        });
    }

    void TearDown() override {
        // The runner holds a pointer to this fixture, so it must be removed before the fixture
        // goes.
        SetFieldDragRunner({});
        PasswordScreenTest::TearDown();
    }

    // The middle of the character at position in a field's text, in pixels from the text's start.
    static double over(int field, int position) {
        QLineEdit* box = screen().txtfields[field];
        const QFontMetricsF metrics(box->font());
        return metrics.horizontalAdvance(box->text().left(position)) +
               metrics.horizontalAdvance(box->text().at(position)) / 2;
    }

    QList<Drag> drags;
};

TEST_F(DragTest, AFieldDragCarriesTheWordUnderThePressAndItsField) {
    screen().txtfields[8]->setText(QStringLiteral("alpha beta gamma"));

    // Position 7 is the e of beta, since alpha takes 0 to 4, the blank 5 and the b 6.
    screen().txtfields_DragStart(8, over(8, 7));

    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0].text, QStringLiteral("beta"));
    EXPECT_EQ(drags[0].field, 8);
    EXPECT_EQ(drags[0].indexDuringDrag, 8);
    EXPECT_EQ(drags[0].offered, Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(gDraggedFieldIndex, NoDraggedField);
}

TEST_F(DragTest, APressPastTheEndDragsTheWholeField) {
    screen().txtfields[8]->setText(QStringLiteral("alpha beta"));

    // 5000 pixels lies far beyond the end of so short a text.
    screen().txtfields_DragStart(8, 5000);

    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0].text, QStringLiteral("alpha beta"));
}

TEST_F(DragTest, HoveringSelectsTheWordADragWouldCarry) {
    screen().txtfields[8]->setText(QStringLiteral("alpha beta gamma"));

    screen().txtfields_MouseMove(8, over(8, 7));

    EXPECT_EQ(screen().txtfields[8]->selectedText(), QStringLiteral("beta"));
}

TEST_F(DragTest, ADragFromABlankAfterHoveringThePasswordCarriesNothing) {
    gCurrentUser.BUFFER_KEYS_DIS = true;
    screen().txtfields[8]->setText(QStringLiteral("two words"));
    screen().txtfields_MouseMove(3, over(3, 1));
    // Makes sure that the password really was picked up by the hover; otherwise the empty result
    // below would prove nothing.
    ASSERT_EQ(gDragText, QStringLiteral("pw-Bank"));

    // Position 3 is the blank between the two words. With no word there, the password left from
    // the hover must not be dragged in its place.
    screen().txtfields_DragStart(8, over(8, 3));

    EXPECT_TRUE(drags.isEmpty());
    EXPECT_EQ(gDraggedFieldIndex, NoDraggedField);
}

TEST_F(DragTest, ThePasswordNeitherSelectsNorDragsWithoutTheCopyPreference) {
    struct Case {
        bool copyAllowed;
        int drags;
    };
    // With copying allowed there are two drags, one from the field and one from its caption.
    for (const Case& c : {Case{false, 0}, Case{true, 2}}) {
        drags.clear();
        gCurrentUser.BUFFER_KEYS_DIS = c.copyAllowed;
        screen().txtfields[3]->deselect();
        screen().txtfields_MouseMove(3, over(3, 1));
        EXPECT_EQ(screen().txtfields[3]->hasSelectedText(), c.copyAllowed);

        screen().txtfields_DragStart(3, over(3, 1));
        screen().lbllabels_DragStart(3);

        EXPECT_EQ(drags.size(), c.drags) << c.copyAllowed;
    }
}

TEST_F(DragTest, ACaptionDragsItsWholeField) {
    screen().txtfields[15]->setText(QStringLiteral("mail.example inbound"));

    // Captions come with two kinds of index: 1015 leads to field 15, while 2 is the field's own
    // number.
    screen().lbllabels_DragStart(1015);
    screen().lbllabels_DragStart(2);

    ASSERT_EQ(drags.size(), 2);
    EXPECT_EQ(drags[0].text, QStringLiteral("mail.example inbound"));
    EXPECT_EQ(drags[0].field, 15);
    EXPECT_EQ(drags[1].text, QStringLiteral("user-Bank"));
    EXPECT_EQ(drags[1].field, 2);
}

TEST_F(DragTest, WhileRecordingAWordDragsTheWholeField) {
    gRecordingStatus = 1;
    screen().txtfields[8]->setText(QStringLiteral("alpha beta"));

    screen().txtfields_MouseMove(8, over(8, 1));
    const QString selected = screen().txtfields[8]->selectedText();
    screen().txtfields_DragStart(8, over(8, 7));
    // Reset before the checks, because a failed ASSERT would return and leave recording switched
    // on for later tests.
    gRecordingStatus = 0;

    EXPECT_EQ(selected, QStringLiteral("alpha beta"));
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0].text, QStringLiteral("alpha beta"));
}

TEST_F(DragTest, ThePositionBoxDragsItsOwnNumberWithoutAField) {
    // Hovering over another field first leaves its word behind, which the position box must not
    // carry.
    screen().txtfields_MouseMove(2, over(2, 1));

    screen().txtCurrentRecord_DragStart(1);

    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0].text, QStringLiteral("1"));
    EXPECT_EQ(drags[0].field, NoField);
}

} // namespace
