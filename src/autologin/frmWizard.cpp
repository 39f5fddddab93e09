/*
 * Guides the user through recording a service's web login. The pages are built once into a stack,
 * and ShowWizardStep moves between them, setting the buttons, window size and close behaviour for
 * the page shown. Starting opens a browser, the recorded steps gather in Recording, and saving
 * stores them before the current record in memory is updated. While the wizard is open the form
 * filler window is hidden and the lockout timer is stopped; Form_Unload shows the window again and
 * restarts the timer if the user's settings ask for it. Each new attempt has to pass through
 * resetRecording, so that no steps or browser of the last one remain.
 */
#include "autologin/frmWizard.h"

#include "autologin/LoadedPasswordScreen.h"
#include "autologin/LoginPlayback.h"
#include "autologin/RecordingStatus.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/desktop/MsgBox.h"
#include "records/frmISPDetails.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserPreferences.h"
#include "widgets/DialogLayout.h"
#include "widgets/KeepOnTopPin.h"
#include "widgets/ScreenFit.h"
#include "widgets/TwipsScale.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr qint32 WizardFormId = 13;
constexpr qint32 HelpCommandTopic = 15;
// Added to the number of the page shown, so page 3 asks for topic 10013. The help topics must
// therefore keep the same order as the pages.
constexpr qint32 FirstPageHelpTopic = 10010;
constexpr qint32 WizardHelpTopic = 10000;
constexpr qint32 StatusPanelHelpTopic = 10016;
// Bits within the user's ALWZRD_CHECKBOXES value. SaveSkipStepFlags changes these two and leaves
// the other bits as they were.
constexpr qint32 SkipWelcomeBit = 1;
constexpr qint32 SkipSummaryBit = 2;
// The second button, No, is the default, so pressing Enter by reflex neither discards a recording
// nor starts a test login.
constexpr int YesNoQuestionDefaultNo = mb::YesNo + mb::Question + mb::DefaultButton2;
// Client areas in twips.
constexpr int PageWidth = 7725;
constexpr int PageHeight = 5835;
constexpr int StatusPanelWidth = 6150;
constexpr int StatusPanelHeight = 810;
const QString WizardCaption = QStringLiteral("Auto Login Configuration");
const QString CRLF = QStringLiteral("\r\n");

QPushButton* button(const char* caption) {
    return new QPushButton(QString::fromUtf8(caption));
}

// Without word wrap a label keeps each paragraph on a single line, and the long page texts would
// force the window to grow to their width.
QLabel* wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

bool askedYes(const QString& question) {
    return MsgBox(question, YesNoQuestionDefaultNo) == mb::Yes;
}

} // namespace

// The order matters: connectControls needs the buttons that createPages makes, and Form_Load fills
// the labels and check boxes and then shows the first page. Closing only hides the window, because
// WA_DeleteOnClose is off; the object lives on until its owner deletes it.
frmWizard::frmWizard() {
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(WizardCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    createPages();
    connectControls();
    Form_Load();
}

// Covers deletion without a preceding close. After a normal close Form_Unload has already made the
// same call, so CloseRecordingBrowser must tolerate being called twice.
frmWizard::~frmWizard() {
    CloseRecordingBrowser();
}

// Builds one page with a service label, bold headings and an optional body text, and registers it
// in both fraStep and the stack under the same number. The layout is a QVBoxLayout, which
// createPages relies on when it casts a page's layout to add more controls.
QWidget* frmWizard::newPage(int page, const QStringList& headings, const QString& body) {
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    auto* service = new QLabel;
    // Each page has its own service label, since a widget can sit in only one place. They are
    // collected here so that Form_Load can fill them all in one loop.
    lblCurrentService.append(service);
    layout->addWidget(service);
    for (const QString& heading : headings) {
        // The heading is shown as rich text, so it is escaped first; otherwise a character such as
        // < or & in it would be read as markup.
        auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(heading.toHtmlEscaped()));
        layout->addWidget(label);
    }
    if (!body.isEmpty())
        layout->addWidget(wrapped(body));
    fraStep[page] = frame;
    // QStackedWidget appends when the index lies beyond its end, so pages have to be created in
    // ascending order of their numbers. Out of order, setCurrentIndex would show a different page
    // from the one fraStep holds under that number.
    pages->insertWidget(page, frame);
    return frame;
}

