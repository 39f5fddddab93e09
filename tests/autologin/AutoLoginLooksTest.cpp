// The recording wizard's pages and the auto-login settings windows at the desktop's font size and at one
// and a half and twice that size: every caption whole, no control over another, no blank button; and on a
// laptop's screen at one and a half and twice its scale: the window and every button in reach. A screenshot
// of each is kept.

#include "AutoLoginFixture.h"

#include "autologin/WizardPages.h"
#include "autologin/frmAutoLoginDefaultLoginButtonOpts.h"
#include "autologin/frmAutoLoginPrefs.h"
#include "autologin/frmWizard.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "support/WindowLooks.h"

#include <QTest>

namespace {

class AutoLoginLooks : public AutoLoginTest {
protected:
    void TearDown() override {
        gClosingWithoutPrompts = true;
        CloseSubForm(13, true);
        gClosingWithoutPrompts = false;
        AutoLoginTest::TearDown();
    }

    // The recording wizard, opened by the auto-login button of a service that has no recording yet.
    static frmWizard* openWizard() {
        addLoginService(QStringLiteral("Bank"), QStringLiteral("http://127.0.0.1:1/login"), QStringLiteral("ann"),
                        QStringLiteral("pw"));
        QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
        return qobject_cast<frmWizard*>(gSubForms[13].data());
    }
};

TEST_F(AutoLoginLooks, EveryWizardPageAndSettingsWindowShowsItsCaptionsWhole) {
    frmWizard* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    MoveToLargeScreen(*wizard);
    for (const TextScale& scale : TextScales) {
        ScaleText(*wizard, scale.factor);
        for (int page = 0; page < wizardpage::Count; ++page) {
            wizard->ShowWizardStep(page, page);
            ExpectLooksRight(*wizard, QStringLiteral("frmWizard-page%1-%2").arg(page).arg(scale.name));
        }
        frmAutoLoginPrefs settings;
        ScaleText(settings, scale.factor);
        FitToContents(settings);
        ExpectLooksRight(settings, QStringLiteral("frmAutoLoginPrefs-%1").arg(scale.name));
        frmAutoLoginDefaultLoginButtonOpts defaults;
        ScaleText(defaults, scale.factor);
        FitToContents(defaults);
        ExpectLooksRight(defaults, QStringLiteral("frmAutoLoginDefaultLoginButtonOpts-%1").arg(scale.name));
    }
}

TEST_F(AutoLoginLooks, EveryWizardPageAndSettingsWindowFitsALaptopScreen) {
    frmWizard* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    for (int page = 0; page < wizardpage::Count; ++page) {
        wizard->ShowWizardStep(page, page);
        ExpectFitsLaptopScreens(*wizard, QStringLiteral("frmWizard-page%1").arg(page));
    }
    frmAutoLoginPrefs settings;
    ExpectFitsLaptopScreens(settings, QStringLiteral("frmAutoLoginPrefs"));
    frmAutoLoginDefaultLoginButtonOpts defaults;
    ExpectFitsLaptopScreens(defaults, QStringLiteral("frmAutoLoginDefaultLoginButtonOpts"));
}

} // namespace
