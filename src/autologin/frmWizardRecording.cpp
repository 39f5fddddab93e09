// The wizard's recording of page actions in its browser window.

#include "autologin/LoadedPasswordScreen.h"
#include "autologin/RecordingStatus.h"
#include "autologin/frmWizard.h"
#include "base/SecretText.h"
#include "platform/browser/BrowserAddress.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/desktop/MsgBox.h"
#include "records/frmISPDetails.h"
#include "shell/SessionState.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ServiceRecord.h"
#include "widgets/FieldDrag.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QWebEngineView>

namespace {

// The No button is the default, so pressing Enter by habit declines the question instead of
// confirming it.
constexpr int YesNoQuestionDefaultNo = mb::YesNo + mb::Question + mb::DefaultButton2;

void hidePasswordScreen() {
    if (frmISPDetails* screen = LoadedPasswordScreen())
        screen->hide();
}

} // namespace

// The QPointer turns null by itself when the window is destroyed, and isClosed covers a window
// that was closed but whose object still exists. Callers therefore test a single null for both,
// and ask again after a message box, since the user may close the browser meanwhile.
BrowserWindow* frmWizard::IEBrowser() const {
    return m_browser && !m_browser->isClosed() ? m_browser.data() : nullptr;
}

void frmWizard::AFIEOpenControlBrowser(const QString& strURL) {
    // The earlier browser is let go first, so signals from one window at a time reach the wizard.
    CloseRecordingBrowser();
    auto* ie = new BrowserWindow;
    m_browser = ie;
    // Signals are connected before the first navigation, so its events are not missed.
    connect(ie, &BrowserWindow::BeforeNavigate2, this,
            [this](const QString&, bool topDocument) { BeforeNavigate2(topDocument); });
    connect(ie, &BrowserWindow::DocumentComplete, this, [this](const QString&, int frame) { DocumentComplete(frame); });
    connect(ie, &BrowserWindow::OnQuit, this, &frmWizard::OnQuit);
    connect(ie, &BrowserWindow::UserHasActioned, this, &frmWizard::UserHasActioned);
    // The direct connection runs the comparison inside the emit, so it is finished before the
    // browser window carries on.
    connect(ie, &BrowserWindow::NetworkLoginGiven, this, &frmWizard::NetworkLoginGiven, Qt::DirectConnection);
    if (strURL.trimmed().isEmpty()) {
        ie->GoHome();
        MsgBox(QStringLiteral("No start Web URL defined for this service so opening browser at Home Page."),
               mb::Information);
    } else if (!ie->Navigate(strURL.trimmed())) {
        // An address that Navigate turns down ends at the home page too, but without a message.
        ie->GoHome();
    }
    ie->show();
    ShowRecordingStatus(recording::PageLoading);
}

// Starts the watch of a page from a clean state. The reset comes first, so even a call that
// returns 6 has dropped the previous page's address and dropped field.
qint32 frmWizard::HookBrowserDocumentEvents() {
    ResetDocumentHooks();
    BrowserWindow* ie = IEBrowser();
    if (!ie || !ie->hasDocument())
        return 6;
    // The address is fixed here, and UserHasActioned passes this copy on, so a step belongs to the
    // page being watched even when the browser's location has changed since.
    m_pageAddress = ie->LocationURL();
    ie->setWatching(true);
    // A drop carries the password-screen field it came from; the view sees the drop before the page does.
    ie->webView->installEventFilter(this);
    ShowRecordingStatus(recording::AwaitingUser);
    return 0;
}

void frmWizard::ResetDocumentHooks() {
    m_pageAddress.clear();
    m_droppedField = NoField;
    Recording.startPage();
}

// Detaches the wizard from the browser without closing its window. It may be called with no
// browser, when it just clears the state.
void frmWizard::CloseRecordingBrowser() {
    if (BrowserWindow* ie = IEBrowser()) {
        ie->setWatching(false);
        ie->webView->removeEventFilter(this);
    }
    // This tests m_browser and not IEBrowser(), so a window that is closed but not yet destroyed
    // is disconnected as well.
    if (m_browser)
        disconnect(m_browser, nullptr, this, nullptr);
    m_browser = nullptr;
    // Answers given in one browser must not count as logins of the next.
    m_networkSites.clear();
    ResetDocumentHooks();
}

// Notes which field a drop carries and lets the event go on to the view. The field waits in
// m_droppedField until the page reports the drop to UserHasActioned.
bool frmWizard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Drop && IEBrowser() && watched == IEBrowser()->webView) {
        const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
        m_droppedField = data ? static_cast<qint16>(DroppedFieldIndex(*data)) : NoField;
    }
    return QWidget::eventFilter(watched, event);
}

void frmWizard::BeforeNavigate2(bool topDocument) {
    // A frame loading inside the page leaves the password screen where it is.
    if (topDocument)
        ShowRecordingStatus(recording::PageLoading);
}

