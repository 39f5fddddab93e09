/*
 * Builds the tabbed preferences window and moves the logged-in user's settings between
 * gCurrentUser, the controls and a working copy. Loading fills the controls from gCurrentUser; OK
 * and Cancel read them back into WorkingPrefs, and the two sets are compared to decide whether a
 * password, a warning or a live update is needed. OK then copies the window's own keys into
 * gCurrentUser and saves them, so each comparison has to come before that copy. The window also
 * opens related sub-forms by number and can remove the logged-in account, after which the login
 * window's timer carries out the log-out.
 */
#include "shell/frmPMPref.h"

#include "base/ProgramFolder.h"
#include "base/SecretText.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "shell/AccountBrowserData.h"
#include "shell/MainWindows.h"
#include "shell/MaintenanceServices.h"
#include "shell/PasswordScreenSettings.h"
#include "shell/SessionState.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/basErrorReporting.h"
#include "storage/modMasterDBDataAccess.h"
#include "storage/modextra.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/OptionGroup.h"
#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Window numbers handed to OpenSubForm and CloseSubForm; PreferencesWindow is this window's own
// number, used when it closes itself.
constexpr qint32 AboutWindow = 11;
constexpr qint32 PasswordChange = 7;
constexpr qint32 PrintDialog = 12;
constexpr qint32 GeneratorOptions = 3;
constexpr qint32 StartUpWindows = 5;
constexpr qint32 AutoLoginDefaults = 15;
constexpr qint32 PreferencesWindow = 2;
constexpr qint32 PasswordCheck = 10;

// Reason codes passed to the password re-entry dialog as the third argument of OpenSubForm. Zero
// is kept free, because passwordCheckReason returns it when no password is needed.
constexpr qint32 RemoveAccountReason = 3;
constexpr qint32 ShowPasswordOffReason = 5;
constexpr qint32 CopyButtonOnReason = 6;
constexpr qint32 SeveralChangesReason = 7;
constexpr qint32 StorePasswordReason = 9;
constexpr qint32 StorePasswordAndMoreReason = 10;

// Put in gDeferredActionCode before the login window's TimerDelyedSubCall is started.
constexpr qint32 TaskBarRefresh = 3;

// One range serves three places: the check on loading, the check on reading the box back, and the
// limits given to the spin buttons. Change it here so that they stay in step.
constexpr qint32 MinLockoutMinutes = 1;
constexpr qint32 MaxLockoutMinutes = 999;
constexpr qint16 DefaultLockoutMinutes = 10;

// The help topic is worked out from the tab's position: the first tab gives 5000 and the third,
// Security Settings, gives 5000 + 100 * 2 = 5200. Reordering or inserting tabs therefore changes
// which topic opens.
constexpr qint32 FirstTabHelpTopic = 5000;
constexpr qint32 HelpTopicsPerTab = 100;

// Bits of ALWZRD_CHECKBOXES this window owns: the wizard's two optional pages skipped, auto login off.
constexpr qint32 SkipWelcomePage = 0x1;
constexpr qint32 SkipStepsPage = 0x2;
constexpr qint32 AutoLoginDisabled = 0x8000;
// Equals 0x8003. Only these bits may be replaced when the working copy is stored; the rest of
// ALWZRD_CHECKBOXES belongs to others.
constexpr qint32 OwnedWizardBits = SkipWelcomePage | SkipStepsPage | AutoLoginDisabled;

// Size ids run from 0 to 4 and index the captions, the check boxes and the entries of
// AVAIL_SCREENS_ON_RESIZE alike.
constexpr int ScreenSizeCount = 5;

// Gives one entry with its leading blank and trailing comma, so id 2 becomes " '2',". Entries are
// simply joined, and the text is later compared as a whole, so the format must be the same
// wherever it is built.
QString screenSizeEntry(int layoutId) {
    return QStringLiteral(" '") + QString::number(layoutId) + QStringLiteral("',");
}

// Gives " '0', '1', '2', '3', '4',", exactly what ReadPrefsFromControls produces when every size
// is ticked.
QString allScreenSizes() {
    QString text;
    for (int id = 0; id < ScreenSizeCount; ++id)
        text += screenSizeEntry(id);
    return text;
}

// Whether the account's row holds a password stored for logging in without typing.
bool hasStoredPassword(const QString& name) {
    UserAccountRecord row;
    row.USERNAME = name;
    // All three must hold: the row was read, the option is on and the password text is not empty.
    // A row that cannot be read counts as no stored password.
    const bool stored = GetUserRow(row) == RowDone && row.Password_On_Startup && !row.Raw_Password.isEmpty();
    // Wiped whatever the outcome, so the password text does not outlive the check in this record.
    WipeText(row.Raw_Password);
    return stored;
}

// An option button of a control array; an index without one is a run-time error, as for any control array.
template <size_t N> QRadioButton* option(const std::array<QRadioButton*, N>& options, qint32 index) {
    // The index comes from stored preferences, so it may be out of range. A null slot is refused
    // as well, since a group can have an index without a button, as the click count group does
    // with its nullptr caption for 0. LoadPrefsIntoControls catches the error.
    if (index < 0 || index >= static_cast<qint32>(N) || !options[index])
        throw RuntimeError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    return options[index];
}

// Adding a control to the layout makes the frame its parent, so the frame deletes it. The frame
// itself has no parent until the caller places it in a page. The layout is always a QVBoxLayout,
// which the constructor relies on when it appends the lockout minutes row.
QGroupBox* frameOf(const QString& caption, std::initializer_list<QWidget*> controls) {
    auto* frame = new QGroupBox(caption);
    auto* layout = new QVBoxLayout(frame);
    for (QWidget* control : controls)
        layout->addWidget(control);
    return frame;
}

QWidget* tabPage(std::initializer_list<QWidget*> controls) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (QWidget* control : controls)
        layout->addWidget(control);
    // The stretch takes up the spare height, keeping the controls together at the top of the page.
    layout->addStretch();
    return page;
}

QLabel* wrappedLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// A coordinate box with its explanatory labels.
QGroupBox* coordinatesFrame(const QString& caption, DigitBox* x, DigitBox* y) {
    auto* frame = new QGroupBox(caption);
    auto* layout = new QGridLayout(frame);
    layout->addWidget(new QLabel(QStringLiteral("0 = Default")), 0, 0, 1, 2);
    layout->addWidget(x, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("pixels from left of screen")), 1, 1);
    layout->addWidget(y, 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("pixels from top of screen")), 2, 1);
    return frame;
}

