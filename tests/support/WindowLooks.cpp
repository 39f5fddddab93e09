/*
 * Measures a window's widgets against the room that style, font and screen give them, and turns
 * each mismatch into a line of text. The checking functions return lists of such lines, empty when
 * nothing is wrong; the Expect functions save a screenshot, then report a whole list as one test
 * failure. ExpectWindowsLookRight runs the full course, at each text scale first and on the laptop
 * screens after. Geometry counts only once layouts have run, so the code delivers pending layout
 * requests before it measures.
 */
#include "support/WindowLooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Visibility is asked relative to window, so the checks also work on a window that was not shown
// yet. Controls on a tab page that is not current fail this test, which is why callers go through
// the tabs one by one.
bool shows(const QWidget& control, const QWidget& window) {
    return control.isVisibleTo(&window) && control.width() > 0 && control.height() > 0;
}

// A button without a caption is named by its accessible name, and whatever still has no text by
// its tool tip. The position is relative to the control's parent, not to the window.
QString describe(const QWidget& control) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        text = button->text().isEmpty() ? button->accessibleName() : button->text();
    if (text.isEmpty())
        text = control.toolTip();
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromLatin1(control.metaObject()->className()), text.left(40))
        .arg(control.x())
        .arg(control.y())
        .arg(control.width())
        .arg(control.height());
}

// The room a button's style leaves for its caption and picture.
QRect buttonRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    // Check boxes and radio buttons lose the width of their indicator, so the style is asked for
    // their own contents rectangle; the other buttons are measured as push buttons.
    if (qobject_cast<const QCheckBox*>(&button))
        return button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
    if (qobject_cast<const QRadioButton*>(&button))
        return button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

// The size the caption needs, with the picture beside it.
QSize captionNeeds(const QAbstractButton& button) {
    const QFontMetrics metrics(button.font());
    // With TextShowMnemonic the & that marks a shortcut letter takes no width, just as it is not
    // drawn.
    QSize needs = metrics.size(Qt::TextShowMnemonic, button.text());
    if (!button.icon().isNull()) {
        constexpr int Gap = 4;
        // A caption of 50x14 beside a 16x16 picture needs 70x16: the widths add up with the gap,
        // while the taller of the two sets the height.
        needs.rwidth() += button.iconSize().width() + Gap;
        needs.setHeight(qMax(needs.height(), button.iconSize().height()));
    }
    return needs;
}

// Returns an empty string when the text fits. Labels set to rich text are passed over, because
// font metrics would measure their markup as if it were shown.
QString labelFault(const QLabel& label) {
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText)
        return {};
    // contentsRect leaves out the frame but not the label's margin, which is taken off on both
    // sides: 100 wide with a margin of 3 leaves 94.
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetrics metrics(label.font());
    if (label.wordWrap()) {
        // The height of 100000 stands for no limit, so just the width makes the text wrap and the
        // height it needs comes out. The width can still be too large, since a single word longer
        // than the room is not broken.
        const QRect needs = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label.text());
        if (needs.width() > room.width() || needs.height() > room.height())
            return QStringLiteral("wraps into %1x%2").arg(needs.width()).arg(needs.height());
        return {};
    }
    const QSize needs = metrics.size(0, label.text());
    if (needs.width() > room.width() || needs.height() > room.height())
        return QStringLiteral("needs %1x%2").arg(needs.width()).arg(needs.height());
    return {};
}

