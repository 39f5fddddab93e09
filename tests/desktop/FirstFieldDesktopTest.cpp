/*
 * Opens windows on the real desktop one after another and checks that the keyboard focus starts on
 * the expected control, taking from a table how to make each window and how to find that control
 * in it.
 */
#include "desktop/DesktopFixture.h"

#include "records/frmPrintPasswords.h"
#include "shell/frmPwdChange.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <memory>

namespace {

using FirstFieldDesktopTest = DesktopTest;

// A window and the control a user fills first in it.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<QWidget*(QWidget&)> firstField;
};

// An instance of this fits WindowCase::make, so a table row needs just the window's type, which
// must be default-constructible.
template <typename Window> std::unique_ptr<QWidget> make() {
    return std::make_unique<Window>();
}

TEST_F(FirstFieldDesktopTest, AWindowStartsOnTheFirstFieldAUserFills) {
    const WindowCase cases[] = {
        {"frmPwdChange", make<frmPwdChange>,
         [](QWidget& window) -> QWidget* { return static_cast<frmPwdChange&>(window).txtOldPassword; }},
        {"frmPrintPasswords", make<frmPrintPasswords>,
         [](QWidget& window) -> QWidget* { return static_cast<frmPrintPasswords&>(window).optPrintMode[0]; }},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.make();
        // QApplication reports no focus widget while none of the program's windows is active.
        userinput::activate(*window);
        EXPECT_EQ(QApplication::focusWidget(), c.firstField(*window));
    }
}

} // namespace
