/*
 * Checks the layouts that two helpers build by asking for the item at each position, without
 * showing a window. In both tests the owner widget takes over the layout and the controls in it,
 * so they are freed with it at the end of the test.
 */
#include "widgets/DialogLayout.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

TEST(DialogLayout, FormGridPutsCaptionsBesideTheirFields) {
    QWidget owner;
    auto* name = new QLabel("Name");
    auto* confirm = new QLabel("Confirm");
    auto* password = new QLabel("Password");
    auto* nameBox = new QWidget;
    auto* confirmBox = new QWidget;
    QGridLayout* grid = formGrid({{{name}, nameBox}, {{confirm, password}, confirmBox}}, &owner);

    EXPECT_EQ(owner.layout(), grid);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), name);
    EXPECT_EQ(grid->itemAtPosition(0, 1)->widget(), nameBox);
    // Two captions for one field share a cell through a nested layout, while a single caption sits
    // in its cell directly.
    QLayout* stacked = grid->itemAtPosition(1, 0)->layout();
    ASSERT_NE(stacked, nullptr);
    ASSERT_EQ(stacked->count(), 2);
    EXPECT_EQ(stacked->itemAt(0)->widget(), confirm);
    EXPECT_EQ(stacked->itemAt(1)->widget(), password);
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), confirmBox);
}

TEST(DialogLayout, SplitRowKeepsEachSideInOrderAroundTheStretch) {
    QWidget owner;
    auto* help = new QPushButton("Help");
    auto* ok = new QPushButton("OK");
    auto* cancel = new QPushButton("Cancel");
    QHBoxLayout* row = splitRow({help}, {ok, cancel});
    owner.setLayout(row);

    // The fourth item is the stretch, which stands at index 1 between the left and the right
    // buttons.
    ASSERT_EQ(row->count(), 4);
    EXPECT_EQ(row->itemAt(0)->widget(), help);
    EXPECT_NE(row->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(2)->widget(), ok);
    EXPECT_EQ(row->itemAt(3)->widget(), cancel);
}
