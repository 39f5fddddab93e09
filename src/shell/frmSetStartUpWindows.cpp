/*
 * Lets the user choose which windows open at log-in and how large the password window starts.
 * Nothing is saved here: the choices are read from two fields of the open preferences window and
 * written back to them on OK. That window is looked up in gSubForms each time; without it the
 * dialog still opens, with no option chosen, but OK reports an error and stays open.
 */
#include "shell/frmSetStartUpWindows.h"

#include "base/RuntimeError.h"
#include "platform/desktop/MsgBox.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "shell/frmPMPref.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/DialogLayout.h"
#include "widgets/OptionGroup.h"
#include "widgets/ScreenFit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr qint32 PreferencesWindow = 2;
constexpr qint32 HelpTopic = 6400;

// The open preferences window whose fields the dialog exchanges; an error when there is none.
frmPMPref& preferencesWindow() {
    // The cast gives null for an empty slot as well as for a window of another class, so both end
    // in the same error.
    auto* window = qobject_cast<frmPMPref*>(gSubForms[PreferencesWindow].data());
    if (!window)
        throw objectNotSet();
    return *window;
}

// Chooses the option of a stored value; a value without an option leaves the group unchosen.
template <size_t N> void choose(const std::array<QRadioButton*, N>& options, qint16 value) {
    // The range test also keeps the index inside the array: with three options, 2 chooses the last
    // one, while 3 or -1 chooses none.
    if (value >= 0 && value < static_cast<qint16>(N))
        options[value]->setChecked(true);
}

// The first chosen option's index, or the value unchanged when none is chosen.
template <size_t N> qint16 chosen(const std::array<QRadioButton*, N>& options, qint16 unchanged) {
    // Together with choose this preserves values that have no option: a stored 7 leaves the group
    // unchosen, and OK then writes 7 back.
    const qint32 index = chosenOption(options);
    return index < 0 ? unchanged : static_cast<qint16>(index);
}

} // namespace

frmSetStartUpWindows::frmSetStartUpWindows(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Set login startup windows"));
    frameSelectStartWins = new QGroupBox(QStringLiteral("Select Startup Windows"));
    // An option's position is the value that is stored, so 1 means Form Filler Only. Reordering
    // the captions would change the meaning of settings already saved; the same holds for the
    // sizes below.
    optStartupWindows =
        optionGroup<3>(frameSelectStartWins, {"Both Windows", "Form Filler Only", "Password Window Only"});
    framePasswordWinStartSize = new QGroupBox(QStringLiteral("Password Window Startup Size"));
    optPassWinStartupSize = optionGroup<5>(
        framePasswordWinStartSize, {"Miniature Size", "Small Size", "Medium Size", "Large Size", "Maximum Size"});
    Label1 =
        new QLabel(QStringLiteral("Here you can set which Windows are displayed when you log into this user account."));
    Label1->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdHelp = new QPushButton(QStringLiteral("Help"));

    auto* groups = new QHBoxLayout;
    groups->addWidget(frameSelectStartWins);
    groups->addWidget(framePasswordWinStartSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(groups);
    layout->addLayout(splitRow({cmdHelp}, {cmdOK, cmdCancel}));
    FitToScreenAboveButtons(*this);

    connect(cmdOK, &QPushButton::clicked, this, &frmSetStartUpWindows::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetStartUpWindows::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSetStartUpWindows::cmdHelp_Click);

    // Comes last because the load sets pictures on the buttons and checks the options created
    // above.
    Form_Load();
}

void frmSetStartUpWindows::Form_Load() {
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    SetButtonPictures({{cmdOK, 86}, {cmdCancel, 78}, {cmdHelp, 75}});
    ShowCurrentSettings();
}

// Uses its own lookup instead of preferencesWindow, so a missing preferences window does not raise
// an error while the dialog is being constructed.
void frmSetStartUpWindows::ShowCurrentSettings() {
    if (auto* preferences = qobject_cast<frmPMPref*>(gSubForms[PreferencesWindow].data())) {
        choose(optPassWinStartupSize, preferences->tmpPWD_WINDOW_SIZE_AT_STARTUP);
        choose(optStartupWindows, preferences->tmpWINDOWS_AT_STARTUP);
    }
}

// Writes both choices to the preferences window and returns false after reporting an error, which
// keeps the dialog open.
bool frmSetStartUpWindows::StoreSelectedSettings() {
    try {
        // Fetched before either field is written, so a missing window changes neither.
        frmPMPref& preferences = preferencesWindow();
        preferences.tmpWINDOWS_AT_STARTUP = chosen(optStartupWindows, preferences.tmpWINDOWS_AT_STARTUP);
        preferences.tmpPWD_WINDOW_SIZE_AT_STARTUP =
            chosen(optPassWinStartupSize, preferences.tmpPWD_WINDOW_SIZE_AT_STARTUP);
        return true;
    } catch (const RuntimeError& e) {
        MsgBox(QStringLiteral("Error Changing Setting. Error Number:") + QString::number(e.number()), mb::OKOnly);
        return false;
    }
}

void frmSetStartUpWindows::cmdOK_Click() {
    if (StoreSelectedSettings())
        close();
}

// Closes without touching the preferences window, whose two fields keep their earlier values.
void frmSetStartUpWindows::cmdCancel_Click() {
    close();
}

void frmSetStartUpWindows::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HH_HELP_CONTEXT, HelpTopic, 0);
}
