/*
 * Shows the user's auto login defaults as two groups of option buttons and stores the choice. The
 * constructor builds the dialog and then runs Form_Load, which turns the values in gCurrentUser
 * into button positions; cmdOK_Click goes the other way through the value tables and saves. Until
 * OK is pressed gCurrentUser is left as it was, so Cancel has nothing to undo.
 */
#include "autologin/frmAutoLoginDefaultLoginButtonOpts.h"

#include "autologin/AutoLoginOptionGroups.h"
#include "autologin/AutoLoginSettings.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "userdb/UserPreferences.h"
#include "widgets/DialogLayout.h"
#include "widgets/OptionGroup.h"
#include "widgets/ScreenFit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint32 HelpTopic = 10100;
// The browser option ticked when the stored default is not one.
constexpr int ResetBrowserButton = 3;

void warnDefaultReset() {
    MsgBox(QStringLiteral("Default Setting Error. Reseting values 1."), mb::Exclamation);
}

} // namespace

frmAutoLoginDefaultLoginButtonOpts::frmAutoLoginDefaultLoginButtonOpts(QWidget* parent) : QDialog(parent) {
    const QString title = QStringLiteral("Auto Login Button Default Options");
    setWindowTitle(title);
    lblTitle = new QLabel(title);
    fraBrowser = new QGroupBox(QStringLiteral("Browser to use"));
    fraFill = new QGroupBox(QStringLiteral("Auto Login action"));
    optAFBrowser =
        BrowserOptionButtons(fraBrowser, false, "4: Check for browser already open at URL or use last open.");
    optAFFillOption = FillOptionButtons(fraFill, false);
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));
    Image3 = new QLabel;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(splitRow({lblTitle}, {Image3}));
    layout->addWidget(fraBrowser);
    layout->addWidget(fraFill);
    layout->addLayout(splitRow({cmdHelp}, {cmdOK, cmdCancel}));
    FitToScreenAboveButtons(*this);

    connect(cmdOK, &QPushButton::clicked, this, &frmAutoLoginDefaultLoginButtonOpts::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoLoginDefaultLoginButtonOpts::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAutoLoginDefaultLoginButtonOpts::cmdHelp_Click);
    // Comes last because it ticks buttons and sets pictures on widgets created above. Its warnings
    // can therefore appear before the dialog itself is shown.
    Form_Load();
}

void frmAutoLoginDefaultLoginButtonOpts::Form_Load() {
    SetSettingsPictures(*this, cmdOK, cmdCancel, cmdHelp, Image3);
    if (const auto position = DefaultBrowserPosition(gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT)) {
        tickOption(optAFBrowser, *position);
    } else {
        warnDefaultReset();
        // Changes the ticked button alone; the stored default is replaced when the user presses
        // OK.
        tickOption(optAFBrowser, ResetBrowserButton);
    }
    if (const auto position = DefaultFillPosition(gCurrentUser.AUTOLOGIN_DEFAULT_FILL_OPT))
        tickOption(optAFFillOption, *position);
    else
        warnDefaultReset();
}

void frmAutoLoginDefaultLoginButtonOpts::cmdOK_Click() {
    const int browser = chosenOption(optAFBrowser);
    // Index 0 is the "use the default" choice of the per-service dialog and has no meaning for the
    // default itself, so only positions from 1 are taken. With no button ticked the stored value
    // stays.
    if (browser >= 1)
        gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT = static_cast<qint16>(BrowserOptionValues[browser]);
    const int fill = chosenOption(optAFFillOption);
    if (fill >= 1)
        gCurrentUser.AUTOLOGIN_DEFAULT_FILL_OPT = static_cast<qint16>(FillOptionValues[fill]);
    // Both values are in gCurrentUser by now, so one save covers them.
    SaveAutoLoginDefaults(gCurrentUser, 0);
    close();
}

void frmAutoLoginDefaultLoginButtonOpts::cmdCancel_Click() {
    close();
}

void frmAutoLoginDefaultLoginButtonOpts::cmdHelp_Click() {
    ShowAutoLoginHelp(HelpTopic);
}
