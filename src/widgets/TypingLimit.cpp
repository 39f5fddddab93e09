#include "widgets/TypingLimit.h"

#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <limits>

namespace {

// The box remembers its own limit, so a window showing another record needs nothing but the text.
constexpr char TypingLimitProperty[] = "typingLimit";

int typingLimitOf(const QLineEdit& box) {
    const QVariant limit = box.property(TypingLimitProperty);
    return limit.isValid() ? limit.toInt() : box.maxLength();
}

} // namespace

qsizetype TypingAllowance(int typingLimit, qsizetype shownLength) {
    return std::max<qsizetype>(typingLimit, shownLength);
}

void SetTypingLimit(QLineEdit& box, int typingLimit) {
    box.setProperty(TypingLimitProperty, typingLimit);
    box.setMaxLength(typingLimit);
}

void ShowWholeText(QLineEdit& box, const QString& text) {
    const qsizetype allowance = TypingAllowance(typingLimitOf(box), text.size());
    box.setMaxLength(static_cast<int>(std::min<qsizetype>(allowance, std::numeric_limits<int>::max())));
    box.setText(text);
}
