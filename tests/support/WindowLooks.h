#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

class QScreen;
class QTabWidget;
class QWidget;

// What a person sees wrong in a window, for tests of its looks.

// The visible labels, buttons and check boxes of window whose caption does not fit inside the control:
// wider than its text room or taller than its height. One line each, naming the control and its text.
QStringList CutCaptions(const QWidget& window);

// Controls a design puts over each other on purpose, the upper one hiding the lower (a combo box over the box
// that keeps its text); what holds for a pair holds for the controls inside them.
using PlacedPairs = QList<QPair<const QWidget*, const QWidget*>>;

// Visible controls of window that stick out of their container, or lie over each other where they are seen,
// in one container or in different ones, or lie partly over a frame drawn behind controls; except the pairs in
// placed. One line per fault.
QStringList OverlappingControls(const QWidget& window, const PlacedPairs& placed = {});

// Pairs of placed where the upper control does not cover the lower one, so that a strip of the lower shows
// around it (a second border under a combo box).
QStringList UncoveredPlacedControls(const QWidget& window, const PlacedPairs& placed);

// Visible line edits of window that hide the start of their value: text wider than the box, scrolled so the
// cursor at its end shows.
QStringList HiddenValueStarts(const QWidget& window);

// Where window, its frame and title bar included, lies off the free area of its screen (the screen less the
// desktop's panels), out of the user's reach.
QStringList OffScreen(const QWidget& window);

// The tests' screen large enough for any window at twice the desktop's text size.
QScreen& LargeScreen();
// Moves window to the top left corner of LargeScreen, as a user with a screen to match the text size has it.
void MoveToLargeScreen(QWidget& window);

// Visible buttons of window that show neither a caption nor a picture.
QStringList BlankButtons(const QWidget& window);

// Gives window the desktop's font made larger by factor, as a higher screen scale makes it; its layouts
// take the new font at once.
void ScaleText(QWidget& window, qreal factor);

// Gives window the size it asks for on LargeScreen.
void FitToContents(QWidget& window);

// Keeps a screenshot of window under name and fails the test with every fault of the kinds above.
void ExpectLooksRight(QWidget& window, const QString& name, const PlacedPairs& placed = {});

// The text scales a window must look right at: the desktop's own, one and a half and twice.
struct TextScale {
    const char* name;
    qreal factor;
};
inline constexpr TextScale TextScales[] = {{"100", 1.0}, {"150", 1.5}, {"200", 2.0}};

// A window a looks test shows: its name for the screenshots, how it is made, and its tab widget, if any.
struct LooksWindow {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<QTabWidget*(QWidget&)> tabs = {};
};

// A common laptop's screen of the tests, 1366x768 pixels, at a screen scale: its device pixel ratio.
struct ScreenScale {
    const char* name;
    qreal ratio;
};
inline constexpr ScreenScale LaptopScales[] = {{"laptop150", 1.5}, {"laptop200", 2.0}};
QScreen& LaptopScreen(const ScreenScale& scale);

// Opens window on screen as the desktop opens a new window there, centred on its free area.
void OpenOnScreen(QWidget& window, QScreen& screen);

// What of window, as it shows, a person cannot reach: its frame off the free area of its screen, a smallest
// size larger than that area, a button not whole in the window's visible part or under another control. A
// button in a part that scrolls is scrolled into view first, as a person does.
QStringList OutOfReach(QWidget& window);

// Scrolls the part of window that scrolls control, if any, until control shows whole, as a person does.
void ScrollIntoView(QWidget& control, const QWidget& window);

// Keeps a screenshot of window under name and fails the test with every part of it out of reach.
void ExpectInReach(QWidget& window, const QString& name);

// Opens window on every laptop screen, each of its tabs in turn (tabs may be empty), keeps a screenshot under
// name and fails the test with every part of the window out of reach.
void ExpectFitsLaptopScreens(QWidget& window, const QString& name,
                             const std::function<QTabWidget*(QWidget&)>& tabs = {});

// Each window at every text scale, at the size it asks for, each of its tabs in turn: ExpectLooksRight; then
// each window new on every laptop screen: ExpectFitsLaptopScreens.
void ExpectWindowsLookRight(std::initializer_list<LooksWindow> windows);

// Keeps a picture of window, as it shows now, under name in the build's screenshot folder, for a person to
// look at.
void KeepScreenshot(QWidget& window, const QString& name);