// The window's keys, copied from the working copy; every other member of gCurrentUser keeps what the windows
// opened from here stored meanwhile.
void copyWindowKeys(const UserPreferences& from, UserPreferences& to) {
    to.SAVE_PASSWORD = from.SAVE_PASSWORD;
    to.AUTOLOCKOUT = from.AUTOLOCKOUT;
    to.PREDICTIVETEXT = from.PREDICTIVETEXT;
    // The two start-up window keys have no control here; they reach the working copy through
    // cmdWindowsOnStartup_Click.
    to.WINDOWS_AT_STARTUP = from.WINDOWS_AT_STARTUP;
    to.PWD_WINDOW_SIZE_AT_STARTUP = from.PWD_WINDOW_SIZE_AT_STARTUP;
    to.TIME_TO_LOCKOUT = from.TIME_TO_LOCKOUT;
    to.BUFFER_KEYS_DIS = from.BUFFER_KEYS_DIS;
    to.HIDE_PWD_PER_RECORD = from.HIDE_PWD_PER_RECORD;
    to.PWD_FOR_SHOW_PWD = from.PWD_FOR_SHOW_PWD;
    to.TASKBAR_PANELS = from.TASKBAR_PANELS;
    to.SAVE_SCREEN_LAYOUT_ON_EXIT = from.SAVE_SCREEN_LAYOUT_ON_EXIT;
    to.MAIN_SCREEN_X = from.MAIN_SCREEN_X;
    to.MAIN_SCREEN_Y = from.MAIN_SCREEN_Y;
    to.FORMFILLER_X = from.FORMFILLER_X;
    to.FORMFILLER_Y = from.FORMFILLER_Y;
    to.EXIT_ON_LOGOUT = from.EXIT_ON_LOGOUT;
    to.AVAIL_SCREENS_ON_RESIZE = from.AVAIL_SCREENS_ON_RESIZE;
    to.MOVE_MOUSE_ON_RESIZE = from.MOVE_MOUSE_ON_RESIZE;
    to.SYSTRAY_RQD_CLKS = from.SYSTRAY_RQD_CLKS;
    to.SYSTRAY_CLK_ACTION = from.SYSTRAY_CLK_ACTION;
    to.GO_BUTTON_ACTION = from.GO_BUTTON_ACTION;
    // Merges by mask instead of assigning, so bits changed by other windows survive. With 0x8014
    // in the target and 0x0001 in the working copy, the target keeps 0x0014, loses 0x8000 and
    // gains 0x0001, giving 0x0015.
    to.ALWZRD_CHECKBOXES = (to.ALWZRD_CHECKBOXES & ~OwnedWizardBits) | (from.ALWZRD_CHECKBOXES & OwnedWizardBits);
}

// Returns the value with one bit forced on or off and the others unchanged: clearing 0x1 in 0x8001
// gives 0x8000, and setting 0x2 in that gives 0x8002.
qint32 withBit(qint32 bits, qint32 bit, bool set) {
    return set ? bits | bit : bits & ~bit;
}

// Removes the logged-in account, each step only when the steps it depends on were done: the database is
// closed, the Users row deleted, the account's browser data deleted, the name forgotten as the last one
// logged in, and the file deleted when asked. The result names every step that failed; empty when all were
// done.
QStringList removeLoggedInAccount(const UserAccountRecord& account, const QString& localPath, bool deleteFile) {
    QStringList failures;
    // The database is closed before anything is deleted. If gUserDB is still set afterwards the
    // close did not succeed, and stopping here leaves the account whole.
    CloseUserDatabase();
    if (gUserDB) {
        failures << QStringLiteral("The account's User Database could not be closed; nothing has been removed.");
        return failures;
    }
    // Kept until the last step: a run killed once the row has gone has the rest finished by the next start.
    std::shared_ptr<void> unfinished;
    try {
        // Recorded before the row is deleted, with everything needed to finish later: the name,
        // the file path, whether to delete the file, and the browser data folder. If the record
        // cannot be made, the removal does not begin.
        unfinished = RecordAccountRemoval(account.USERNAME, localPath, deleteFile, AccountBrowserDataFolder(account));
    } catch (const RuntimeError& e) {
        failures << e.description() + QStringLiteral("; nothing has been removed.");
        return failures;
    }
    // The point of no return. A failure here still leaves the browser data and the file in place;
    // once the row is gone, later failures are collected and the remaining steps run anyway.
    if (RemoveUserRow(account.USERNAME) != RowDone) {
        failures << QStringLiteral("The account could not be removed from the Master Database.");
        return failures;
    }
    if (!RemoveAccountBrowserData(account))
        failures << QStringLiteral("The account's browser cookies and site data could not be deleted.");
    // Cleared in memory first because SetGlobalPrefs writes the structure it is given. A failed
    // write is reported but does not hold back the deletion of the file.
    gGlobalPrefs.Last_User_Logged_In.clear();
    if (SetGlobalPrefs(gGlobalPrefs, PrefsGroupGeneral) != 0)
        failures << QStringLiteral("The account could not be cleared as the last user logged in.");
    // When the user kept the file, the test stops at deleteFile and Remove is not called.
    if (deleteFile && !jet::Database::Remove(localPath))
        failures << QStringLiteral("The User Database at ") + localPath + QStringLiteral(" could not be deleted.");
    return failures;
}

} // namespace

