#include "widgets/TwipsScale.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

QFont fontOfPixels(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

TEST(TwipsScale, AFontNoLargerThanTheDesignsKeepsFifteenTwipsAPixel) {
    const TwipsScale scale(fontOfPixels(6));

    EXPECT_EQ(scale.size(3000, 1500), QSize(200, 100));
    EXPECT_EQ(scale.rect(150, 300, 1500, 285), QRect(10, 20, 100, 19));
}

TEST(TwipsScale, LengthsGrowWithTheFontsLettersAndLines) {
    for (int pixels : {12, 16, 24, 32}) {
        const QFont font = fontOfPixels(pixels);
        const QFontMetricsF metrics(font);
        const TwipsScale scale(font);
        // A line of a text box of the designs (285 twips) still holds a line of this font.
        EXPECT_GE(scale.y(285), metrics.height()) << pixels;
        // "Show Password" in the 1245 twips the designs give it, as wide as it is in this font.
        EXPECT_GE(scale.x(1245), metrics.horizontalAdvance(QStringLiteral("Show Password"))) << pixels;
        EXPECT_LT(TwipsScale(fontOfPixels(pixels - 4)).x(1500), scale.x(1500)) << pixels;
    }
}

TEST(TwipsScale, ControlsThatTouchInTwipsTouchInPixels) {
    const TwipsScale scale(fontOfPixels(17));
    for (int left = 0; left < 400; left += 7) {
        const QRect first = scale.rect(left, 0, 335, 100);
        const QRect second = scale.rect(left + 335, 0, 335, 100);
        EXPECT_EQ(first.right() + 1, second.left()) << left;
    }
}

// A window too large for its screen at a large font gets every length shortened to fit, even where a caption
// asked for more.
TEST(TwipsScale, ASizeToFitWithinWinsOverTheCaptions) {
    TwipsScale scale(fontOfPixels(32));
    scale.fitWidth(1000, 400);
    ASSERT_GT(scale.size(9315, 7710).width(), 800);

    scale.fitWithin(QSize(9315, 7710), QSize(800, 600));

    EXPECT_EQ(scale.size(9315, 7710), QSize(800, 600));
    const QRect first = scale.rect(0, 0, 335, 100);
    EXPECT_EQ(first.right() + 1, scale.rect(335, 0, 335, 100).left());
}

} // namespace
