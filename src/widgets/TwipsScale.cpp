#include "widgets/TwipsScale.h"

#include <QFontMetricsF>
#include <QtMath>

namespace {

constexpr qreal TwipsPerPixel = 15;
// The dialog font the designs were drawn for: the average width of its letters and its line height, in
// pixels at 96 dots per inch.
constexpr qreal DesignLetterWidth = 5.5;
constexpr qreal DesignLineHeight = 13;
const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

} // namespace

TwipsScale::TwipsScale(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal letterWidth = metrics.horizontalAdvance(Letters) / Letters.size();
    // A smaller font keeps the design's own size.
    m_pixelsPerTwipX = qMax<qreal>(1, letterWidth / DesignLetterWidth) / TwipsPerPixel;
    m_pixelsPerTwipY = qMax<qreal>(1, metrics.height() / DesignLineHeight) / TwipsPerPixel;
}

int TwipsScale::x(int twips) const {
    return qRound(twips * m_pixelsPerTwipX);
}

int TwipsScale::y(int twips) const {
    return qRound(twips * m_pixelsPerTwipY);
}

// One pixel more than asked, for the rounding of the two edges.
void TwipsScale::fitWidth(int twips, int pixels) {
    if (twips > 0)
        m_pixelsPerTwipX = qMax(m_pixelsPerTwipX, (pixels + 1.0) / twips);
}

void TwipsScale::fitHeight(int twips, int pixels) {
    if (twips > 0)
        m_pixelsPerTwipY = qMax(m_pixelsPerTwipY, (pixels + 1.0) / twips);
}

void TwipsScale::fitWithin(QSize twips, QSize pixels) {
    if (twips.width() > 0)
        m_pixelsPerTwipX = qMin(m_pixelsPerTwipX, qreal(pixels.width()) / twips.width());
    if (twips.height() > 0)
        m_pixelsPerTwipY = qMin(m_pixelsPerTwipY, qreal(pixels.height()) / twips.height());
}

QSize TwipsScale::size(int widthTwips, int heightTwips) const {
    return {x(widthTwips), y(heightTwips)};
}

QRect TwipsScale::rect(int left, int top, int width, int height) const {
    return QRect(QPoint(x(left), y(top)), QPoint(x(left + width), y(top + height)) - QPoint(1, 1));
}
