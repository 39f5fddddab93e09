#pragma once

#include <QtGlobal>
#include <memory>

// One entry of a clsStack.
struct clsStackItem {
    qint32 LongValue = 0;
    std::unique_ptr<clsStackItem> NextItem; // the item below; null at the bottom
};
