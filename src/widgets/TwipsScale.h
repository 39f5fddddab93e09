#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Converts the twips of the windows' designs into pixels for the font a window shows. The designs were
// drawn for an 8-point dialog font at 15 twips a pixel; a wider or taller font widens or heightens every
// length by as much, so the designs keep their proportions and every caption still fits.
class TwipsScale {
public:
    explicit TwipsScale(const QFont& font);

    int x(int twips) const;
    int y(int twips) const;
    QSize size(int widthTwips, int heightTwips) const;
    // Edges are converted, not lengths, so controls that touch in twips still touch in pixels.
    QRect rect(int left, int top, int width, int height) const;

    // Widens or heightens every length as far as needed for a length of twips to give at least pixels.
    void fitWidth(int twips, int pixels);
    void fitHeight(int twips, int pixels);
    // Narrows or flattens every length as far as needed for a size in twips to take at most pixels. Called
    // after fitWidth and fitHeight it wins over them: a window on its screen comes before whole captions.
    void fitWithin(QSize twips, QSize pixels);

private:
    qreal m_pixelsPerTwipX;
    qreal m_pixelsPerTwipY;
};