// Creates the controls first, groups them into frames and tab pages, connects the signals, and
// calls Form_Load last, since loading touches nearly every control. Loading with setChecked does
// not emit clicked, so the click handlers connected by then do not run while the stored values are
// being shown.
frmPMPref::frmPMPref(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tarvik Preferences"));

    cmdPrintPasswords = new QPushButton(QStringLiteral("Print all account passwords..."));
    cmdChangeUserPassword = new QPushButton(QStringLiteral("Change Users Master Password..."));
    cmdRemoveAccount = new QPushButton(QStringLiteral("Remove Account..."));
    FrameUserAccountManagement = frameOf(QStringLiteral("User Account Management"),
                                         {cmdPrintPasswords, cmdChangeUserPassword, cmdRemoveAccount});
    cmdGeneratePwdSettings = new QPushButton(QStringLiteral("Password Generation Settings..."));
    ChkPredText =
        new QCheckBox(QStringLiteral("Enable Predictive text / Auto Complete feature on Service Name Field."));
    chkExitAction =
        new QCheckBox(QStringLiteral("When login out, return to Login Screen rather then closing application."));
    FrameMisc = frameOf(QStringLiteral("Miscellaneous "), {cmdGeneratePwdSettings, ChkPredText, chkExitAction});

    const char* const sizeCaptions[ScreenSizeCount] = {"Miniature", "Small", "Medium", "Large", "Maximum"};
    FrameAvailableTVKSizes = new QGroupBox(QStringLiteral("Allowable Sizes with 'Resize' Button"));
    auto* sizes = new QHBoxLayout(FrameAvailableTVKSizes);
    // The loop index is the size id, so the order of the captions decides which stored id each box
    // stands for.
    for (int id = 0; id < ScreenSizeCount; ++id) {
        ChkAvailableScreens[id] = new QCheckBox(QString::fromUtf8(sizeCaptions[id]));
        sizes->addWidget(ChkAvailableScreens[id]);
    }
    // Sets every slot to null; only indexes 4 and 5 are then given labels, so any other slot must
    // be checked before use.
    lblGeneral = {};
    lblGeneral[4] = new QLabel(QStringLiteral("(At least one must be selected)"));
    sizes->addWidget(lblGeneral[4]);
    chkMouseMoveOnResize = new QCheckBox(QStringLiteral("Mouse pointer moves when screen resized."));
    chkShowInTaskBar = new QCheckBox(QStringLiteral("Show Main Application Screens on the Windows Task Bar."));
    lblGeneral[5] = wrappedLabel(QStringLiteral("(Note:Taskbar always displayed if system tray icon is hidden.)"));
    cmdWindowsOnStartup = new QPushButton(QStringLiteral("Settings..."));
    lblStartupWindows = wrappedLabel(QStringLiteral("Set Windows that are displayed on software startup."));
    FrameStartupWindows = new QGroupBox(QStringLiteral("Startup Windows Options"));
    auto* startup = new QGridLayout(FrameStartupWindows);
    startup->addWidget(chkShowInTaskBar, 0, 0, 1, 2);
    startup->addWidget(lblGeneral[5], 1, 0, 1, 2);
    startup->addWidget(lblStartupWindows, 2, 0);
    startup->addWidget(cmdWindowsOnStartup, 2, 1);
    mtxTVKMainStartX = new DigitBox(3);
    mtxTVKMainStartY = new DigitBox(3);
    mtxFFStartX = new DigitBox(3);
    mtxFFStartY = new DigitBox(3);
    FrameTVKStartCoords =
        coordinatesFrame(QStringLiteral("Password Form Start Coordinates"), mtxTVKMainStartX, mtxTVKMainStartY);
    FrameFFStartCoords = coordinatesFrame(QStringLiteral("Form Filler Start Coordinates"), mtxFFStartX, mtxFFStartY);
    chkSaveCoordsOnExit = new QCheckBox(QStringLiteral("Save Coordinates on Exit / Logout"));
    Frame1 = new QGroupBox(QStringLiteral("Form Start-up Coordinates"));
    auto* coordinates = new QGridLayout(Frame1);
    coordinates->addWidget(FrameTVKStartCoords, 0, 0);
    coordinates->addWidget(FrameFFStartCoords, 0, 1);
    coordinates->addWidget(chkSaveCoordsOnExit, 1, 0, 1, 2);

    chkPWDonStartUp = new QCheckBox(QStringLiteral("User Password stored for quick login (Use with caution)."));
    chkPwdtoShowPwd = new QCheckBox(QStringLiteral("Enter User password to show Service Record Password."));
    chkHidePwdPerRec = new QCheckBox(QStringLiteral("Hide Password each time a new record is selected."));
    chkBufferKeys = new QCheckBox(QStringLiteral("Enable Password 'Copy' Button and Password Field Drag."));
    chkAutoLockout = new QCheckBox(QStringLiteral("Inactivity Automatic Lockout Timer Enabled."));
    Label1 = new QLabel(QStringLiteral("Time before Lockout (mins)..."));
    mtxTimetoLockout = new DigitBox(3);
    cmdIncreaseLockoutTime = new SpinButton(Qt::UpArrow);
    cmdDecreaseLockoutTime = new SpinButton(Qt::DownArrow);
    FrameSecuritySettings =
        frameOf(QStringLiteral("Set Security Options"),
                {chkPWDonStartUp, chkPwdtoShowPwd, chkHidePwdPerRec, chkBufferKeys, chkAutoLockout});
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(cmdIncreaseLockoutTime);
    spin->addWidget(cmdDecreaseLockoutTime);
    auto* minutes = new QHBoxLayout;
    minutes->addWidget(Label1);
    minutes->addWidget(mtxTimetoLockout);
    minutes->addLayout(spin);
    minutes->addStretch();
    // frameOf built this frame with a QVBoxLayout, which makes the cast valid. The row is added
    // afterwards because frameOf takes widgets, not layouts.
    static_cast<QVBoxLayout*>(FrameSecuritySettings->layout())->addLayout(minutes);

    lblSystrayInfo = wrappedLabel(QStringLiteral("The System Tray Icon gives quick access to Tarvik's screens."));
    lblSystrayInfo2 = wrappedLabel(QStringLiteral("Right clicking the icon always displays the menu."));
    lblSystrayInfo3 = wrappedLabel(QStringLiteral("* The System Tray Icon can be disabled from the Global Preferences "
                                                  "screen accessed from the login screen."));
    frmClickCount = new QGroupBox(QStringLiteral("By Using a..."));
    // Button positions are the stored values: 1 for a single click, 2 for a double click. Index 0
    // gets no caption, so that the numbering can start at 1.
    optClickCount = optionGroup<3>(frmClickCount, {nullptr, "Single Left Click.", "Double Left Click."});
    frmSelectSystrayClickAction = new QGroupBox(QStringLiteral("This will..."));
    // Positions 0 to 3 are stored directly as SYSTRAY_CLK_ACTION, so new choices cannot be
    // inserted between the existing ones without changing the meaning of saved preferences.
    optClkOpensWhichForm =
        optionGroup<4>(frmSelectSystrayClickAction, {"Open Both Forms.", "Open Password Form.", "Open Form Filler.",
                                                     "Display Menu (Same as Right Click)."});
    frmSystrayIconOptions = new QGroupBox(QStringLiteral("System Tray Icon Options"));
    auto* tray = new QGridLayout(frmSystrayIconOptions);
    tray->addWidget(lblSystrayInfo, 0, 0, 1, 2);
    tray->addWidget(frmClickCount, 1, 0);
    tray->addWidget(frmSelectSystrayClickAction, 1, 1);
    tray->addWidget(lblSystrayInfo2, 2, 0, 1, 2);
    tray->addWidget(lblSystrayInfo3, 3, 0, 1, 2);
    FrmGoAction = new QGroupBox(QStringLiteral("Pressing Go on Password Form will use Web URL to:"));
    optGoButtonAction = optionGroup<2>(
        FrmGoAction, {"Use Last Opened Default Web Browser.", "Always Open New Default Browser Instance."});

    cmdSetFillDefaultOptions = new QPushButton(QStringLiteral("Set Default Auto Login Behaviour"));
    chkAutoLoginDisabled = new QCheckBox(QStringLiteral("Disable Auto Login For All Services."));
    Frame3 = frameOf(QStringLiteral("Auto Login General Settings"), {cmdSetFillDefaultOptions, chkAutoLoginDisabled});
    chkALPage1 = new QCheckBox(QStringLiteral("Page 1 - Welcome Page / Introduction."));
    chkALPage2 = new QCheckBox(QStringLiteral("Page 2 - Steps Listing and Tips Pages."));
    FrameAutoLoginPrefs = frameOf(QStringLiteral("Using  Auto Login Wizard, display the following optional pages:"),
                                  {chkALPage1, chkALPage2});

    // The order of the tabs matters beyond their looks: cmdHelp_Click turns the current index into
    // a help topic number.
    SSTab1 = new QTabWidget;
    SSTab1->addTab(tabPage({FrameUserAccountManagement, FrameMisc}), QStringLiteral("General"));
    SSTab1->addTab(tabPage({FrameAvailableTVKSizes, chkMouseMoveOnResize, FrameStartupWindows, Frame1}),
                   QStringLiteral("Appearance"));
    SSTab1->addTab(tabPage({FrameSecuritySettings}), QStringLiteral("Security Settings"));
    // The doubled ampersand shows as a single one; a lone ampersand in a tab title would mark a
    // shortcut key.
    SSTab1->addTab(tabPage({frmSystrayIconOptions, FrmGoAction}), QStringLiteral("System Tray && Browser"));
    SSTab1->addTab(tabPage({Frame3, FrameAutoLoginPrefs}), QStringLiteral("Auto Login"));

    cmdHelp = new QPushButton(QStringLiteral("Help"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
    cmdLogUserOut = new QPushButton(QStringLiteral("Logout / Exit"));
    cmdAbout = new QPushButton(QStringLiteral("About"));
    OKButton = new QPushButton(QStringLiteral("Confirm"));
    OKButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdHelp, cmdAbout, cmdLogUserOut})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    FitToScreenAboveButtons(*this);

    // Handlers without arguments can share one table, as the checked flag that clicked carries is
    // dropped. The spin buttons are connected separately because their signal passes the mouse
    // button on. Check boxes absent from the table have no handler and are simply read on OK or
    // Cancel.
    const std::pair<QAbstractButton*, void (frmPMPref::*)()> clicks[] = {
        {OKButton, &frmPMPref::OKButton_Click},
        {CancelButton, &frmPMPref::CancelButton_Click},
        {cmdHelp, &frmPMPref::cmdHelp_Click},
        {cmdAbout, &frmPMPref::cmdAbout_Click},
        {cmdLogUserOut, &frmPMPref::cmdLogUserOut_Click},
        {cmdRemoveAccount, &frmPMPref::cmdRemoveAccount_Click},
        {cmdPrintPasswords, &frmPMPref::cmdPrintPasswords_Click},
        {cmdChangeUserPassword, &frmPMPref::cmdChangeUserPassword_Click},
        {cmdGeneratePwdSettings, &frmPMPref::cmdGeneratePwdSettings_Click},
        {cmdSetFillDefaultOptions, &frmPMPref::cmdSetFillDefaultOptions_Click},
        {cmdWindowsOnStartup, &frmPMPref::cmdWindowsOnStartup_Click},
        {chkAutoLockout, &frmPMPref::chkAutoLockout_Click},
        {chkShowInTaskBar, &frmPMPref::chkShowInTaskBar_Click},
        {chkBufferKeys, &frmPMPref::chkBufferKeys_Click},
        {chkExitAction, &frmPMPref::chkExitAction_Click},
        {chkHidePwdPerRec, &frmPMPref::chkHidePwdPerRec_Click},
        {ChkPredText, &frmPMPref::ChkPredText_Click},
        {chkPwdtoShowPwd, &frmPMPref::chkPwdtoShowPwd_Click},
    };
    for (const auto& [control, handler] : clicks)
        connect(control, &QAbstractButton::clicked, this, handler);
    connect(cmdDecreaseLockoutTime, &SpinButton::MouseDown, this, &frmPMPref::cmdDecreaseLockoutTime_MouseDown);
    connect(cmdIncreaseLockoutTime, &SpinButton::MouseDown, this, &frmPMPref::cmdIncreaseLockoutTime_MouseDown);

    Form_Load();
}

