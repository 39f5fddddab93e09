/*
 * Checks the about box's texts, its web site buttons and how closing it treats gAboutBoxOpen. The
 * flag is cleared on closing unless a property marks the window as opened by the sub-window
 * manager.
 */
#include "shell/SessionState.h"
#include "shell/basBrowserHandling.h"
#include "shell/frmAbout.h"
#include "support/ScriptedDesktop.h"

#include <gtest/gtest.h>

namespace {

class AboutWindow : public testing::Test {
protected:
    void SetUp() override { gCurrentUser = UserPreferences(); }
    void TearDown() override { gAboutBoxOpen = false; }

    // Declared before the window, so the scripted desktop is there when the window is built and
    // outlives it.
    ScriptedDesktop user;
    frmAbout about;
};

TEST_F(AboutWindow, ShowsTheVersionAndCredits) {
    EXPECT_EQ(about.windowTitle(), "Tarvik - About");
    EXPECT_EQ(about.lblVersion->text(), "2.0.0");
    EXPECT_EQ(about.cmdDone->text(), "Done");
    for (const QPlainTextEdit* text : {about.Text1, about.Text2, about.Text3}) {
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_FALSE(text->toPlainText().isEmpty());
    }
    EXPECT_FALSE(about.Image3->pixmap().isNull());
}

TEST_F(AboutWindow, TheWebSiteButtonsOpenTheirAddresses) {
    about.cmdGoTarvikWebSite->click();
    about.cmdGoQuenbarWebSite->click();
    EXPECT_EQ(user.openedUrls(), QStringList({TarvikWebSite, frmAbout::QuenbarWebSite}));
    ASSERT_EQ(user.topMostCalls().size(), 2);
    EXPECT_EQ(user.topMostCalls()[0].window, &about);
}

TEST_F(AboutWindow, ClosingTheLoginWindowsAboutBoxClearsItsFlag) {
    gAboutBoxOpen = true;
    about.show();
    about.cmdDone->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(gAboutBoxOpen);

    gAboutBoxOpen = true;
    about.show();
    // A QDialog calls reject() on Escape. This way out bypasses the Done button but has to clear
    // the flag as well.
    about.reject();
    EXPECT_FALSE(gAboutBoxOpen) << "Escape unloads the window too";
}

TEST_F(AboutWindow, AWindowOfTheSubWindowManagerLeavesTheFlagAlone) {
    // The mark is set before the window is shown and closed; with it, the same click on Done
    // leaves the flag set.
    about.setProperty("OpenedFromOpenFormSub", true);
    gAboutBoxOpen = true;
    about.show();
    about.cmdDone->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(gAboutBoxOpen);
}

} // namespace