// Creates every page and the button row below them. A new page needs a number in wizardpage, a
// place here in numeric order, and its rules in ShowWizardStep, cmdNext_Click and cmdPrev_Click.
// ShowWizardStep uses every entry of fraStep without a null check, so none may be left unset.
void frmWizard::createPages() {
    using namespace wizardpage;
    pages = new QStackedWidget;

    auto* welcome = newPage(Welcome, {QStringLiteral("What is it?")},
                            QStringLiteral("Auto Login records how you log in to this service's web site, so that "
                                           "Tarvik can log you in with one click from now on."));
    auto* welcomeLayout = static_cast<QVBoxLayout*>(welcome->layout());
    welcomeLayout->addWidget(new QLabel(QStringLiteral("<b>What Now?</b>")));
    // cmdNext_Click tells the choices apart by position: 0 continues, 1 closes, 2 marks the
    // service as not needing auto login. None is preselected, and being siblings on one page the
    // buttons exclude each other.
    optUserAction = {
        new QRadioButton(QStringLiteral("Configure Auto Login Data Now (Continue).")),
        new QRadioButton(QStringLiteral("Configure Auto Login Data Another Time (Close).")),
        new QRadioButton(QStringLiteral("Auto Login Not Required for this Service (Don't ask me again)."))};
    chkSkipStep[0] = new QCheckBox(QStringLiteral("Skip this step in future when configuring other services."));
    for (QRadioButton* option : optUserAction)
        welcomeLayout->addWidget(option);
    welcomeLayout->addWidget(chkSkipStep[0]);

    auto* summary = newPage(Summary, {QStringLiteral("Summary of Steps")},
                            QStringLiteral("A browser window opens at the service's web address. Drag your user "
                                           "name and password from the password screen onto the page's boxes, "
                                           "then press the page's login button."));
    auto* summaryLayout = static_cast<QVBoxLayout*>(summary->layout());
    summaryLayout->addWidget(new QLabel(QStringLiteral("<b>What Now?</b>")));
    // Position 0 leads to the process and tips pages, position 1 straight to Start. cmdPrev_Click
    // reads the same choice to find the way back from Start.
    optNextStep = {new QRadioButton(QStringLiteral("Read Tips about getting the best results (Recommended).")),
                   new QRadioButton(QStringLiteral(
                       "Go straight to the Auto Login Recording section. (For users already familiar)."))};
    chkSkipStep[1] = new QCheckBox(
        QStringLiteral("Skip this step (and the tips section) in future when configuring other Services."));
    for (QRadioButton* option : optNextStep)
        summaryLayout->addWidget(option);
    summaryLayout->addWidget(chkSkipStep[1]);

    newPage(Process, {QStringLiteral("Understanding the Auto Login Recording Process")},
            QStringLiteral("While a page loads the password screen is hidden; it comes back when the page is ready. "
                           "Every drag onto the page and every press of a button or choice is recorded. Typing is "
                           "not recorded, so drag the values instead of typing them."));
    newPage(Tips, {QStringLiteral("Hints and Tips for Best Results")},
            QStringLiteral("Log out of the service first. Drag the whole field from the password screen. Press the "
                           "page's login button last: leaving the page ends the recording."));

    auto* start = newPage(Start, {QStringLiteral("Start Recording Login Process")},
                          QStringLiteral("Press Start to open the service's web address in a new browser window."));
    cmdStart = button("Start Web Browser ->");
    cmdAltLogin = button("Network Login Info.");
    auto* startLayout = static_cast<QVBoxLayout*>(start->layout());
    startLayout->addLayout(splitRow({}, {cmdStart}));
    startLayout->addWidget(new QLabel(QStringLiteral("<b>Network Password Dialog Handling</b>")));
    startLayout->addWidget(wrapped(QStringLiteral("Some sites ask for the user name and password in a dialog of "
                                                  "the browser instead of on the page.")));
    startLayout->addLayout(splitRow({}, {cmdAltLogin}));

    auto* network = newPage(NetworkStart, {QStringLiteral("Network Dialog Login Information")},
                            QStringLiteral("When the site shows its password dialog, press Network Dialog on the "
                                           "status panel and log in as you normally would."));
    cmdStartNEtworkLoginRecording = button("Begin ->");
    static_cast<QVBoxLayout*>(network->layout())->addLayout(splitRow({}, {cmdStartNEtworkLoginRecording}));

    // Built by hand instead of through newPage, because it is a single horizontal row without
    // service label or headings, which lets the window shrink to the small status panel size.
    auto* panel = new QWidget;
    fraStep[StatusPanel] = panel;
    pages->insertWidget(StatusPanel, panel);
    lblBrowserStatus = new QLabel;
    cmdManualPageComplete = button("Pg Cmpte.");
    cmdNetworkDialogEncountered = button("Network Dialog");
    cmdHelpst6 = button("Help");
    cmdCancelSp6 = button("Cancel");
    chkKeepFormOnTop = NewKeepOnTopPin(QStringLiteral("Keep this panel above other windows"));
    auto* panelLayout = new QHBoxLayout(panel);
    for (QWidget* control : std::initializer_list<QWidget*>{chkKeepFormOnTop, lblBrowserStatus})
        panelLayout->addWidget(control);
    panelLayout->addStretch();
    for (QWidget* control :
         std::initializer_list<QWidget*>{cmdManualPageComplete, cmdNetworkDialogEncountered, cmdHelpst6, cmdCancelSp6})
        panelLayout->addWidget(control);

    auto* finished = newPage(Finished, {QStringLiteral("Finished Recording")},
                             QStringLiteral("Test the login now if you like, then save it."));
    cmdSaveData = button("Save Data");
    cmdTestPlayback = button("Test Login");
    static_cast<QVBoxLayout*>(finished->layout())->addLayout(splitRow({cmdTestPlayback}, {cmdSaveData}));
    newPage(Complete, {QStringLiteral("Auto Login Recording Complete")},
            QStringLiteral("Click Done to close this Wizard."));
    newPage(Cancelled, {QStringLiteral("Auto Login Recording Cancelled.")},
            QStringLiteral("Auto Login Recording did not complete for one of two reasons:\n"
                           "You clicked the Cancel Button during the recording process.\n"
                           "The Web Browser being used was closed.\n"
                           "You can press Previous to try again, or press Done to exit the wizard."));
    auto* networkDone = newPage(NetworkFinished, {QStringLiteral("Network Login Recording Completed")},
                                QStringLiteral("Test the login now if you like, then save it."));
    // This page needs save and test buttons of its own, as a widget can have only one parent.
    // connectControls ties both pairs to the same handlers.
    cmdSaveDataNetworkLogin = button("Save Data");
    cmdTestLoginNetworkLogin = button("Test Login");
    static_cast<QVBoxLayout*>(networkDone->layout())
        ->addLayout(splitRow({cmdTestLoginNetworkLogin}, {cmdSaveDataNetworkLogin}));
    auto* dialog = newPage(NetworkDialog, {QStringLiteral("Network Dialog Encountered")},
                           QStringLiteral("Manually login to the service as you normally would.\nAs soon as you have "
                                          "successfully logged in, press the Network Login Complete button -->"));
    cmdNetworkLoginCmplte = button("Network Login Complete");
    static_cast<QVBoxLayout*>(dialog->layout())->addLayout(splitRow({}, {cmdNetworkLoginCmplte}));

    cmdHelp = button("Help");
    cmdPrev = button("<- Previous");
    cmdNext = button("Next ->");
    cmdCancel = button("Cancel");
    // The button row lies outside the stack, so its four buttons are shared by the pages, and
    // ShowWizardStep must set their state anew at each change of page.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(splitRow({cmdHelp}, {cmdPrev, cmdNext, cmdCancel}));
    FitToScreenAboveButtons(*this);
}