void frmPMPref::Form_Load() {
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    SetButtonPictures({{OKButton, 50}, {CancelButton, 51}, {cmdLogUserOut, 39}, {cmdAbout, 49}, {cmdHelp, 45}});
    // The working copy starts as a full copy, so keys without a control here, such as the start-up
    // window settings, begin equal to the stored ones and do not change by accident when OK copies
    // them back.
    WorkingPrefs = gCurrentUser;
    LoadPrefsIntoControls();
}

// Shows gCurrentUser in the controls. A RuntimeError, for instance from a stored option index
// without a button, is reported once and ends the loading there, so the controls after that point
// keep the state they were built with.
void frmPMPref::LoadPrefsIntoControls() {
    try {
        const std::pair<QCheckBox*, bool> plainBoxes[] = {
            {chkAutoLockout, gCurrentUser.AUTOLOCKOUT},
            {ChkPredText, gCurrentUser.PREDICTIVETEXT},
            {chkBufferKeys, gCurrentUser.BUFFER_KEYS_DIS},
            {chkPWDonStartUp, gCurrentUser.SAVE_PASSWORD},
            {chkPwdtoShowPwd, gCurrentUser.PWD_FOR_SHOW_PWD},
            {chkHidePwdPerRec, gCurrentUser.HIDE_PWD_PER_RECORD},
            {chkMouseMoveOnResize, gCurrentUser.MOVE_MOUSE_ON_RESIZE},
            {chkSaveCoordsOnExit, gCurrentUser.SAVE_SCREEN_LAYOUT_ON_EXIT},
        };
        for (const auto& [box, value] : plainBoxes)
            box->setChecked(value);
        chkShowInTaskBar->setChecked(gCurrentUser.TASKBAR_PANELS);
        // The box is worded the other way round from the key: ticked means return to the login
        // screen, so it shows the negated EXIT_ON_LOGOUT. ReadPrefsFromControls negates it again.
        chkExitAction->setChecked(!gCurrentUser.EXIT_ON_LOGOUT);

        // Values from 1 to 999 are shown as stored; 0 or 1000 brings up the message and puts 10 in
        // the box. Only the box is corrected, and gCurrentUser keeps its value until OK.
        if (gCurrentUser.TIME_TO_LOCKOUT >= MinLockoutMinutes && gCurrentUser.TIME_TO_LOCKOUT <= MaxLockoutMinutes) {
            mtxTimetoLockout->setText(QString::number(gCurrentUser.TIME_TO_LOCKOUT));
        } else {
            MsgBox(QStringLiteral("Incorrect value for time_to_lockout"), mb::Exclamation);
            mtxTimetoLockout->setText(QString::number(DefaultLockoutMinutes));
        }
        mtxTVKMainStartX->setText(QString::number(gCurrentUser.MAIN_SCREEN_X));
        mtxTVKMainStartY->setText(QString::number(gCurrentUser.MAIN_SCREEN_Y));
        mtxFFStartX->setText(QString::number(gCurrentUser.FORMFILLER_X));
        mtxFFStartY->setText(QString::number(gCurrentUser.FORMFILLER_Y));
        // Follows the loop that set chkAutoLockout, because it takes the enabled state from that
        // box.
        ShowLockoutTimeState();

        // No stored sizes means that all are allowed. The default is written into gCurrentUser
        // itself, so that a later comparison with the text read from the boxes finds no difference
        // if the user leaves them alone.
        if (gCurrentUser.AVAIL_SCREENS_ON_RESIZE.isEmpty())
            gCurrentUser.AVAIL_SCREENS_ON_RESIZE = allScreenSizes();
        for (int id = 0; id < ScreenSizeCount; ++id) {
            // The quotes are part of the search, so an id matches only as a whole entry: " '1',
            // '3'," ticks Small and Large and nothing else.
            ChkAvailableScreens[id]->setChecked(gCurrentUser.AVAIL_SCREENS_ON_RESIZE.contains(
                QStringLiteral("'") + QString::number(id) + QStringLiteral("'")));
        }

        option(optClickCount, gCurrentUser.SYSTRAY_RQD_CLKS)->setChecked(true);
        option(optClkOpensWhichForm, gCurrentUser.SYSTRAY_CLK_ACTION)->setChecked(true);
        option(optGoButtonAction, gCurrentUser.GO_BUTTON_ACTION)->setChecked(true);

        // The page bits mean "skip" while the boxes mean "display", so these two are inverted; the
        // disabled bit is not. A value of 0x8001 leaves page 1 unticked, ticks page 2 and ticks
        // the box that disables auto login.
        chkALPage1->setChecked((gCurrentUser.ALWZRD_CHECKBOXES & SkipWelcomePage) == 0);
        chkALPage2->setChecked((gCurrentUser.ALWZRD_CHECKBOXES & SkipStepsPage) == 0);
        chkAutoLoginDisabled->setChecked((gCurrentUser.ALWZRD_CHECKBOXES & AutoLoginDisabled) != 0);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error setting up preference form from user settings."), 9997, e,
                             mb::Critical);
    }
}

