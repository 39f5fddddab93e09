#include "desktop/DesktopFixture.h"

#include "support/WindowLooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

void DesktopTest::SetUp() {
    RequireRealDesktop();
}

void RequireRealDesktop() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "the desktop tests run under tests/support/desktop-session.sh";
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "the desktop has no tray";
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_LT(screen->availableGeometry().height(), screen->geometry().height()) << "no panel keeps its edge";
}

bool WaitUntilFramed(QWidget& window) {
    // A busy machine's window manager may take its time.
    constexpr int FramingLimitMs = 15000;
    // The window's own frame, not the widget's copy of it, which can date from before the framing.
    return QTest::qWaitFor([&] { return window.windowHandle() && !window.windowHandle()->frameMargins().isNull(); },
                           FramingLimitMs);
}

namespace {

// Buttons of window a click at the centre of does not reach, as the desktop stacks its windows.
QStringList unclickableButtons(QWidget& window) {
    QStringList faults;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->width() <= 0 || button->height() <= 0)
            continue;
        ScrollIntoView(*button, window);
        const QWidget* hit = QApplication::widgetAt(button->mapToGlobal(button->rect().center()));
        if (!hit || !(hit == button || button->isAncestorOf(hit)))
            faults.append(QStringLiteral("a click on \"%1\" reaches %2")
                              .arg(button->text().isEmpty() ? button->toolTip() : button->text(),
                                   hit ? QStringLiteral("a %1 of \"%2\"")
                                             .arg(QString::fromLatin1(hit->metaObject()->className()),
                                                  hit->window()->windowTitle())
                                       : QStringLiteral("no window of the program")));
    }
    return faults;
}

} // namespace

QStringList OutOfReachOnDesktop(QWidget& window) {
    QStringList faults = OutOfReach(window);
    if (faults.isEmpty())
        faults = unclickableButtons(window);
    return faults;
}

void ExpectInReachOnDesktop(QWidget& window, const QString& name, QTabWidget* tabs) {
    ASSERT_TRUE(WaitUntilFramed(window)) << name.toStdString() << " was never framed";
    const int pages = tabs ? tabs->count() : 1;
    for (int page = 0; page < pages; ++page) {
        if (tabs)
            tabs->setCurrentIndex(page);
        const QString shown = tabs ? QStringLiteral("%1 tab %2").arg(name).arg(page) : name;
        // A window fitted again once its frame is known settles a little after the frame shows.
        QStringList faults;
        const bool settled = QTest::qWaitFor(
            [&] {
                faults = OutOfReachOnDesktop(window);
                return faults.isEmpty();
            },
            5000);
        KeepScreenshot(window, QStringLiteral("desktop-") + shown);
        EXPECT_TRUE(settled) << shown.toStdString() << ":\n" << faults.join(u'\n').toStdString();
    }
}
