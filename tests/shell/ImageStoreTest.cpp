/*
 * Checks the store of numbered pictures and the helpers that put them on buttons. Pictures are
 * rendered to images and compared pixel by pixel, so a number that yields an empty or repeated
 * picture shows up.
 */
#include "shell/frmImages.h"

#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Every picture number the windows take from the store.
constexpr qint32 NamedPictures[] = {0,  2,  3,  4,  5,  6,  7,  9,  15, 22, 23, 24, 27, 28, 30, 31, 32,
                                    33, 36, 37, 39, 40, 44, 45, 46, 47, 49, 50, 51, 54, 58, 59, 60, 61,
                                    62, 63, 64, 65, 66, 67, 68, 70, 71, 72, 73, 75, 76, 77, 78, 82, 86};

// The fixed format gives images a common pixel layout with alpha, which both the comparison and
// drawsSomething depend on.
QImage imageOf(const QIcon& icon) {
    return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// One pixel that is not fully transparent is enough. A null image has no rows and gives false.
bool drawsSomething(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

TEST(ImageStore, EveryNumberedPictureShowsSomething) {
    const frmImages& images = ImageStore();
    for (qint32 index : NamedPictures) {
        EXPECT_FALSE(images.Picture(index).isNull()) << index;
        EXPECT_TRUE(drawsSomething(imageOf(images.Icon(index)))) << index;
    }
}

TEST(ImageStore, TheTwoAutoLoginPicturesDiffer) {
    const frmImages& images = ImageStore();
    EXPECT_NE(imageOf(images.Icon(frmImages::NoRecordedLogin)), imageOf(images.Icon(frmImages::RecordedLogin)));
    EXPECT_NE(images.Picture(7).toImage(), images.Picture(9).toImage());
}

TEST(ImageStore, APictureButtonShowsItsPictureAndNamesItselfByItsCaption) {
    QPushButton button(QStringLiteral("&Copy Username"));
    button.setToolTip(QStringLiteral("Copy Username to Clipboard available for pasting"));

    ShowButtonPicture(button, 62);

    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_FALSE(button.icon().isNull());
    // The caption's text is cleared in favour of the icon, so it lives on as the accessible name,
    // without the ampersand that marks the shortcut key.
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Copy Username"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Copy Username to Clipboard available for pasting"));
}

TEST(ImageStore, ThePinShowsAnotherPictureWhilePressed) {
    QToolButton pin;
    pin.setCheckable(true);

    ShowButtonPictures(pin, 46, 47);

    // Off is the released state of a checkable button and On the pressed one.
    EXPECT_NE(pin.icon().pixmap(22, QIcon::Normal, QIcon::Off).toImage(),
              pin.icon().pixmap(22, QIcon::Normal, QIcon::On).toImage());
}

} // namespace