// Buttons without a caption pass here; BlankButtons looks at those. A caption needing 70x16 where
// the style leaves 64x20 gives "needs 70x16 in 64x20".
QString buttonFault(const QAbstractButton& button) {
    if (button.text().isEmpty())
        return {};
    const QRect room = buttonRoom(button);
    const QSize needs = captionNeeds(button);
    if (needs.width() > room.width() || needs.height() > room.height())
        return QStringLiteral("needs %1x%2 in %3x%4")
            .arg(needs.width())
            .arg(needs.height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

// Frames are the backgrounds of the controls drawn over them.
bool isBackground(const QWidget& control) {
    // Labels and scroll areas derive from QFrame too, but they have contents of their own and so
    // count as controls.
    const auto* frame = qobject_cast<const QFrame*>(&control);
    return frame && !qobject_cast<const QLabel*>(&control) && !control.inherits("QAbstractScrollArea") &&
           !control.inherits("QLineEdit");
}

// The class is matched by its name as text, so renaming it without changing this string would
// bring its widgets into the overlap check.
bool isDecoration(const QWidget& control) {
    return control.inherits("LayoutLine");
}

// a itself or the control it lies in.
bool within(const QWidget* a, const QWidget* control) {
    return a == control || control->isAncestorOf(a);
}

// The order within a pair does not matter. For a pair of a combo box and a box, the combo box's
// inner edit field against the box matches as well.
bool placedTogether(const QWidget* a, const QWidget* b, const PlacedPairs& placed) {
    for (const auto& [first, second] : placed) {
        if ((within(a, first) && within(b, second)) || (within(a, second) && within(b, first)))
            return true;
    }
    return false;
}

// Where the control is seen in the window: its rectangle in window coordinates, cut by its containers.
QRect seenRect(const QWidget& control, const QWidget& window) {
    // A control 40 high at y 80 in a container 100 high at the window's origin is seen 20 high.
    // One scrolled wholly out of view ends as a null rectangle, which intersects nothing. The
    // window's own edge does not cut here; callers that care test it separately.
    QRect seen(control.mapTo(&window, QPoint()), control.size());
    for (const QWidget* container = control.parentWidget(); container && container != &window;
         container = container->parentWidget())
        seen &= QRect(container->mapTo(&window, QPoint()), container->size());
    return seen;
}

// Later children of a container are drawn over earlier ones.
bool drawnOver(const QWidget& upper, const QWidget& lower) {
    // Both controls must have the same parent. Its list of children is also the stacking order, so
    // a call to raise() shows here too.
    const QObjectList& siblings = upper.parentWidget()->children();
    return siblings.indexOf(&upper) > siblings.indexOf(&lower);
}

// The room a line edit's style leaves for its text.
int textRoom(const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.contentsRect();
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    const QRect room = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    // The line edit's own margin on either side of the text.
    constexpr int TextMargin = 2;
    // A contents rectangle 96 wide without extra text margins leaves 92 for the text.
    return room.width() - box.textMargins().left() - box.textMargins().right() - 2 * TextMargin;
}

// The part that scrolls control within window, if any.
QScrollArea* scrollingPartOf(const QWidget& control, const QWidget& window) {
    for (QWidget* container = control.parentWidget(); container && container != &window;
         container = container->parentWidget()) {
        // The scroll bars of an area lie inside it but not inside the widget it scrolls; for them
        // the walk goes on to the next container outward.
        if (auto* area = qobject_cast<QScrollArea*>(container); area && area->widget()->isAncestorOf(&control))
            return area;
    }
    return nullptr;
}

// Whether a click on the middle of button reaches it, not a control over it.
bool takesClicks(const QAbstractButton& button, const QWidget& window) {
    // childAt gives the innermost visible child at the point, which may be a part of the button
    // itself, or null when no child is there.
    const QWidget* hit = window.childAt(button.mapTo(&window, button.rect().center()));
    return hit && (hit == &button || button.isAncestorOf(hit));
}

} // namespace

QStringList CutCaptions(const QWidget& window) {
    QStringList faults;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!shows(*control, window))
            continue;
        QString fault;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            fault = labelFault(*label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            fault = buttonFault(*button);
        if (!fault.isEmpty())
            faults.append(describe(*control) + QStringLiteral(": ") + fault);
    }
    return faults;
}

