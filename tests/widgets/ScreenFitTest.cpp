/*
 * Checks that windows end up within their screen's available area, first on a bare QWidget and
 * then on a dialog whose check boxes sit above its buttons. The ScreenFit tests put the window
 * somewhere, run the event loop, call the function and compare the frame with the area. The
 * FitToScreen tests open a FittedDialog on a large or laptop screen and ask OutOfReach for a list
 * of faults, where an empty list means success. Window changes go through the event loop, so
 * geometry is read only after events have run.
 */
#include "widgets/ScreenFit.h"

#include "support/UserInput.h"
#include "support/WindowLooks.h"
#include "widgets/DialogLayout.h"
#include "widgets/ScrollingPart.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window shown on the first screen, grown and moved as a layout or a larger text size leaves it.
class ScreenFit : public testing::Test {
protected:
    ScreenFit() {
        window.resize(200, 100);
        window.show();
        QCoreApplication::processEvents();
    }

    void place(QPoint at, QSize size) {
        window.move(at);
        window.resize(size);
        QCoreApplication::processEvents();
    }

    // For a top-level window pos() is the corner of the frame, while size() leaves the frame out,
    // so the size has to come from frameGeometry().
    QRect frame() const { return QRect(window.pos(), window.frameGeometry().size()); }

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
};

TEST_F(ScreenFit, AWindowThatFitsMovesOnlyAsFarAsItStuckOut) {
    struct Case {
        QPoint at;
        QPoint expected; // where the window ends up
    };
    const QSize size(300, 200);
    place(area.topLeft() + QPoint(40, 30), size);
    const QSize frameSize = window.frameGeometry().size();
    // The last top left corner at which the whole frame still fits. QRect's bottomRight() is the
    // last pixel inside, hence the added 1: in an area 1000 wide from 0, right is 999, and a frame
    // 300 wide may start at 999 - 300 + 1 = 700, covering 700 to 999.
    const QPoint farthest = area.bottomRight() - QPoint(frameSize.width(), frameSize.height()) + QPoint(1, 1);
    // In order: already inside, so unmoved; 50 past the right edge, so only x changes; 20 above
    // the top, so only y changes.
    const Case cases[] = {
        {area.topLeft() + QPoint(40, 30), area.topLeft() + QPoint(40, 30)},
        {farthest + QPoint(50, 0), farthest},
        {QPoint(farthest.x() - 10, area.top() - 20), QPoint(farthest.x() - 10, area.top())},
    };
    for (const Case& c : cases) {
        place(c.at, size);
        KeepOnScreen(window);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.pos(), c.expected) << c.at.x() << "," << c.at.y();
        EXPECT_TRUE(area.contains(frame()));
    }
}

TEST_F(ScreenFit, AWindowLargerThanItsScreenKeepsItsTitleBarOnIt) {
    place(area.topLeft() + QPoint(100, 100), area.size() + QSize(300, 200));

    KeepOnScreen(window);

    EXPECT_EQ(window.pos(), area.topLeft());
}

TEST_F(ScreenFit, TheRoomOnTheScreenLeavesSpaceForTheFrame) {
    const QSize room = RoomOnScreen(window);
    // What the frame adds to the width and height around the content; a window of exactly the
    // room's size plus this fills the area.
    const QSize frameExtent = window.frameGeometry().size() - window.size();
    EXPECT_EQ(room, area.size() - frameExtent);
    place(area.topLeft(), room);
    EXPECT_TRUE(area.contains(frame()));
}

// A dialog of rows of check boxes over a row of OK and Cancel, fitted to its screen as the program's windows are.
class FittedDialog : public QDialog {
public:
    explicit FittedDialog(int rows) {
        auto* layout = new QVBoxLayout(this);
        for (int row = 0; row < rows; ++row) {
            options.append(new QCheckBox(QStringLiteral("Option %1").arg(row)));
            layout->addWidget(options.last());
        }
        ok = new QPushButton(QStringLiteral("OK"));
        ok->setDefault(true);
        cancel = new QPushButton(QStringLiteral("Cancel"));
        layout->addLayout(splitRow({}, {ok, cancel}));
        // Comes last, once the layout holds both the options and the button row.
        FitToScreenAboveButtons(*this);
    }

    // Adds to the layout inside the scrolling part, not the dialog's own, and leaves options as it
    // was. The part is used without a null check, so it must exist by now.
    void addRows(int rows) {
        QBoxLayout& content = findChild<ScrollingPart*>()->rows();
        for (int row = 0; row < rows; ++row)
            content.addWidget(new QCheckBox(QStringLiteral("Added %1").arg(row)));
    }

    QList<QCheckBox*> options;
    QPushButton* ok;
    QPushButton* cancel;
};

TEST(FitToScreen, AWindowThatFitsKeepsItsSizeAndNothingScrolls) {
    FittedDialog onLargeScreen(5);
    OpenOnScreen(onLargeScreen, LargeScreen());
    FittedDialog dialog(5);
    OpenOnScreen(dialog, LaptopScreen(LaptopScales[1]));
    EXPECT_EQ(dialog.size(), onLargeScreen.size());
    EXPECT_FALSE(dialog.findChild<ScrollingPart*>()->verticalScrollBar()->isVisible());
    const QStringList faults = OutOfReach(dialog);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(FitToScreen, ATallWindowScrollsItsContentAndKeepsItsButtonsOnTheScreen) {
    for (const ScreenScale& scale : LaptopScales) {
        FittedDialog dialog(40);
        OpenOnScreen(dialog, LaptopScreen(scale));
        const ScrollingPart* part = dialog.findChild<ScrollingPart*>();
        EXPECT_TRUE(part->verticalScrollBar()->isVisible()) << scale.name;
        EXPECT_FALSE(part->horizontalScrollBar()->isVisible()) << scale.name;
        // A layout's minimum height above the room would stop the window from shrinking enough to
        // fit.
        EXPECT_LE(dialog.minimumHeight(), RoomOnScreen(dialog).height()) << scale.name;
        const QStringList faults = OutOfReach(dialog);
        EXPECT_TRUE(faults.isEmpty()) << scale.name << faults.join(u'\n').toStdString();
    }
}

TEST(FitToScreen, TheFirstRowTakesTheFocusAndTabGoesThroughTheRowsBeforeTheButtons) {
    FittedDialog dialog(3);
    OpenOnScreen(dialog, LaptopScreen(LaptopScales[1]));
    // focusWidget() is null while no window of the application is active.
    userinput::activate(dialog);
    const QList<QWidget*> expected = {dialog.options[0], dialog.options[1], dialog.options[2], dialog.ok,
                                      dialog.cancel};
    // Focus is checked before each Tab, so the first pass tests where focus starts.
    for (QWidget* widget : expected) {
        EXPECT_EQ(QApplication::focusWidget(), widget);
        userinput::press(Qt::Key_Tab);
    }
}

TEST(FitToScreen, AWindowThatGrowsWhileShownStaysOnTheScreen) {
    FittedDialog dialog(5);
    OpenOnScreen(dialog, LaptopScreen(LaptopScales[1]));
    dialog.addRows(40);
    // As the window shows once the event loop has taken the change.
    QStringList faults;
    // Tries again for up to 1000 ms while events run; faults keeps the last attempt's list for the
    // failure message.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            faults = OutOfReach(dialog);
            return faults.isEmpty();
        },
        1000))
        << faults.join(u'\n').toStdString();
}

} // namespace