void frmPMPref::ShowLockoutTimeState() {
    const bool enabled = chkAutoLockout->isChecked();
    mtxTimetoLockout->setEnabled(enabled);
    QPalette palette = mtxTimetoLockout->palette();
    // The colours come from the application's palette, not from the box's own, whose Base colour
    // may already have been replaced by an earlier call. That is what lets the normal colour
    // return when the timer is enabled again.
    const QPalette system = QApplication::palette();
    palette.setColor(QPalette::Base, enabled ? system.color(QPalette::Base) : system.color(QPalette::Window));
    mtxTimetoLockout->setPalette(palette);
}

// Overwrites the keys that have controls and leaves the others in prefs as they are.
// TASKBAR_PANELS is not read here, since its click handler has already put it in the working copy,
// and the start-up window keys come from their own dialog. Both OK and Cancel call this before
// comparing with gCurrentUser.
void frmPMPref::ReadPrefsFromControls(UserPreferences& prefs) {
    prefs.AUTOLOCKOUT = chkAutoLockout->isChecked();
    prefs.PREDICTIVETEXT = ChkPredText->isChecked();
    prefs.BUFFER_KEYS_DIS = chkBufferKeys->isChecked();
    prefs.SAVE_PASSWORD = chkPWDonStartUp->isChecked();
    prefs.PWD_FOR_SHOW_PWD = chkPwdtoShowPwd->isChecked();
    prefs.HIDE_PWD_PER_RECORD = chkHidePwdPerRec->isChecked();
    prefs.MOVE_MOUSE_ON_RESIZE = chkMouseMoveOnResize->isChecked();
    prefs.SAVE_SCREEN_LAYOUT_ON_EXIT = chkSaveCoordsOnExit->isChecked();
    prefs.EXIT_ON_LOGOUT = !chkExitAction->isChecked();

    prefs.MAIN_SCREEN_X = mtxTVKMainStartX->value();
    prefs.MAIN_SCREEN_Y = mtxTVKMainStartY->value();
    prefs.FORMFILLER_X = mtxFFStartX->value();
    prefs.FORMFILLER_Y = mtxFFStartY->value();

    // A number outside 1 to 999 is replaced without a message: 0 becomes 10, while 999 is kept.
    const qint16 minutes = mtxTimetoLockout->value();
    prefs.TIME_TO_LOCKOUT =
        minutes >= MinLockoutMinutes && minutes <= MaxLockoutMinutes ? minutes : DefaultLockoutMinutes;

    // Rebuilt from nothing in id order, so the same ticks always give the same text. Small and
    // Large give " '1', '3',".
    prefs.AVAIL_SCREENS_ON_RESIZE.clear();
    for (int id = 0; id < ScreenSizeCount; ++id) {
        if (ChkAvailableScreens[id]->isChecked())
            prefs.AVAIL_SCREENS_ON_RESIZE += screenSizeEntry(id);
    }
    // This only warns; the empty text is kept and the caller carries on. LoadPrefsIntoControls
    // shows an empty text as all five sizes.
    if (prefs.AVAIL_SCREENS_ON_RESIZE.isEmpty()) {
        MsgBox(QStringLiteral("Warning, You have not selected at least one of the check boxes in the Available Screen "
                              "Sizes Section."),
               mb::Exclamation);
    }

    prefs.SYSTRAY_RQD_CLKS = optClickCount[1]->isChecked() ? 1 : 2;
    // Positions 0 to 2 are stored as they are. Anything else, including an answer that no button
    // is chosen, is stored as 3, the menu.
    const qint32 clickAction = chosenOption(optClkOpensWhichForm);
    prefs.SYSTRAY_CLK_ACTION = static_cast<qint16>(clickAction >= 0 && clickAction <= 2 ? clickAction : 3);
    prefs.GO_BUTTON_ACTION = optGoButtonAction[0]->isChecked() ? 0 : 1;

    // Starts from the existing value, so that only the three bits with a box here are changed.
    qint32 bits = prefs.ALWZRD_CHECKBOXES;
    bits = withBit(bits, SkipWelcomePage, !chkALPage1->isChecked());
    bits = withBit(bits, SkipStepsPage, !chkALPage2->isChecked());
    bits = withBit(bits, AutoLoginDisabled, chkAutoLoginDisabled->isChecked());
    prefs.ALWZRD_CHECKBOXES = bits;
}