QStringList OverlappingControls(const QWidget& window, const PlacedPairs& placed) {
    QStringList faults;
    QList<const QWidget*> controls;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Child windows such as dialogs float on their own, so their place over the controls is no
        // fault.
        if (!control->isWindow() && shows(*control, window) && !isDecoration(*control))
            controls.append(control);
    }
    for (int i = 0; i < controls.size(); ++i) {
        const QWidget* a = controls.at(i);
        const QWidget* container = a->parentWidget();
        // A control at x 150 and 60 wide sticks out of a container 200 wide. The window itself is
        // left out as container here.
        if (container != &window && !container->rect().contains(a->geometry()))
            faults.append(describe(*a) + QStringLiteral(" sticks out of ") + describe(*container));
        const QRect aSeen = seenRect(*a, window);
        // Starting after i judges each pair once, so an overlap gives one line and not two.
        for (int j = i + 1; j < controls.size(); ++j) {
            const QWidget* b = controls.at(j);
            // A container and what lies in it overlap by nature, so nested controls are not
            // compared.
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || placedTogether(a, b, placed))
                continue;
            const QRect bSeen = seenRect(*b, window);
            if (!aSeen.intersects(bSeen))
                continue;
            // Two frames may overlap freely, and two controls may not. With one of each, the
            // control must lie wholly on the frame: on a frame 100 wide, a control at x 90 that is
            // 20 wide is reported.
            const bool aBehind = isBackground(*a);
            const bool bBehind = isBackground(*b);
            if (!aBehind && !bBehind)
                faults.append(describe(*a) + QStringLiteral(" overlaps ") + describe(*b));
            // A frame is drawn behind the controls that lie wholly on it.
            else if (aBehind != bBehind && !(aBehind ? aSeen.contains(bSeen) : bSeen.contains(aSeen)))
                faults.append(describe(*a) + QStringLiteral(" lies partly over ") + describe(*b));
        }
    }
    return faults;
}

QStringList UncoveredPlacedControls(const QWidget& window, const PlacedPairs& placed) {
    QStringList faults;
    for (const auto& [first, second] : placed) {
        // Stacking order and geometry() can be compared just between children of one parent, so
        // other pairs are skipped, as are pairs with a hidden half.
        if (!shows(*first, window) || !shows(*second, window) || first->parentWidget() != second->parentWidget())
            continue;
        const bool firstOver = drawnOver(*first, *second);
        const QWidget& upper = firstOver ? *first : *second;
        const QWidget& lower = firstOver ? *second : *first;
        // A combo box 20 high at y 2 over a box 24 high at y 0 leaves a strip of 2 above and
        // below, and is reported.
        if (!upper.geometry().contains(lower.geometry()))
            faults.append(describe(lower) + QStringLiteral(" shows around ") + describe(upper) +
                          QStringLiteral(" drawn over it"));
    }
    return faults;
}

QStringList HiddenValueStarts(const QWidget& window) {
    QStringList faults;
    for (const QLineEdit* box : window.findChildren<QLineEdit*>()) {
        if (!shows(*box, window))
            continue;
        const QString text = box->displayText();
        // A line edit scrolls to keep its cursor in sight, so its start is hidden when the text
        // before the cursor is wider than the room: 30 characters of 7 pixels need 210 and do not
        // fit into 180. A long value with the cursor at 0 passes.
        const int toCursor = QFontMetrics(box->font()).horizontalAdvance(text.left(box->cursorPosition()));
        if (toCursor > textRoom(*box))
            faults.append(describe(*box) + QStringLiteral(" shows \"") + text.left(40) +
                          QStringLiteral("\" from character %1 on").arg(box->cursorPosition()));
    }
    return faults;
}

namespace {

// The window's frame as the desktop has it: the window's own, not the widget's copy, which can date from before
// the window manager framed it.
QRect frameOnScreen(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible())
        return handle->frameGeometry();
    return QRect(window.pos(), window.frameGeometry().size());
}

} // namespace

QStringList OffScreen(const QWidget& window) {
    const QScreen* screen = window.screen();
    // Without a screen the area is a null rectangle that contains nothing, so the window is
    // reported.
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect frame = frameOnScreen(window);
    if (area.contains(frame))
        return {};
    return {QStringLiteral("window at %1,%2 %3x%4 lies off its screen's free area %5,%6 %7x%8")
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height())
                .arg(area.x())
                .arg(area.y())
                .arg(area.width())
                .arg(area.height())};
}