void frmWizard::connectControls() {
    // Several buttons share a handler: both start buttons, both save buttons and both test
    // buttons. Those handlers must therefore work from either of their pages.
    const std::pair<QPushButton*, void (frmWizard::*)()> handlers[] = {
        {cmdNext, &frmWizard::cmdNext_Click},
        {cmdPrev, &frmWizard::cmdPrev_Click},
        {cmdHelp, &frmWizard::cmdHelp_Click},
        {cmdCancel, &frmWizard::closeWizard},
        {cmdStart, &frmWizard::cmdStart_Click},
        {cmdStartNEtworkLoginRecording, &frmWizard::cmdStart_Click},
        {cmdAltLogin, &frmWizard::cmdAltLogin_Click},
        {cmdCancelSp6, &frmWizard::cmdCancelSp6_Click},
        {cmdManualPageComplete, &frmWizard::cmdManualPageComplete_Click},
        {cmdNetworkDialogEncountered, &frmWizard::cmdNetworkDialogEncountered_Click},
        {cmdHelpst6, &frmWizard::cmdHelpst6_Click},
        {cmdNetworkLoginCmplte, &frmWizard::cmdNetworkLoginCmplte_Click},
        {cmdSaveData, &frmWizard::cmdSaveData_Click},
        {cmdSaveDataNetworkLogin, &frmWizard::cmdSaveData_Click},
        {cmdTestPlayback, &frmWizard::cmdTestPlayback_Click},
        {cmdTestLoginNetworkLogin, &frmWizard::cmdTestPlayback_Click},
    };
    for (const auto& [control, handler] : handlers)
        connect(control, &QPushButton::clicked, this, handler);
    connect(chkKeepFormOnTop, &QToolButton::clicked, this, &frmWizard::chkKeepFormOnTop_Click);
}

