// A browser window on a laptop's screen at one and a half and twice its scale: the window and its buttons in
// reach, the page below its address bar.

#include "platform/browser/BrowserTesting.h"
#include "support/WindowLooks.h"

namespace {

using namespace browsertesting;

using BrowserWindowLooks = BrowserTest;

TEST_F(BrowserWindowLooks, AWindowFitsALaptopScreen) {
    server.addPage("/page", "<html><head><title>Page</title></head><body>page</body></html>");
    BrowserWindow window;
    window.Navigate(server.url("/page"));
    ExpectFitsLaptopScreens(window, QStringLiteral("BrowserWindow"));
}

} // namespace