QStringList OutOfReach(QWidget& window) {
    QStringList faults = OffScreen(window);
    // Frame size less window size is what the title bar and borders take. If they add 10x38, a
    // free area of 1366x728 leaves 1356x690 for the window's own minimum.
    const QSize room = window.screen()->availableGeometry().size() - (frameOnScreen(window).size() - window.size());
    const QSize smallest = window.minimumSize();
    if (smallest.width() > room.width() || smallest.height() > room.height())
        faults.append(QStringLiteral("the window cannot be made smaller than %1x%2, more than its screen has room for")
                          .arg(smallest.width())
                          .arg(smallest.height()));
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!shows(*button, window))
            continue;
        // Scrolling moves the buttons, so each is scrolled to and measured in turn instead of all
        // at the end.
        ScrollIntoView(*button, window);
        const QRect whole(button->mapTo(&window, QPoint()), button->size());
        // Scrolling a button into view may widen the window by the scroll bar it shows.
        if (seenRect(*button, window) != whole || !window.rect().contains(whole))
            faults.append(describe(*button) + QStringLiteral(" is cut off by its window"));
        else if (!takesClicks(*button, window))
            faults.append(describe(*button) + QStringLiteral(" lies under another control"));
    }
    return faults;
}

void ScrollIntoView(QWidget& control, const QWidget& window) {
    if (QScrollArea* area = scrollingPartOf(control, window)) {
        // Margins of 0 scroll just as far as the control needs. The events are handled at once so
        // that callers measure the new positions.
        area->ensureWidgetVisible(&control, 0, 0);
        QCoreApplication::processEvents();
    }
}

QScreen& LaptopScreen(const ScreenScale& scale) {
    for (QScreen* screen : QGuiApplication::screens()) {
        // QScreen gives its size in scaled pixels, so 1366x768 is looked up as 911x512 at 1.5
        // (910.67 rounded) and as 683x384 at 2.
        if (screen->size() == QSize(1366, 768) / scale.ratio && screen->devicePixelRatio() == scale.ratio)
            return *screen;
    }
    // The failure is recorded without ending the test, and the primary screen serves because a
    // reference must be returned.
    ADD_FAILURE() << "no laptop screen at " << scale.name;
    return *QGuiApplication::primaryScreen();
}

void OpenOnScreen(QWidget& window, QScreen& screen) {
    // Hiding first makes the later show() an opening on the new screen, not a move of a window
    // already open.
    window.hide();
    window.setScreen(&screen);
    const QRect area = screen.availableGeometry();
    // WA_Resized tells that a size was set explicitly; otherwise the size hint is used to centre
    // the window.
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    window.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    window.show();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void ExpectInReach(QWidget& window, const QString& name) {
    // The picture is taken before OutOfReach scrolls anything, so it shows the window as it
    // opened.
    KeepScreenshot(window, name);
    const QStringList faults = OutOfReach(window);
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
}

void ExpectFitsLaptopScreens(QWidget& window, const QString& name, const std::function<QTabWidget*(QWidget&)>& tabs) {
    for (const ScreenScale& scale : LaptopScales) {
        OpenOnScreen(window, LaptopScreen(scale));
        // Both an empty function and a null result mean a window without tabs, which is checked as
        // one page. File names come out as "name-laptop150" or "name-laptop150-tab0".
        QTabWidget* tabWidget = tabs ? tabs(window) : nullptr;
        const int pages = tabWidget ? tabWidget->count() : 1;
        for (int page = 0; page < pages; ++page) {
            QString shown = QStringLiteral("%1-%2").arg(name, scale.name);
            if (tabWidget) {
                tabWidget->setCurrentIndex(page);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                shown += QStringLiteral("-tab%1").arg(page);
            }
            ExpectInReach(window, shown);
        }
    }
    window.hide();
}

QScreen& LargeScreen() {
    QScreen* largest = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->availableGeometry().size();
        // Screens are compared by free area, and an equal one does not replace the one already
        // found, so the primary screen wins a tie.
        if (size.width() * size.height() > largest->availableGeometry().width() * largest->availableGeometry().height())
            largest = screen;
    }
    return *largest;
}

