#pragma once

#include "shell/clsStackItem.h"

#include <memory>
#include <optional>

// A stack of whole numbers; the sub-window manager keeps the identifiers of the open modal windows on it.
class clsStack {
public:
    void Push(qint32 NewValueForStack);
    // The top value, removed; nothing when the stack is empty.
    std::optional<qint32> Pop();
    // The top value, left in place; nothing when the stack is empty.
    std::optional<qint32> QueryStackTop() const;
    bool IsStackEmpty() const { return !m_top; }

private:
    std::unique_ptr<clsStackItem> m_top;
};
