/*
 * A linked stack in which each item owns the one below, so Push and Pop move ownership along with
 * the pointers.
 */
#include "shell/clsStack.h"

void clsStack::Push(qint32 NewValueForStack) {
    auto item = std::make_unique<clsStackItem>();
    item->LongValue = NewValueForStack;
    item->NextItem = std::move(m_top);
    m_top = std::move(item);
}

std::optional<qint32> clsStack::Pop() {
    if (!m_top)
        return std::nullopt;
    // Copied out first, because the next assignment destroys the old top item.
    const qint32 value = m_top->LongValue;
    m_top = std::move(m_top->NextItem);
    return value;
}

std::optional<qint32> clsStack::QueryStackTop() const {
    if (!m_top)
        return std::nullopt;
    return m_top->LongValue;
}
