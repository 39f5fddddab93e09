/*
 * Covers a field drag from the mouse press to the drop: when a watched edit field starts a drag,
 * what data the drag carries, and which field index the receiver reads back. The real drag is
 * replaced by a test function, and mouse moves are built by hand so that the held buttons are
 * stated exactly. Pointer positions are in the edit field's own coordinates.
 */
#include "widgets/FieldDrag.h"

#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(FieldDrag, TheDragDataCarriesTheTextAndTheFieldIndexWhenThereIsOne) {
    struct Case {
        int field;
        int carried;
    };
    // Index 0 is a real field and must not be taken for a missing one. NoField has to come back as
    // NoField.
    for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{NoField, NoField}}) {
        std::unique_ptr<QMimeData> data(NewFieldDragData(QStringLiteral("secret word"), c.field));
        EXPECT_EQ(data->text(), QStringLiteral("secret word"));
        EXPECT_EQ(DroppedFieldIndex(*data), c.carried) << c.field;
    }
}

TEST(FieldDrag, AForeignDropCarriesNoField) {
    QMimeData text;
    text.setText(QStringLiteral("from elsewhere"));
    QMimeData junk;
    // The format is the right one but its content is not a number, so this must read the same as
    // data without the format.
    junk.setData(QString::fromLatin1(FieldIndexMimeType), "x");

    EXPECT_EQ(DroppedFieldIndex(text), NoField);
    EXPECT_EQ(DroppedFieldIndex(junk), NoField);
}

TEST(FieldDrag, TheDragOffersTheCopyActionOnly) {
    QWidget source;
    Qt::DropActions offered;
    QString carried;
    // The function stands in for running the drag, which would otherwise wait for a real mouse. It
    // notes the offered actions and returns the result that RunFieldDrag should pass on.
    SetFieldDragRunner([&](QDrag& drag, Qt::DropActions actions) {
        offered = actions;
        carried = drag.mimeData()->text();
        return Qt::CopyAction;
    });

    const Qt::DropAction taken = RunFieldDrag(&source, NewFieldDragData(QStringLiteral("abc"), 2), QPixmap());
    // The function refers to local variables of this test, so it must be taken out before they go.
    SetFieldDragRunner({});

    EXPECT_EQ(taken, Qt::CopyAction);
    EXPECT_EQ(carried, QStringLiteral("abc"));
    EXPECT_EQ(offered, Qt::DropActions(Qt::CopyAction));
}

TEST(FieldDrag, TheWatcherStartsADragFromWhereTheButtonWasPressed) {
    QLineEdit edit;
    edit.resize(200, 30);
    edit.show();
    DragWatcher watcher(&edit);
    QSignalSpy starts(&watcher, &DragWatcher::dragStarted);
    QSignalSpy hovers(&watcher, &DragWatcher::hovered);
    const QPoint press(20, 10);

    QTest::mousePress(&edit, Qt::LeftButton, {}, press);
    // The pointer goes from x = 20 to x = 60, far enough for a drag. The left button is given as
    // held, which is what separates this move from a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(40, 0)), edit.mapToGlobal(QPointF(press)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&edit, &move);

    ASSERT_EQ(starts.count(), 1);
    // The signal reports the press at (20, 10) and not the place where the move was noticed, so
    // the dragged text can be found under the first point.
    EXPECT_EQ(starts.at(0).at(0).toPoint(), press);
    EXPECT_EQ(hovers.count(), 0);
}

TEST(FieldDrag, ASmallMoveIsNoDragAndAMoveWithoutButtonIsAHover) {
    QLineEdit edit;
    edit.show();
    DragWatcher watcher(&edit);
    QSignalSpy starts(&watcher, &DragWatcher::dragStarted);
    QSignalSpy hovers(&watcher, &DragWatcher::hovered);

    QTest::mousePress(&edit, Qt::LeftButton, {}, QPoint(10, 5));
    // One pixel is less than the distance Qt asks for before a drag starts. The button is held, so
    // this move is no hover either.
    QMouseEvent nudge(QEvent::MouseMove, QPointF(11, 5), edit.mapToGlobal(QPointF(11, 5)), Qt::NoButton, Qt::LeftButton,
                      {});
    QApplication::sendEvent(&edit, &nudge);
    // The release ends the press. The next move is 50 pixels from the pressed point, but without a
    // button it must count as a hover only.
    QTest::mouseRelease(&edit, Qt::LeftButton, {}, QPoint(11, 5));
    QMouseEvent hover(QEvent::MouseMove, QPointF(60, 5), edit.mapToGlobal(QPointF(60, 5)), Qt::NoButton, Qt::NoButton,
                      {});
    QApplication::sendEvent(&edit, &hover);

    EXPECT_EQ(starts.count(), 0);
    ASSERT_EQ(hovers.count(), 1);
    EXPECT_EQ(hovers.at(0).at(0).toPoint(), QPoint(60, 5));
}

TEST(FieldDrag, TextOffsetCountsFromTheTextsFirstCharacter) {
    QLineEdit edit(QStringLiteral("alpha beta"));
    edit.resize(300, 30);
    edit.show();
    const QFontMetricsF metrics(edit.font());
    edit.setCursorPosition(0);
    const double start = TextOffsetAt(edit, QPoint(0, 5));
    edit.setCursorPosition(6);

    // Moving the cursor from 0 to 6 must not change the result, because the offset is measured
    // from the text and not from the cursor.
    EXPECT_NEAR(TextOffsetAt(edit, QPoint(0, 5)), start, 1.0);
    EXPECT_NEAR(TextOffsetAt(edit, QPoint(50, 5)) - start, 50.0, 1.0);
    // The left edge of the field lies before the first character, so the offset there is negative.
    EXPECT_LT(start, 0.0);
}

} // namespace
