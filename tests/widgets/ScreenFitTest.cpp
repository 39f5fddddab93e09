#include "widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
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
    const QPoint farthest = area.bottomRight() - QPoint(frameSize.width(), frameSize.height()) + QPoint(1, 1);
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
    const QSize frameExtent = window.frameGeometry().size() - window.size();
    EXPECT_EQ(room, area.size() - frameExtent);
    place(area.topLeft(), room);
    EXPECT_TRUE(area.contains(frame()));
}

} // namespace
