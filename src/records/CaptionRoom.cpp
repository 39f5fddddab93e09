/*
 * Measures the room a caption needs, from the control's own font and, for buttons, its style.
 * CaptionNeeds picks the measurement by the widget's class; labels add margins to the text, and
 * buttons add what the style takes away for frame and indicator.
 */
#include "records/CaptionRoom.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int IconGap = 4;
// A rectangle large enough for any style's frame.
const QRect Probe(0, 0, 200, 100);

QSize labelNeeds(const QLabel& label, int width) {
    // Rich text is not measured, since plain font metrics would count its markup.
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText)
        return {};
    const QMargins margins = label.contentsMargins();
    const int frameWidth = margins.left() + margins.right() + 2 * label.margin();
    const int frameHeight = margins.top() + margins.bottom() + 2 * label.margin();
    const QFontMetrics metrics(label.font());
    if (label.wordWrap()) {
        // The height of 1 << 20 leaves wrapped text unbounded downwards, and the width stays at
        // least 1 when the margins use it all up.
        const QRect text =
            metrics.boundingRect(QRect(0, 0, qMax(1, width - frameWidth), 1 << 20), Qt::TextWordWrap, label.text());
        // Width 0, because wrapped text adapts to the width given and needs only height.
        return {0, text.height() + frameHeight};
    }
    return {metrics.horizontalAdvance(label.text()) + frameWidth, metrics.height() + frameHeight};
}

QSize buttonNeeds(const QAbstractButton& button) {
    if (button.text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = Probe;
    const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(&button)      ? QStyle::SE_CheckBoxContents
                                        : qobject_cast<const QRadioButton*>(&button) ? QStyle::SE_RadioButtonContents
                                                                                     : QStyle::SE_PushButtonContents;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const QFontMetrics metrics(button.font());
    QSize needs = metrics.size(Qt::TextShowMnemonic, button.text());
    if (!button.icon().isNull()) {
        needs.rwidth() += button.iconSize().width() + IconGap;
        needs.setHeight(qMax(needs.height(), button.iconSize().height()));
    }
    // What the style keeps for itself is the probe less its contents: contents of 188 x 90 in 200
    // x 100 add 12 x 10.
    return needs + Probe.size() - room.size();
}

} // namespace

QSize CaptionNeeds(const QWidget& control, int width) {
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return labelNeeds(*label, width);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return buttonNeeds(*button);
    return {};
}