void frmWizard::DocumentComplete(int frame) {
    // Frames other than 0 finish on their own; hooking again for them would reset the page's state
    // in the middle of its recording.
    if (frame != 0)
        return;
    // Shown before hooking because HookBrowserDocumentEvents returns early, without setting a
    // status, when there is no document.
    ShowRecordingStatus(recording::AwaitingUser);
    HookBrowserDocumentEvents();
}

void frmWizard::OnQuit() {
    ShowRecordingStatus(recording::BrowserClosed);
    CloseRecordingBrowser();
}

void frmWizard::UserHasActioned(const PageEvent& event) {
    // The exchange uses up the field: after a drop of field 3, this event gets 3 and the next one
    // gets NoField. Other kinds of event get NoField and leave a waiting field alone.
    const qint16 field = event.kind == PageEvent::Kind::Drop ? std::exchange(m_droppedField, NoField) : NoField;
    switch (Recording.UserHasActioned(event, field, gRecordingStatus, m_pageAddress)) {
    case LoginRecording::Outcome::Recorded:
        ShowRecordingStatus(recording::ActionRecorded);
        break;
    case LoginRecording::Outcome::Completed:
        completeRecording();
        break;
    case LoginRecording::Outcome::Incomplete:
        // The same page is watched afresh, with its page state reset.
        HookBrowserDocumentEvents();
        break;
    case LoginRecording::Outcome::Ignored:
    case LoginRecording::Outcome::Updated:
        break;
    }
}

void frmWizard::completeRecording() {
    // Set before the call because ShowRecordingStatus takes its completion branch on the global,
    // not on its argument.
    gRecordingStatus = recording::Completing;
    ShowRecordingStatus(recording::Completing);
    CloseRecordingBrowser();
    ShowWizardStep(wizardpage::Finished, wizardpage::StatusPanel);
    MsgBox(QStringLiteral("Finished recording Auto Login data!"), mb::Information,
           QStringLiteral("Auto Login Recording Panel."));
}

// Updates the panel's text and windows for a status. The argument is what to show, while
// gRecordingStatus is the state that lasts; some cases leave the global alone, so a caller needing
// a new value there sets it itself.
void frmWizard::ShowRecordingStatus(qint32 status) {
    using namespace recording;
    // Completing outranks whatever status is passed. Moving on to Completed means the next call
    // goes through the switch again.
    if (gRecordingStatus == Completing) {
        lblBrowserStatus->setText(QStringLiteral("Completed."));
        showPasswordScreen();
        gRecordingStatus = Completed;
        return;
    }
    switch (status) {
    case PageLoading:
        lblBrowserStatus->setText(QStringLiteral("Loading WebPage (TVK Screen Hiden)..."));
        // During a network dialog a page load changes the text alone: the password screen stays
        // visible and the dialog's status is kept.
        if (!networkDialogShown(gRecordingStatus)) {
            hidePasswordScreen();
            gRecordingStatus = PageLoading;
        }
        break;
    case AwaitingUser:
    case ManualStop:
        lblBrowserStatus->setText(status == AwaitingUser ? QStringLiteral("Awaiting User Action.")
                                                         : QStringLiteral("Awaiting User Action (Manual Stop)."));
        showPasswordScreen();
        applyKeepOnTop();
        break;
    case ActionRecorded:
        lblBrowserStatus->setText(QStringLiteral("Login Started. Monitoring Users Actions."));
        // A manual stop is remembered through later actions: ManualStop becomes
        // ActionAfterManualStop and stays so, while AwaitingUser becomes ActionRecorded.
        gRecordingStatus = gRecordingStatus == ManualStop || gRecordingStatus == ActionAfterManualStop
                               ? ActionAfterManualStop
                               : ActionRecorded;
        break;
    case Cancelled:
    case BrowserClosed:
        lblBrowserStatus->setText(status == Cancelled ? QStringLiteral("User Cancelled.")
                                                      : QStringLiteral("Browser Closed."));
        showPasswordScreen();
        // Both endings reset the state to None and lead to the same wizard page; just the text
        // differs.
        gRecordingStatus = None;
        ShowWizardStep(wizardpage::Cancelled, wizardpage::StatusPanel);
        break;
    case NetworkDialog:
    case NetworkDialogValueCopied:
        lblBrowserStatus->setText(QStringLiteral("Network Logon Dialog Displayed (Awaiting User)."));
        showPasswordScreen();
        ShowWizardStep(wizardpage::NetworkDialog, wizardpage::StatusPanel);
        break;
    default:
        lblBrowserStatus->setText(QStringLiteral("Unknown Status."));
        showPasswordScreen();
        break;
    }
}

void frmWizard::cmdCancelSp6_Click() {
    if (MsgBox(QStringLiteral("Are you sure you want to cancel the Auto Login Recording Process?"),
               YesNoQuestionDefaultNo) == mb::No)
        return;
    // The status is shown first, then the browser is let go, the same order as in OnQuit.
    ShowRecordingStatus(recording::Cancelled);
    CloseRecordingBrowser();
}

