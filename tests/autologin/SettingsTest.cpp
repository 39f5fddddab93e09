/*
 * Checks the functions that turn stored auto-login numbers into what the windows show and which
 * wizard page comes next. Each test walks a table of inputs and expected results, including
 * numbers that have no meaning, and opens no window. A failing row names its input in the message.
 */
#include "autologin/AutoLoginSettings.h"
#include "autologin/WizardPages.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoLoginStatus, ViewAndFlipOfEveryValue) {
    struct Case {
        qint32 status;
        bool valid;
        bool recorded;
        bool off;
        qint32 flipped;
    };
    // Statuses 1 and 4 hold a recording, 2 and 4 are switched off; 3 and -1 must give no value at
    // all.
    const Case cases[] = {
        {0, true, false, false, 2}, {1, true, true, false, 4},   {2, true, false, true, 0},
        {4, true, true, true, 1},   {3, false, false, false, 0}, {-1, false, false, false, 0},
    };
    for (const Case& c : cases) {
        const auto view = StatusView(c.status);
        ASSERT_EQ(view.has_value(), c.valid) << c.status;
        ASSERT_EQ(FlippedStatus(c.status).has_value(), c.valid) << c.status;
        if (!c.valid)
            continue;
        EXPECT_EQ(view->recorded, c.recorded) << c.status;
        EXPECT_EQ(view->switchedOff, c.off) << c.status;
        EXPECT_EQ(*FlippedStatus(c.status), c.flipped) << c.status;
        // Flipping twice must come back to the start, so that switching off and on forgets no
        // recording: 1 becomes 4 and then 1, 0 becomes 2 and then 0.
        EXPECT_EQ(FlippedStatus(*FlippedStatus(c.status)), c.status);
    }
}

TEST(AutoLoginOptions, ButtonsAndDefaultCaptions) {
    struct Case {
        qint32 value;
        int browserButton;
        int fillButton;
    };
    // Values double while buttons count up, so 4 is button 3. Value 8 has a browser button but no
    // fill button.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, -1, -1}, {4, 3, 3}, {8, 4, -1}, {16, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(BrowserOptionButton(c.value), c.browserButton) << c.value;
        EXPECT_EQ(FillOptionButton(c.value), c.fillButton) << c.value;
        // Value 0 has a button but cannot itself be a default, so its position is empty, read here
        // as -1.
        EXPECT_EQ(DefaultBrowserPosition(c.value).value_or(-1), c.value == 0 ? -1 : c.browserButton) << c.value;
        EXPECT_EQ(DefaultFillPosition(c.value).value_or(-1), c.value == 0 ? -1 : c.fillButton) << c.value;
    }
    EXPECT_EQ(DefaultOptionCaption(3), "Use Default Option (3).");
}

TEST(WizardSkips, SkipFlagsAndDirection) {
    using namespace wizardpage;
    struct Case {
        int newPage;
        int oldPage;
        bool skipWelcome;
        bool skipSummary;
        int shown;
    };
    // The skip flags act in the direction of travel. Going forward with both set, Welcome becomes
    // Start; going back from Tips, a skipped Summary leads to Welcome, which is shown although its
    // own flag is set.
    const Case cases[] = {
        {Welcome, Welcome, false, false, Welcome}, {Welcome, Welcome, true, false, Summary},
        {Welcome, Welcome, true, true, Start},     {Welcome, Welcome, false, true, Welcome},
        {Summary, Welcome, false, true, Start},    {Summary, Process, false, true, Welcome},
        {Welcome, Summary, true, false, Welcome},  {Summary, Tips, true, true, Welcome},
        {Tips, Process, true, true, Tips},         {Start, Tips, true, true, Start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkippedWizardPage(c.newPage, c.oldPage, c.skipWelcome, c.skipSummary), c.shown)
            << c.newPage << " from " << c.oldPage << " skips " << c.skipWelcome << c.skipSummary;
}

} // namespace
