#include "platform/desktop/QtDesktop.h"
#include "support/TempProgramFolder.h"

#include <QDialog>
#include <QFile>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

TEST(QtDesktop, OneCopyHoldsTheProgramFolderUntilItEnds) {
    TempProgramFolder folder;
    auto first = std::make_unique<QtDesktop>();
    QtDesktop second;
    EXPECT_FALSE(first->anotherInstanceRunning());
    EXPECT_FALSE(first->anotherInstanceRunning()) << "asking again must not see itself";
    EXPECT_TRUE(second.anotherInstanceRunning());
    first.reset();
    EXPECT_FALSE(second.anotherInstanceRunning());
}

TEST(QtDesktopDeathTest, TheImmediateEndReportsFailureAndFreesTheProgramFolder) {
    TempProgramFolder folder;
    EXPECT_EXIT(
        {
            QtDesktop real;
            if (!real.anotherInstanceRunning() && QFile::exists(folder.file("Tarvik.lock")))
                real.endProgram();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_FALSE(QFile::exists(folder.file("Tarvik.lock")));
}

TEST(QtDesktop, WindowStateChangesKeepTheWindowShown) {
    QtDesktop real;
    QWidget window;
    window.show();
    real.setWindowTopMost(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    real.setWindowTopMost(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());

    real.setVisibleInTaskBar(&window, false);
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_TRUE(window.isVisible());
    real.setVisibleInTaskBar(&window, true);
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_TRUE(window.isVisible());

    QDialog dialog;
    dialog.show();
    real.setVisibleInTaskBar(&dialog, false);
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    real.setVisibleInTaskBar(&dialog, false);
    real.setVisibleInTaskBar(&dialog, true);
    EXPECT_EQ(dialog.windowType(), Qt::Dialog) << "the window's own kind comes back";
    EXPECT_TRUE(dialog.isVisible());

    QWidget hidden;
    real.setWindowTopMost(&hidden, true);
    EXPECT_FALSE(hidden.isVisible());
    real.setWindowTopMost(nullptr, true);
    real.setVisibleInTaskBar(nullptr, false);
}

TEST(QtDesktop, WithoutATrayNoIconIsAdded) {
    // The offscreen platform, like many Linux desktops, has no tray.
    QtDesktop real;
    int messages = 0;
    EXPECT_FALSE(real.addTrayIcon("Tarvik", [&](int) { ++messages; }));
    EXPECT_FALSE(real.trayIconPresent());
    real.removeTrayIcon();
    EXPECT_EQ(messages, 0);
}

TEST(QtDesktop, RefusesAnAddressThatIsNotAValidUrl) {
    QtDesktop real;
    EXPECT_FALSE(real.openUrl("http://exa mple.com/"));
}

TEST(QtDesktop, ClipboardAndTemporaryFolder) {
    QtDesktop real;
    real.setClipboardText("user name");
    EXPECT_EQ(real.clipboardText(), "user name");
    EXPECT_TRUE(real.tempDirectory().endsWith('/'));
}
