#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

class QTabWidget;
class QWidget;

// What a person sees wrong in a window, for tests of its looks.

// The visible labels, buttons and check boxes of window whose caption does not fit inside the control:
// wider than its text room or taller than its height. One line each, naming the control and its text.
QStringList CutCaptions(const QWidget& window);

// Visible controls of one container of window that lie over each other or stick out of their container,
// except the pairs in placed (controls a design puts over each other on purpose). One line per fault.
QStringList OverlappingControls(const QWidget& window, const QList<QPair<const QWidget*, const QWidget*>>& placed = {});

// Visible buttons of window that show neither a caption nor a picture.
QStringList BlankButtons(const QWidget& window);

// Gives window the desktop's font made larger by factor, as a higher screen scale makes it; its layouts
// take the new font at once.
void ScaleText(QWidget& window, qreal factor);

// Gives window the size it asks for, as a screen large enough for it would (the tests' screen is small).
void FitToContents(QWidget& window);

// Keeps a screenshot of window under name and fails the test with every fault of the three kinds above.
void ExpectLooksRight(QWidget& window, const QString& name,
                      const QList<QPair<const QWidget*, const QWidget*>>& placed = {});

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

// Each window at every text scale, at the size it asks for, each of its tabs in turn: ExpectLooksRight.
void ExpectWindowsLookRight(std::initializer_list<LooksWindow> windows);

// Keeps a picture of window, as it shows now, under name in the build's screenshot folder, for a person to
// look at.
void KeepScreenshot(QWidget& window, const QString& name);
