#include "desktop/DesktopFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

void DesktopTest::SetUp() {
    ExpectDesktopSession();
}

void ExpectDesktopSession() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "the desktop tests run under tests/support/desktop-session.sh";
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "the desktop has no tray";
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_LT(screen->availableGeometry().height(), screen->geometry().height()) << "no panel keeps its edge";
}

bool WaitUntilFramed(QWidget& window) {
    return QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 5000);
}