// Prepares the shared state for a wizard session and shows the first page. Whatever is suspended
// here, the form filler window and the lockout timer, has to be restored in Form_Unload.
void frmWizard::Form_Load() {
    // Steps are stored under the current record's own name, whatever the screen's list shows.
    Recording.ServiceName = gCurrentServiceRecord.isp_name;
    for (QLabel* label : lblCurrentService)
        label->setText(QStringLiteral("Service: ") + Recording.ServiceName);
    ShowButtonPictures(*chkKeepFormOnTop, 46, 47);
    if (MainForm* filler = MainWindowIfLoaded(MainWindowId::FormFiller))
        filler->window().hide();
    // Stopped so that the lockout does not strike in the middle of a recording, when the user is
    // busy in the browser.
    LoginWindow().LockOutTimer.stop();
    // The boxes must be set before ShowWizardStep runs, since it reads them to decide which pages
    // to skip. A stored value of 2 leaves the first box clear and ticks the second.
    chkSkipStep[0]->setChecked(gCurrentUser.ALWZRD_CHECKBOXES & SkipWelcomeBit);
    chkSkipStep[1]->setChecked(gCurrentUser.ALWZRD_CHECKBOXES & SkipSummaryBit);
    gRecordingStatus = recording::WizardOpen;
    ShowWizardStep(wizardpage::Welcome, wizardpage::Welcome);
}