void MoveToLargeScreen(QWidget& window) {
    window.move(LargeScreen().availableGeometry().topLeft());
    QCoreApplication::processEvents();
}

QStringList BlankButtons(const QWidget& window) {
    QStringList faults;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Check boxes and radio buttons show their indicator even without a caption; below, a tool
        // button with an arrow counts as having a picture.
        if (!shows(*button, window) || qobject_cast<const QCheckBox*>(button) ||
            qobject_cast<const QRadioButton*>(button))
            continue;
        const auto* tool = qobject_cast<const QToolButton*>(button);
        if (button->text().isEmpty() && button->icon().isNull() && !(tool && tool->arrowType() != Qt::NoArrow))
            faults.append(describe(*button));
    }
    return faults;
}

void ScaleText(QWidget& window, qreal factor) {
    // Starting from the application's font, not the window's, keeps repeated calls from
    // multiplying their factors. A font set in pixels has a point size of -1, so its pixel size is
    // scaled and rounded: 13 at 1.5 gives 20.
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    window.setFont(font);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void FitToContents(QWidget& window) {
    MoveToLargeScreen(window);
    QSize size = window.sizeHint();
    // Wrapped text needs more height the narrower it is, so the height is asked for again at the
    // chosen width. The resize then takes the larger value in each direction: 400x300 with a
    // minimum of 420x200 becomes 420x300.
    if (window.layout() && window.layout()->hasHeightForWidth())
        size.setHeight(window.layout()->totalHeightForWidth(size.width()));
    window.resize(size.expandedTo(window.minimumSizeHint()));
}

void ExpectLooksRight(QWidget& window, const QString& name, const PlacedPairs& placed) {
    // As the window shows once its layouts have taken the last changes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    KeepScreenshot(window, name);
    // All the lists are joined before the one expectation, so a failing window shows its faults of
    // every kind in a single run.
    const QStringList faults = OffScreen(window) + CutCaptions(window) + OverlappingControls(window, placed) +
                               UncoveredPlacedControls(window, placed) + HiddenValueStarts(window) +
                               BlankButtons(window);
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
}

void ExpectWindowsLookRight(std::initializer_list<LooksWindow> windows) {
    for (const TextScale& scale : TextScales) {
        for (const LooksWindow& entry : windows) {
            // Each scale gets a new window, so no font, size or current tab carries over from the
            // scale before.
            const std::unique_ptr<QWidget> window = entry.make();
            ScaleText(*window, scale.factor);
            FitToContents(*window);
            const QString name = QStringLiteral("%1-%2").arg(QString::fromLatin1(entry.name), scale.name);
            QTabWidget* tabs = entry.tabs ? entry.tabs(*window) : nullptr;
            if (!tabs) {
                ExpectLooksRight(*window, name);
                continue;
            }
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                ExpectLooksRight(*window, QStringLiteral("%1-tab%2").arg(name).arg(tab));
            }
        }
    }
    // The laptop screens bring their own scale, so the windows are made anew with the unscaled
    // font and without the size FitToContents gave them.
    for (const LooksWindow& entry : windows) {
        const std::unique_ptr<QWidget> window = entry.make();
        ExpectFitsLaptopScreens(*window, QString::fromLatin1(entry.name), entry.tabs);
    }
}

void KeepScreenshot(QWidget& window, const QString& name) {
    // The folder is made on first use. A picture of the same name is replaced, so names must
    // differ between tests for each picture to be kept.
    const QDir folder(QStringLiteral(TARVIK_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    window.grab().save(folder.filePath(name + QStringLiteral(".png")));
}
