/*
 * Keeps the pictures of the program's windows in one hidden store, addressed by number. The
 * constructor sets up the icon theme search, draws the program's own sign and drag cursors, looks
 * up the other icons by theme name, and then renders each icon into a label. Picture serves those
 * fixed-size pixmaps and Icon the scalable originals. The free functions at the end put icons on
 * buttons and reach the store through ImageStore, which creates it on first use.
 */
#include "shell/frmImages.h"

#include <QAbstractButton>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

namespace {

constexpr int IconSize = 32;
constexpr int LogoSize = 64;
constexpr int CursorSize = 32;
// The full theme installed with the program, so every picture exists under any desktop theme and offscreen.
const QString FallbackTheme = QStringLiteral("breeze");

// Owned here: created by ImageStore, deleted by UnloadImageStore.
frmImages* store = nullptr;

// Ties a picture number to a theme icon name. Several numbers may share a name, but each number
// should occur once, since a later entry would replace an earlier one in the map.
struct ThemePicture {
    qint32 index;
    const char* iconName;
};

// The numbered pictures the windows take from the store, by the icon they show.
constexpr ThemePicture ThemePictures[] = {
    {5, "go-up"},                                 // raise a number
    {6, "go-down"},                               // lower a number
    {frmImages::NoRecordedLogin, "media-record"}, // record a login first
    {frmImages::AutoLoginSettings, "document-properties"},
    {frmImages::RecordedLogin, "media-playback-start"}, // play the recorded login
    {frmImages::ConfirmAndNext, "document-new"},
    {frmImages::GeneratePassword, "password-generate"},
    {15, "drive-harddisk"}, // the maintenance windows
    {22, "list-add"},
    {23, "document-edit"},
    {24, "list-remove"},
    {27, "help-contents"},
    {28, "configure"},
    {30, "go-previous"},
    {31, "go-next"},
    {32, "go-last"},
    {33, "go-first"},
    {36, "user-identity"},
    {37, "view-financial-account-credit-card"},
    {39, "system-log-out"},
    {40, "document-edit"},
    {44, "preferences-system"},
    {45, "help-contents"},
    {46, "window-unpin"}, // keep on top: off
    {47, "window-pin"},   // keep on top: on
    {49, "help-about"},
    {50, "dialog-ok"},
    {51, "dialog-cancel"},
    {54, "internet-web-browser"},
    {58, "view-restore"}, // size button of the large layouts
    {59, "view-fullscreen"},
    {60, "configure"},
    {61, "configure"},
    {62, "edit-copy"},
    {63, "view-form"},
    {64, "view-form"},
    {65, "internet-web-browser"},
    {66, "view-fullscreen"},
    {67, "list-remove"},
    {68, "help-contents"},
    {70, "list-remove"},
    {71, "document-edit"},
    {72, "list-add"},
    {73, "configure"},
    {75, "help-contents"},
    {76, "document-edit"},
    {77, "list-add"},
    {78, "dialog-cancel"},
    {82, "application-exit"},
    {86, "dialog-ok"},
};

// Finds the installed icon themes wherever the system keeps its shared data, whatever the desktop set.
void useIconThemes() {
    // Starts from the paths Qt already knows and appends to them, so the existing ones keep their
    // precedence. Each directory is compared both as given and in cleaned form, which keeps one
    // that differs only in spelling, such as a trailing slash, from being added twice.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataIcons = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                            QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString& path : dataIcons) {
        if (!paths.contains(QDir::cleanPath(path)) && !paths.contains(path))
            paths.append(path);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(FallbackTheme);
    // Without a desktop (or on one that names no theme) nothing would be looked up at all.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(FallbackTheme);
}

// The program's sign: a padlock.
QPixmap padlock(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // All coordinates lie on a 16 by 16 grid scaled to the wanted size. At size 32 a unit is 2
    // pixels, so the body below starts at (4, 15) and measures 24 by 16.
    const qreal unit = size / 16.0;
    painter.setPen(QPen(QColor(90, 90, 100), 2 * unit, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 and
    // 180 * 16 give the upper half of the ellipse.
    painter.drawArc(QRectF(4 * unit, 1.5 * unit, 8 * unit, 10 * unit), 0, 180 * 16);
    painter.drawLine(QPointF(4 * unit, 6.5 * unit), QPointF(4 * unit, 8 * unit));
    painter.drawLine(QPointF(12 * unit, 6.5 * unit), QPointF(12 * unit, 8 * unit));
    // The body is painted after the shackle and covers the ends of its legs, which reach down to 8
    // units while the body begins at 7.5.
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
    // The tip lies at (1, 1), so code that makes a cursor from this picture has to use that point
    // as the hot spot.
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
    // The badge ends at 12 + 19 = 31 and 18 + 13 = 31, which leaves room for its outline within
    // the 32 pixels.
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

// The program's sign at the sizes windows and the desktop ask for.
QIcon sign() {
    QIcon icon;
    for (int size : {16, IconSize, LogoSize, 2 * LogoSize})
        icon.addPixmap(padlock(size));
    return icon;
}

} // namespace

frmImages::frmImages() {
    setWindowTitle(QStringLiteral("Tarvik - Images"));
    // Must run before the first QIcon::fromTheme call below, which depends on the search paths and
    // theme names it sets.
    useIconThemes();
    m_icons = {
        {ProgramIcon, sign()},
        {DragWordCursor, QIcon(dragCursor(QStringLiteral("ab")))},
        {DragFieldCursor, QIcon(dragCursor(QStringLiteral("[ab]")))},
        {DropCursor, QIcon(dragCursor(QStringLiteral("+")))},
        {Logo, sign()},
    };
    // Assignment through the index replaces an entry already there, so a theme picture must not
    // reuse the number of a drawn one.
    for (const ThemePicture& picture : ThemePictures)
        m_icons[picture.index] = QIcon::fromTheme(QString::fromLatin1(picture.iconName));
    for (const auto& [index, icon] : m_icons) {
        // The labels are children of the store and are deleted with it; Images merely points to
        // them.
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Images_%1").arg(index));
        image->setPixmap(icon.pixmap(index == Logo ? LogoSize : IconSize));
        Images[index] = image;
    }
}

// An unknown number gives a null pixmap rather than an error, so the caller shows no picture.
// Known ones come at 32 pixels, the logo at 64.
QPixmap frmImages::Picture(qint32 index) const {
    const auto image = Images.find(index);
    return image == Images.end() ? QPixmap() : image->second->pixmap();
}

QIcon frmImages::Icon(qint32 index) const {
    const auto icon = m_icons.find(index);
    return icon == m_icons.end() ? QIcon() : icon->second;
}

// The store is a widget, so the QApplication must exist before the first call. The reference is
// valid until UnloadImageStore.
frmImages& ImageStore() {
    if (!store)
        store = new frmImages;
    return *store;
}

void UnloadImageStore() {
    delete store;
    // With the pointer reset, a second unload does nothing and a later ImageStore call builds a
    // new store.
    store = nullptr;
}

void SetButtonPicture(QAbstractButton& button, qint32 index) {
    button.setIcon(ImageStore().Icon(index));
}

// The pointers are dereferenced unchecked, so each button must already have been created.
void SetButtonPictures(std::initializer_list<std::pair<QAbstractButton*, qint32>> pictures) {
    for (const auto& [button, index] : pictures)
        SetButtonPicture(*button, index);
}

void ShowButtonPicture(QAbstractButton& button, qint32 index) {
    // The caption is about to be cleared, so it is kept as the accessible name for screen readers,
    // without the mnemonic mark: "&Help" becomes "Help". On a repeated call the caption is already
    // empty and the earlier name stays.
    if (!button.text().isEmpty())
        button.setAccessibleName(QString(button.text()).remove(QLatin1Char('&')));
    button.setText(QString());
    SetButtonPicture(button, index);
}

void ShowButtonPictures(std::initializer_list<std::pair<QAbstractButton*, qint32>> pictures) {
    for (const auto& [button, index] : pictures)
        ShowButtonPicture(*button, index);
}

// For a checkable button: index is shown while it is unchecked and pressed while it is checked.
// The first call clears the caption and keeps its name; the icon it sets is then replaced by the
// combined one.
void ShowButtonPictures(QAbstractButton& button, qint32 index, qint32 pressed) {
    ShowButtonPicture(button, index);
    const frmImages& images = ImageStore();
    QIcon icon;
    // States are attached to individual pixmaps, so both icons are rendered at a range of sizes to
    // stay sharp on small and large buttons.
    for (int size : {16, 22, 32, 48, 64}) {
        icon.addPixmap(images.Icon(index).pixmap(size), QIcon::Normal, QIcon::Off);
        icon.addPixmap(images.Icon(pressed).pixmap(size), QIcon::Normal, QIcon::On);
    }
    button.setIcon(icon);
}