// Compares the working copy with gCurrentUser and returns a reason only for changes that loosen
// protection: no longer asking for the password before showing one, turning the copy button on, or
// storing the password. Changing these the other way gives 0. The first two together give 7;
// storing gives 9 alone and 10 with either of the others. It must run after the controls are read
// and before the keys are copied.
qint32 frmPMPref::passwordCheckReason() const {
    qint32 reason = 0;
    if (!WorkingPrefs.PWD_FOR_SHOW_PWD && gCurrentUser.PWD_FOR_SHOW_PWD)
        reason = ShowPasswordOffReason;
    if (WorkingPrefs.BUFFER_KEYS_DIS && !gCurrentUser.BUFFER_KEYS_DIS)
        reason = reason != 0 ? SeveralChangesReason : CopyButtonOnReason;
    // For these two the re-entry dialog stores the typed password itself once it is accepted.
    if (WorkingPrefs.SAVE_PASSWORD && !gCurrentUser.SAVE_PASSWORD)
        reason = reason != 0 ? StorePasswordAndMoreReason : StorePasswordReason;
    return reason;
}

void frmPMPref::applyToPasswordScreen(bool predictiveTextChanged) {
    // If the password window is not loaded the cast yields null and nothing is done here. The copy
    // button setting is sent each time, predictive text only when it changed.
    auto* screen = dynamic_cast<PasswordScreenSettings*>(MainWindowIfLoaded(MainWindowId::PasswordScreen));
    if (!screen)
        return;
    if (predictiveTextChanged)
        screen->setServicePredictiveText(WorkingPrefs.PREDICTIVETEXT);
    screen->setPasswordCopyShown(WorkingPrefs.BUFFER_KEYS_DIS);
}

// Applies the changes in a fixed order: read the controls, ask for the password if needed, settle
// the stored password, update open windows, copy the keys to gCurrentUser, then save and close.
// The steps before the copy need the old values still in gCurrentUser.
void frmPMPref::OKButton_Click() {
    ResetInactivityTimer();
    ReadPrefsFromControls(WorkingPrefs);
    const qint32 reason = passwordCheckReason();
    if (reason != 0) {
        OpenSubForm(PasswordCheck, 1, reason, true);
        // Anything but 1 counts as refused. The return comes before copyWindowKeys, so the window
        // stays open with the user's choices and none of its keys are copied.
        if (gPasswordCheckResult != 1) {
            MsgBox(QStringLiteral("Sorry.  Cannot implement preference changes without valid password."),
                   mb::Exclamation);
            return;
        }
    }
    // The re-entry dialog stores only a password that fits; the option stays on only where one was stored.
    if (WorkingPrefs.SAVE_PASSWORD && !gCurrentUser.SAVE_PASSWORD && !hasStoredPassword(gCurrentUser.UserName)) {
        // Both the working copy and the box are turned off, so that a later read of the controls
        // cannot switch the option back on.
        WorkingPrefs.SAVE_PASSWORD = false;
        chkPWDonStartUp->setChecked(false);
    }
    // Only a confirmed OK forgets the stored password; it needs no password.
    if (!WorkingPrefs.SAVE_PASSWORD && gCurrentUser.SAVE_PASSWORD)
        SetStoredPassword(QString(), false, gCurrentUser.UserName);

    // The comparison is made here because after copyWindowKeys the two values would be equal.
    applyToPasswordScreen(WorkingPrefs.PREDICTIVETEXT != gCurrentUser.PREDICTIVETEXT);
    if (WorkingPrefs.TASKBAR_PANELS != gCurrentUser.TASKBAR_PANELS) {
        gCurrentUser.TASKBAR_PANELS = WorkingPrefs.TASKBAR_PANELS;
        // Set before the timer is started below, so the code is in place when the timer fires.
        gDeferredActionCode = TaskBarRefresh;
        // Both conditions are needed for the message: the tray icon hidden and the panels being
        // switched off. The choice is stored all the same.
        if (!gGlobalPrefs.Systray_Icon_Enabled && !WorkingPrefs.TASKBAR_PANELS) {
            MsgBox(QStringLiteral("The Taskbar panels cannot be disabled when the System Tray Icon is hidden.") + CRLF +
                       QStringLiteral("Taskbar display changes will not occur until System Tray Icon has been "
                                      "enabled.") +
                       CRLF + QStringLiteral("The Systray Icon can be enabled from the Global Preferences screen."),
                   mb::Information);
        }
        LoginWindow().TimerDelyedSubCall.start();
    }

    // Remembered before the copy makes both sides equal. It is true only for a change from off to
    // on, so an already running timer is not restarted by every OK.
    const bool lockOutSwitchedOn = WorkingPrefs.AUTOLOCKOUT && !gCurrentUser.AUTOLOCKOUT;
    copyWindowKeys(WorkingPrefs, gCurrentUser);
    // The idle count starts now, not at the next login.
    if (lockOutSwitchedOn) {
        gIdleMinutes = 0;
        LoginWindow().LockOutTimer.start();
    }
    // Both saves come after copyWindowKeys, because they are given gCurrentUser and not the
    // working copy.
    SaveAutoLoginDefaults(gCurrentUser, 1);
    SaveUserPreferences(gCurrentUser, false);
    CloseSubForm(PreferencesWindow, true);
}