void frmWizard::cmdManualPageComplete_Click() {
    if (MsgBox(QStringLiteral("You have pressed the 'Page Complete' button to indicate that the web page is taking "
                              "too long to load completely, or that the web page has finished loading but the main "
                              "password window has not appeared. Do you want now wish to display main password "
                              "window? For more information press Help on the Status Panel."),
               YesNoQuestionDefaultNo) != mb::Yes)
        return;
    // A page that already has a document can be watched as it is, so loading is stopped only when
    // this first attempt fails.
    if (HookBrowserDocumentEvents() == 0) {
        gRecordingStatus = recording::AwaitingUser;
        ShowRecordingStatus(recording::AwaitingUser);
        return;
    }
    if (BrowserWindow* ie = IEBrowser())
        ie->Stop();
    // The second attempt's result is not tested: the status becomes ManualStop either way, and the
    // password screen is shown.
    HookBrowserDocumentEvents();
    // Stored here because the ManualStop case does not store it, and a later ActionRecorded looks
    // for it.
    gRecordingStatus = recording::ManualStop;
    ShowRecordingStatus(recording::ManualStop);
}

void frmWizard::cmdNetworkDialogEncountered_Click() {
    if (MsgBox(QStringLiteral("You are saying that your web browser has displayed a Network Password Login Dialog. "
                              "Is this correct?"),
               mb::YesNo + mb::Question) == mb::No)
        return;
    // Stored before showing, since the NetworkDialog case leaves the global alone and later page
    // loads test it through networkDialogShown.
    gRecordingStatus = recording::NetworkDialog;
    ShowRecordingStatus(recording::NetworkDialog);
}

// Ends a network login by settling on one site. It refuses, with a message, when no site was
// answered or none got the service's login; in those cases the wizard stays on its page and the
// button can be pressed again.
void frmWizard::cmdNetworkLoginCmplte_Click() {
    if (!IEBrowser())
        return;
    if (m_networkSites.isEmpty()) {
        MsgBox(QStringLiteral("No site has asked for a user name and password through the Network Password dialog of "
                              "this browser window yet, so Auto Login would not know which site to give them to. Log "
                              "in through that dialog first, then press Network Login Complete."),
               mb::Exclamation);
        return;
    }
    const QList<QUrl> given = m_networkSites.givenServiceLogin();
    if (given.isEmpty()) {
        MsgBox(QStringLiteral("No site was given the user name and password of this service through the Network "
                              "Password dialog of this browser window, so Auto Login would not know which site is the "
                              "service's. Log in through that dialog with the user name and password of the password "
                              "screen, then press Network Login Complete."),
               mb::Exclamation);
        return;
    }
    // With three sites answered and one given the service's login, that one is taken without a
    // question; with two given it, the user decides.
    const std::optional<QUrl> site = given.size() == 1 ? given.first() : chooseServiceSite(given);
    // The browser may have been closed while the user chose.
    const BrowserWindow* ie = IEBrowser();
    // The order matters: the browser and the site are checked before either is dereferenced, and a
    // login that is not recorded leaves the browser watched and the sites kept.
    if (!site || !ie || !Recording.recordNetworkLogin(ie->LocationURL(), *site))
        return;
    CloseRecordingBrowser();
    ShowWizardStep(wizardpage::NetworkFinished, wizardpage::NetworkDialog);
}

// Asks about the sites in list order and stops at the first Yes. If two sites both get No, the
// result is nullopt and m_networkSites is untouched, so the choice can be made again.
std::optional<QUrl> frmWizard::chooseServiceSite(const QList<QUrl>& sites) {
    for (const QUrl& site : sites) {
        if (MsgBox(
                QStringLiteral("More than one site was given the user name and password of this service through the "
                               "Network Password dialog. Auto Login gives them to one site alone: the service's own. "
                               "Is %1 the service's own site?")
                    .arg(siteText(site)),
                YesNoQuestionDefaultNo) == mb::Yes)
            return site;
    }
    MsgBox(QStringLiteral("No site was chosen as the service's own, so the network login was not recorded. Press "
                          "Network Login Complete to choose again."),
           mb::Exclamation);
    return std::nullopt;
}

// Decrypts the service's fields 2 and 3 to compare them with what was typed. The site is noted
// even when they differ, and m_networkSites receives the address and a yes or no, not the login
// itself.
void frmWizard::NetworkLoginGiven(const QUrl& address, const NetworkLogin& login) {
    QString user = GetServiceFieldDecrypted(gCurrentServiceRecord, 2, ENC_BLOWFISH);
    QString password = GetServiceFieldDecrypted(gCurrentServiceRecord, 3, ENC_BLOWFISH);
    // User name and password must both match exactly, case included.
    m_networkSites.answered(address, login.user == user && login.password == password);
    // The decrypted copies are wiped as soon as the comparison is done.
    WipeText(user);
    WipeText(password);
}