// The one place that changes the page. It keeps CurrentPage, the stack, the button states, the
// window size and CloseMode in agreement, so handlers should call it and never switch the stack
// themselves. The old page is used only to work out skipping.
void frmWizard::ShowWizardStep(int newPage, int oldPage) {
    using namespace wizardpage;
    // The page asked for may be replaced by another when a skip box is ticked. Everything below
    // uses the result, so callers must not assume that the page they asked for is the one shown.
    newPage = SkippedWizardPage(newPage, oldPage, chkSkipStep[0]->isChecked(), chkSkipStep[1]->isChecked());
    // Only the page shown counts for the window's size, so the status panel can be small.
    for (QWidget* frame : fraStep) {
        const QSizePolicy::Policy policy = frame == fraStep[newPage] ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        frame->setSizePolicy(policy, policy);
    }
    pages->setCurrentIndex(newPage);
    CurrentPage = newPage;
    cmdPrev->setEnabled(newPage != Welcome && newPage != Complete);
    // On these pages the way forward is a button of the page itself, such as Start Web Browser or
    // Save Data, so Next is disabled.
    cmdNext->setEnabled(newPage != Start && newPage != NetworkStart && newPage != Finished &&
                        newPage != NetworkFinished && newPage != NetworkDialog);
    const bool done = newPage == Complete || newPage == Cancelled || newPage == NetworkFinished;
    cmdNext->setText(done ? QStringLiteral("Done") : QStringLiteral("Next ->"));
    // Every page but the status panel has the wizard's own size, also when stepping back from the panel.
    setWindowTitle(newPage == StatusPanel ? QStringLiteral("Auto Login - Recording Status Panel") : WizardCaption);
    // In the window's font, and never smaller than what the page shows needs.
    const TwipsScale scale(font());
    const QSize size =
        newPage == StatusPanel ? scale.size(StatusPanelWidth, StatusPanelHeight) : scale.size(PageWidth, PageHeight);
    resize(size.expandedTo(minimumSizeHint()));
    // The status panel has its own Help and Cancel and no page to step through.
    for (QPushButton* button : {cmdHelp, cmdPrev, cmdNext})
        button->setVisible(newPage != StatusPanel);
    cmdCancel->setVisible(newPage != StatusPanel && newPage != Complete && newPage != Cancelled);
    // The pages before Start have no recording to protect, so they leave CloseMode and the pin
    // alone. This comparison relies on the page numbers: pages that need a close mode must be
    // numbered from Start upwards.
    if (newPage < Start)
        return;
    // Decides what Form_QueryUnload does when the window is closed: cancel the running recording,
    // ask about unsaved steps, or simply close. Reaching Complete after a save gives
    // CloseModeNone, so no question about lost data follows.
    CloseMode = newPage == StatusPanel                              ? CloseModeStatusPanel
                : newPage == Finished || newPage == NetworkFinished ? CloseModeUnsaved
                                                                    : CloseModeNone;
    if (newPage == Finished || newPage == Cancelled || newPage == NetworkDialog)
        chkKeepFormOnTop->setChecked(false);
    // Setting the pin from code does not emit clicked, so chkKeepFormOnTop_Click does not run and
    // the window has to be updated here. The status panel keeps the pin as the user left it and
    // applies it again.
    if (newPage == StatusPanel || newPage == Finished || newPage == Cancelled || newPage == NetworkDialog)
        applyKeepOnTop();
}

// Clears the two skip bits and sets them from the boxes. With a stored value of 7 and only the
// second box ticked, 7 becomes 4 and then 6. Nothing is written when the value is unchanged, so
// the second call during closing from the Cancelled page costs no save.
void frmWizard::SaveSkipStepFlags() {
    qint32 flags = gCurrentUser.ALWZRD_CHECKBOXES & ~(SkipWelcomeBit | SkipSummaryBit);
    if (chkSkipStep[0]->isChecked())
        flags |= SkipWelcomeBit;
    if (chkSkipStep[1]->isChecked())
        flags |= SkipSummaryBit;
    if (flags == gCurrentUser.ALWZRD_CHECKBOXES)
        return;
    gCurrentUser.ALWZRD_CHECKBOXES = flags;
    SaveAutoLoginDefaults(gCurrentUser, 1);
}

// Acts on the page shown and on its radio buttons. When no option is chosen on the Welcome or
// Summary page, none of the branches applies and the page stays as it is.
void frmWizard::cmdNext_Click() {
    using namespace wizardpage;
    switch (CurrentPage) {
    case Welcome:
        if (optUserAction[0]->isChecked()) {
            ShowWizardStep(Summary, Welcome);
        } else if (optUserAction[1]->isChecked()) {
            closeWizard();
        } else if (optUserAction[2]->isChecked()) {
            // The status is set in the current record first, because that record is what gets
            // saved; the wizard then closes without recording anything.
            gCurrentServiceRecord.AutoFillStatus = 2;
            SaveAutoLoginStatus(gCurrentServiceRecord);
            closeWizard();
        }
        break;
    case Summary:
        if (optNextStep[0]->isChecked())
            ShowWizardStep(Process, Summary);
        else if (optNextStep[1]->isChecked())
            ShowWizardStep(Start, Summary);
        break;
    case Process:
    case Tips:
    case StatusPanel:
        // Steps by arithmetic, so the number after each of these pages must belong to the page
        // that follows it on screen.
        ShowWizardStep(CurrentPage + 1, CurrentPage);
        break;
    case Complete:
        closeWizard();
        break;
    case Cancelled:
        SaveSkipStepFlags();
        closeWizard();
        break;
    default:
        break;
    }
}

