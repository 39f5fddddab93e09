#include "shell/frmImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int IconSize = 32;
constexpr int LogoSize = 64;
constexpr int CursorSize = 32;

frmImages* store = nullptr;

// The program's sign: a padlock.
QPixmap padlock(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    painter.setPen(QPen(QColor(90, 90, 100), 2 * unit, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(4 * unit, 1.5 * unit, 8 * unit, 10 * unit), 0, 180 * 16);
    painter.drawLine(QPointF(4 * unit, 6.5 * unit), QPointF(4 * unit, 8 * unit));
    painter.drawLine(QPointF(12 * unit, 6.5 * unit), QPointF(12 * unit, 8 * unit));
    painter.setPen(QPen(QColor(120, 80, 10), unit / 2));
    painter.setBrush(QColor(230, 170, 40));
    painter.drawRoundedRect(QRectF(2 * unit, 7.5 * unit, 12 * unit, 8 * unit), unit, unit);
    painter.setBrush(QColor(80, 50, 10));
    painter.drawEllipse(QPointF(8 * unit, 10.5 * unit), 1.2 * unit, 1.2 * unit);
    painter.drawRect(QRectF(7.5 * unit, 11 * unit, unit, 2.5 * unit));
    return pixmap;
}

// A drag cursor: an arrow whose tip is the hot spot, with a badge saying what is carried.
QPixmap dragCursor(const QString& badge) {
    QPixmap pixmap(CursorSize, CursorSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(11, 19);
    arrow.lineTo(8, 12);
    arrow.lineTo(13, 12);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    const QRectF box(12, 18, 19, 13);
    painter.setBrush(QColor(255, 255, 220));
    painter.drawRect(box);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, badge);
    return pixmap;
}

} // namespace

frmImages::frmImages() {
    setWindowTitle(QStringLiteral("Tarvik - Images"));
    const std::map<qint32, QPixmap> pictures{
        {ProgramIcon, padlock(IconSize)},
        {DragWordCursor, dragCursor(QStringLiteral("ab"))},
        {DragFieldCursor, dragCursor(QStringLiteral("[ab]"))},
        {DropCursor, dragCursor(QStringLiteral("+"))},
        {Logo, padlock(LogoSize)},
    };
    for (const auto& [index, pixmap] : pictures) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Images_%1").arg(index));
        image->setPixmap(pixmap);
        Images[index] = image;
    }
}

QPixmap frmImages::Picture(qint32 index) const {
    const auto image = Images.find(index);
    return image == Images.end() ? QPixmap() : image->second->pixmap();
}

frmImages& ImageStore() {
    if (!store)
        store = new frmImages;
    return *store;
}

void UnloadImageStore() {
    delete store;
    store = nullptr;
}