// Expects ReadPrefsFromControls to have run, as it looks at the working copy and not at the
// controls. The allowed sizes are compared as text, which works because they are always written in
// id order and in one format.
bool frmPMPref::hasUnsavedChanges() const {
    const UserPreferences& w = WorkingPrefs;
    const UserPreferences& c = gCurrentUser;
    return w.AUTOLOCKOUT != c.AUTOLOCKOUT || w.PREDICTIVETEXT != c.PREDICTIVETEXT ||
           w.BUFFER_KEYS_DIS != c.BUFFER_KEYS_DIS || w.HIDE_PWD_PER_RECORD != c.HIDE_PWD_PER_RECORD ||
           w.PWD_FOR_SHOW_PWD != c.PWD_FOR_SHOW_PWD || w.SAVE_PASSWORD != c.SAVE_PASSWORD ||
           w.EXIT_ON_LOGOUT != c.EXIT_ON_LOGOUT || w.MOVE_MOUSE_ON_RESIZE != c.MOVE_MOUSE_ON_RESIZE ||
           w.SAVE_SCREEN_LAYOUT_ON_EXIT != c.SAVE_SCREEN_LAYOUT_ON_EXIT || w.MAIN_SCREEN_X != c.MAIN_SCREEN_X ||
           w.MAIN_SCREEN_Y != c.MAIN_SCREEN_Y || w.FORMFILLER_X != c.FORMFILLER_X || w.FORMFILLER_Y != c.FORMFILLER_Y ||
           w.TIME_TO_LOCKOUT != c.TIME_TO_LOCKOUT || w.AVAIL_SCREENS_ON_RESIZE != c.AVAIL_SCREENS_ON_RESIZE ||
           w.TASKBAR_PANELS != c.TASKBAR_PANELS;
}

// Reads the controls only to find out whether something would be lost; copyWindowKeys is not
// called, so there is nothing to undo. The second button, No, is the default, so pressing Enter
// keeps the window open.
void frmPMPref::CancelButton_Click() {
    ResetInactivityTimer();
    ReadPrefsFromControls(WorkingPrefs);
    if (hasUnsavedChanges() &&
        MsgBox(QStringLiteral("The preferences changes you have made will be lost if you cancel. Are you sure?"),
               mb::Question + mb::YesNo + mb::DefaultButton2) == mb::No)
        return;
    CloseSubForm(PreferencesWindow, true);
}

// Escape in a dialog arrives here. It takes the same path as the Cancel button, and the base
// reject is not called, so closing is left to CloseSubForm.
void frmPMPref::reject() {
    CancelButton_Click();
}

void frmPMPref::closeEvent(QCloseEvent* event) {
    // The user closing the window is a Cancel, run once this close has been refused. The program closing it
    // (OK, Cancel, log-out) just closes it, without the dialog's own rejection.
    if (event->spontaneous() && !gClosingWithoutPrompts) {
        event->ignore();
        QMetaObject::invokeMethod(this, &frmPMPref::CancelButton_Click, Qt::QueuedConnection);
        return;
    }
    // Accepts directly instead of calling QDialog's handler, which would call reject and so run
    // CancelButton_Click again while the window is already closing.
    event->accept();
}

void frmPMPref::cmdLogUserOut_Click() {
    ResetInactivityTimer();
    // The wording follows the stored preference, not the tick box, because a change that has not
    // been confirmed with OK does not affect this log-out.
    const QString question = gCurrentUser.EXIT_ON_LOGOUT ? QStringLiteral("Are you sure you want to exit application?")
                                                         : QStringLiteral("Are you sure you want to logout?");
    if (MsgBox(question, mb::Question + mb::YesNo + mb::DefaultButton2) != mb::Yes)
        return;
    // The flag is set before the timer starts. The log-out itself runs from the login window's
    // timer, after this handler has returned.
    gLoggingOut = true;
    LoginWindow().TimerLogOutUserSub.start();
}

void frmPMPref::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HH_HELP_CONTEXT, FirstTabHelpTopic + HelpTopicsPerTab * SSTab1->currentIndex(), 0);
}

void frmPMPref::cmdAbout_Click() {
    ResetInactivityTimer();
    OpenSubForm(AboutWindow, 1, 0, true);
}

void frmPMPref::cmdChangeUserPassword_Click() {
    ResetInactivityTimer();
    OpenSubForm(PasswordChange, 1, 0, true);
}

void frmPMPref::cmdPrintPasswords_Click() {
    ResetInactivityTimer();
    OpenSubForm(PrintDialog, 1, 0, true);
}

void frmPMPref::cmdGeneratePwdSettings_Click() {
    ResetInactivityTimer();
    OpenSubForm(GeneratorOptions, 1, 0, true);
}