void frmWizard::cmdPrev_Click() {
    using namespace wizardpage;
    switch (CurrentPage) {
    case Summary:
    case Process:
    case Tips:
        ShowWizardStep(CurrentPage - 1, CurrentPage);
        break;
    case Start:
        // Returns the way the user came: to the summary if the tips were passed over by choice,
        // otherwise to the tips.
        ShowWizardStep(optNextStep[1]->isChecked() ? Summary : Tips, Start);
        break;
    case NetworkStart:
        ShowWizardStep(Start, CurrentPage);
        break;
    case StatusPanel:
        // The browser of the abandoned recording is no longer watched.
        resetRecording();
        ShowWizardStep(Start, CurrentPage);
        break;
    case Finished:
    case NetworkFinished:
        // The steps exist only in memory at this point and resetRecording drops them, hence the
        // question. Answering No leaves both the page and the recording untouched.
        if (askedYes(QStringLiteral("If you step back now, you will be losing the login data that has just been "
                                    "recorded.") +
                     CRLF + QStringLiteral("Are you sure you want to go back?"))) {
            resetRecording();
            ShowWizardStep(Start, CurrentPage);
        }
        break;
    case Complete:
        ShowWizardStep(Finished, Complete);
        break;
    case Cancelled:
        resetRecording();
        ShowWizardStep(Start, Cancelled);
        break;
    case NetworkDialog:
        ShowRecordingStatus(recording::WizardOpen);
        resetRecording();
        ShowWizardStep(Start, NetworkDialog);
        break;
    default:
        break;
    }
}

// Returns to the state of a wizard that has recorded nothing. The browser is closed before the
// steps are cleared, so the clearing comes after the last of the old session.
void frmWizard::resetRecording() {
    CloseRecordingBrowser();
    Recording.clear();
    gRecordingStatus = recording::WizardOpen;
}

void frmWizard::cmdHelp_Click() {
    // A page number out of range falls back to the wizard's general topic instead of producing a
    // topic number outside the page range.
    const qint32 topic =
        CurrentPage >= 0 && CurrentPage < wizardpage::Count ? FirstPageHelpTopic + CurrentPage : WizardHelpTopic;
    ShowHelpTopic(&LoginWindow(), HelpCommandTopic, topic, 0);
}

void frmWizard::cmdHelpst6_Click() {
    ShowHelpTopic(&LoginWindow(), HelpCommandTopic, StatusPanelHelpTopic, 0);
}

void frmWizard::cmdAltLogin_Click() {
    ShowWizardStep(wizardpage::NetworkStart, wizardpage::Start);
}

// Serves the start buttons of both the Start and the NetworkStart page. If the browser cannot
// start, it returns before anything is reset, so the page and any earlier state stay as they were.
void frmWizard::cmdStart_Click() {
    if (!browserCanStart(QStringLiteral("The recording did not start.")))
        return;
    resetRecording();
    ShowWizardStep(wizardpage::StatusPanel, wizardpage::NetworkStart);
    const frmISPDetails* screen = LoadedPasswordScreen();
    // Prefers the address as it stands on the open password screen, which can include an edit not
    // yet in the record. Only when no such screen is loaded is the field decrypted from the
    // current record.
    AFIEOpenControlBrowser(screen ? screen->txtfields[1]->text()
                                  : GetServiceFieldDecrypted(gCurrentServiceRecord, 1, ENC_BLOWFISH));
}

void frmWizard::chkKeepFormOnTop_Click() {
    applyKeepOnTop();
}

void frmWizard::applyKeepOnTop() {
    SetWindowTopMost(this, chkKeepFormOnTop->isChecked());
}