void frmPMPref::cmdSetFillDefaultOptions_Click() {
    OpenSubForm(AutoLoginDefaults, 1, 0, true);
}

// The start-up dialog exchanges its values through two shared variables: they are filled from the
// working copy before it opens and read back after OpenSubForm returns. The results stay in
// WorkingPrefs until OK copies them, so Cancel drops them.
void frmPMPref::cmdWindowsOnStartup_Click() {
    tmpWINDOWS_AT_STARTUP = WorkingPrefs.WINDOWS_AT_STARTUP;
    tmpPWD_WINDOW_SIZE_AT_STARTUP = WorkingPrefs.PWD_WINDOW_SIZE_AT_STARTUP;
    OpenSubForm(StartUpWindows, 1, 0, true);
    WorkingPrefs.WINDOWS_AT_STARTUP = tmpWINDOWS_AT_STARTUP;
    WorkingPrefs.PWD_WINDOW_SIZE_AT_STARTUP = tmpPWD_WINDOW_SIZE_AT_STARTUP;
}

void frmPMPref::chkAutoLockout_Click() {
    ResetInactivityTimer();
    ShowLockoutTimeState();
}

// Stores the choice at once, as this is the one place where the box reaches the working copy. OK
// compares it with gCurrentUser to decide whether the task bar needs refreshing.
void frmPMPref::chkShowInTaskBar_Click() {
    WorkingPrefs.TASKBAR_PANELS = chkShowInTaskBar->isChecked();
}

// Like the four handlers below, this only counts as user activity. The box's value is picked up
// later by ReadPrefsFromControls.
void frmPMPref::chkBufferKeys_Click() {
    ResetInactivityTimer();
}

void frmPMPref::chkExitAction_Click() {
    ResetInactivityTimer();
}

void frmPMPref::chkHidePwdPerRec_Click() {
    ResetInactivityTimer();
}

void frmPMPref::ChkPredText_Click() {
    ResetInactivityTimer();
}

void frmPMPref::chkPwdtoShowPwd_Click() {
    ResetInactivityTimer();
}

// The first argument gives the direction, false for down. The new value is worked out from the
// text now in the box with 1 and 999 as limits, and goes back only into the box; OK stores it.
void frmPMPref::cmdDecreaseLockoutTime_MouseDown(qint16 Button) {
    mtxTimetoLockout->setText(
        StepNumericValue(false, Button, mtxTimetoLockout->text(), MinLockoutMinutes, MaxLockoutMinutes));
}

void frmPMPref::cmdIncreaseLockoutTime_MouseDown(qint16 Button) {
    mtxTimetoLockout->setText(
        StepNumericValue(true, Button, mtxTimetoLockout->text(), MinLockoutMinutes, MaxLockoutMinutes));
}

// Asks in stages before touching anything: whether to remove the account, whether to delete its
// file too, the password, and a final confirmation that names the file. Leaving at any of these
// stages changes nothing in the account. Only then does removeLoggedInAccount run, followed by the
// log-out.
void frmPMPref::cmdRemoveAccount_Click() {
    ResetInactivityTimer();
    const QString name = gCurrentUser.UserName;
    if (MsgBox(QStringLiteral("Are you sure you wish to remove the account with username >") + name +
                   QStringLiteral("< from the Master Database?"),
               mb::Question + mb::OKCancel) != mb::OK)
        return;
    const int alsoFile = MsgBox(QStringLiteral("Do you also want to permently remove the associated User Database for "
                                               "user >") +
                                    name + QStringLiteral("<? ") + CRLF +
                                    QStringLiteral("WARNING: You will be unable to recover the User Database if you "
                                                   "do this!"),
                                mb::Exclamation + mb::YesNoCancel);
    if (alsoFile == mb::Cancel)
        return;
    // Cancel has already returned, so No is the only other answer and means that the account goes
    // but the file stays.
    const bool deleteFile = alsoFile == mb::Yes;
    OpenSubForm(PasswordCheck, 1, RemoveAccountReason, true);
    if (gPasswordCheckResult != 1) {
        MsgBox(QStringLiteral("Remove Account Action Cancelled!"), mb::OKOnly);
        return;
    }
    UserAccountRecord row;
    row.USERNAME = name;
    // The row has to be read before it is deleted, as it supplies the file's location and the
    // details used to find the browser data.
    if (GetUserRow(row) != RowDone) {
        MsgBox(QStringLiteral("The account >") + name +
                   QStringLiteral("< could not be read from the Master Database. Nothing has been removed."),
               mb::Exclamation);
        return;
    }
    // The file as the login opens it: a ".\" location is relative to the master database's folder.
    const QString localPath =
        QDir::cleanPath(toLocalPath(ResolveUserDBLocation(row.Main_File_Location + row.Main_File_Name)));
    QString confirmation = QStringLiteral("User, >") + name +
                           QStringLiteral("< will now be deleted from the Master "
                                          "Database.");
    if (deleteFile) {
        confirmation += CRLF + QStringLiteral("Also, the User Database for this user which is located at,") + CRLF +
                        CRLF + localPath + CRLF + CRLF + QStringLiteral("will permently be deleted from the disk.");
    }
    confirmation += CRLF + QStringLiteral("                  Click OK to continue or Cancel to Quit?");
    // The last way out, with Cancel as the default button.
    if (MsgBox(confirmation, mb::Exclamation + mb::OKCancel + mb::DefaultButton2) != mb::OK)
        return;

    // Set before removeLoggedInAccount, whose first step closes the user database.
    gSkipRecordsetClose = true;
    const QStringList failures = removeLoggedInAccount(row, localPath, deleteFile);
    // An empty list means that every step was done; otherwise each failure is shown on its own
    // line. The log-out follows in both cases.
    if (failures.isEmpty()) {
        MsgBox(QStringLiteral("The user account has been successfully deleted. Application will return to login "
                              "screen."),
               mb::Information);
    } else {
        MsgBox(QStringLiteral("The user account could not be removed completely:") + CRLF + failures.join(CRLF) + CRLF +
                   QStringLiteral("Application will return to login screen."),
               mb::Critical);
    }
    // The account is gone: the log-out returns to the login window, as the message says, whatever it preferred.
    gCurrentUser.EXIT_ON_LOGOUT = false;
    LoginWindow().TimerLogOutUserSub.start();
}