// Stores the recorded steps together with the record's new auto login settings. The changes are
// made on a copy, so a failed save leaves the current record in memory as it was.
void frmWizard::cmdSaveData_Click() {
    // A new recording starts with the user's default browser option and fill level.
    ServiceRecord saved = gCurrentServiceRecord;
    saved.AutoFillStatus = 1;
    saved.AutoFillBrowserOption = 0;
    saved.AutoFillFillLevel = 0;
    // Any result but 0 counts as failure: the page stays, CloseMode still guards the unsaved
    // steps, and the user can press the button again.
    if (ReplaceAutoLoginRecording(saved, Recording.RecordedSteps) != 0)
        return;
    // Only these three fields are copied back, so nothing else in the current record is affected
    // by the save.
    gCurrentServiceRecord.AutoFillStatus = saved.AutoFillStatus;
    gCurrentServiceRecord.AutoFillBrowserOption = saved.AutoFillBrowserOption;
    gCurrentServiceRecord.AutoFillFillLevel = saved.AutoFillFillLevel;
    MsgBox(QStringLiteral("The previously defined Auto Login Data has been deleted and will now be replaced with the "
                          "data just defined."),
           mb::Information);
    ShowWizardStep(wizardpage::Complete, CurrentPage);
}

// Plays the steps straight from memory, so a login can be tried before it is saved. Playback
// belongs to a password screen; with none loaded, nothing happens after the question.
void frmWizard::cmdTestPlayback_Click() {
    if (MsgBox(QStringLiteral("Before Testing Login, it is advisable to log out of the service you have just logged "
                              "into.") +
                   CRLF +
                   QStringLiteral("Otherwise you will be attempting to login to a service you are already logged "
                                  "into.") +
                   CRLF + QStringLiteral("Are you sure you want to test Auto Login Now?"),
               YesNoQuestionDefaultNo) == mb::No)
        return;
    if (frmISPDetails* screen = LoadedPasswordScreen())
        LoginPlayback::of(*screen).TestLoginPlayback(Recording.RecordedSteps);
}

void frmWizard::closeWizard() {
    CloseSubForm(WizardFormId, true);
}

// Form_QueryUnload may refuse the close, except when gClosingWithoutPrompts is set: then it is not
// called at all and the cleanup runs at once. On a refusal gKeepSubFormLoaded records that the
// form stays open, and Form_Unload must not run, since it would clear the recording still in use.
void frmWizard::closeEvent(QCloseEvent* event) {
    if (!gClosingWithoutPrompts && !Form_QueryUnload()) {
        gKeepSubFormLoaded = true;
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

// Returns whether the window may close, according to the CloseMode that ShowWizardStep last set.
// With unsaved steps, only the answer No keeps it open.
bool frmWizard::Form_QueryUnload() {
    if (CloseMode == CloseModeUnsaved)
        return MsgBox(QStringLiteral("If you cancel now, you will lose the Auto Login Data just recorded.") + CRLF +
                          QStringLiteral("Are you sure you want to Cancel?"),
                      YesNoQuestionDefaultNo) != mb::No;
    if (CloseMode == CloseModeStatusPanel) {
        // Closing the status panel cancels the recording instead of the wizard, so the close
        // itself is refused.
        cmdCancelSp6_Click();
        return false;
    }
    return true;
}

// Undoes what Form_Load set up and ends the session. It runs only once closing is certain, because
// the recorded steps are gone afterwards.
void frmWizard::Form_Unload() {
    if (MainForm* filler = MainWindowIfLoaded(MainWindowId::FormFiller))
        filler->window().show();
    // The timer was stopped for the whole session, so it is started again only for users who have
    // automatic lockout switched on.
    if (gCurrentUser.AUTOLOCKOUT)
        LoginWindow().LockOutTimer.start();
    else
        LoginWindow().LockOutTimer.stop();
    SaveSkipStepFlags();
    // The password screen may have been hidden during recording. It is shown again and refreshed,
    // since the wizard may have changed the record's auto login status.
    if (frmISPDetails* screen = LoadedPasswordScreen()) {
        screen->show();
        screen->RefreshServiceDisplay(ENC_BLOWFISH);
    }
    CloseRecordingBrowser();
    Recording.clear();
    gRecordingStatus = recording::None;
}

// Brings the password screen back and takes the wizard out of the topmost layer so that it does
// not cover that screen. The pin itself stays as it was, so a later applyKeepOnTop can raise the
// window again.
void frmWizard::showPasswordScreen() {
    if (frmISPDetails* screen = LoadedPasswordScreen())
        screen->show();
    SetWindowNotTopMost(this);
}
