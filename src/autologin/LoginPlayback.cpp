/*
 * Replays a service's recorded login in a browser window, driven by that window's signals. A
 * launch loads the steps, picks a window and binds to it; each completed top document then starts
 * a pass that reads the page, plans the actions, applies them and marks the steps played. Reading,
 * applying and leaving a page answer through callbacks, so each carries the run number it began
 * with and is dropped when release() or bind() has raised it since. Every ending goes through
 * release(), which also wipes the values to be filled in.
 */
#include "autologin/LoginPlayback.h"

#include "autologin/PlaybackActions.h"
#include "base/SecretText.h"
#include "platform/browser/BrowserAddress.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/browser/PageBoxes.h"
#include "platform/desktop/MsgBox.h"
#include "records/clsIEURLList.h"
#include "records/frmISPDetails.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmLogin.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServiceRecord.h"

#include <utility>

namespace {

constexpr qint32 AllServicesOffBit = 0x8000;
constexpr qint32 WizardFormId = 13;
// These values match the numbered entries of BrowserOptionValues, which the settings dialogs use.
constexpr qint32 NewBrowserOption = 1;
constexpr qint32 LastBrowserOption = 2;
constexpr qint32 BrowserAtLoginOption = 4;
constexpr qint32 BrowserAtLoginOrLastOption = 8;
const QString NetworkLoginType = QStringLiteral("NETWORK");

// A service that keeps 0 follows the user's default.
qint32 effectiveBrowserOption() {
    return gCurrentServiceRecord.AutoFillBrowserOption != 0 ? gCurrentServiceRecord.AutoFillBrowserOption
                                                            : gCurrentUser.AUTOLOGIN_DEFAULT_BWSR_OPT;
}

// Nothing of the login could be written into the page.
void reportNothingPlayed() {
    MsgBox(QStringLiteral("The Auto Login Web Browser has no current web document.\r\nThis could be because you are "
                          "not connected to the Internet or the Login URL is invalid.\r\nAuto Login is not possible "
                          "at this time."),
           mb::Exclamation);
}

// The page shown is another site's now: nothing of the login was written into it.
void reportOtherSite() {
    MsgBox(QStringLiteral("The page in the Auto Login Web Browser now belongs to another site.\r\nNothing of the login "
                          "was sent to it.\r\nAuto Login is not possible at this time."),
           mb::Exclamation);
}

// A page's box waits for the user: the replay's page is not filled meanwhile.
void reportBoxOpen(BrowserWindow* replayed) {
    // The box may belong to a window other than the replay's; when none is found, the replay's own
    // window is named in the message.
    BrowserWindow* shown = windowWithBox(replayed);
    MsgBox(QStringLiteral("A web page's box waits for your answer, so Auto Login could not fill the Auto Login Web "
                          "Browser.\r\n%1, then start Auto Login again.")
               .arg(answerBoxFirst(shown ? *shown : *replayed)),
           mb::Exclamation);
}

void reportNoLoginAddress() {
    MsgBox(QStringLiteral("A login URL was not found for this service. There may have been an error recording the "
                          "information. Please re-record the login information for this service.\r\nPlease erase "
                          "and re-record the automatic login information for this service."),
           mb::Exclamation, QStringLiteral("Tarvik - Automatic Login Error"));
}

} // namespace

qint32 EffectiveFillLevel() {
    return gCurrentServiceRecord.AutoFillFillLevel != 0 ? gCurrentServiceRecord.AutoFillFillLevel
                                                        : gCurrentUser.AUTOLOGIN_DEFAULT_FILL_OPT;
}

LoginPlayback::LoginPlayback(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("LoginPlayback"));
}

// Ends a pending playback so that its values are wiped and the window no longer holds the login.
LoginPlayback::~LoginPlayback() {
    release();
}

// The new playback is a child of the screen, so the next call finds it again and Qt deletes it
// with the screen.
LoginPlayback& LoginPlayback::of(frmISPDetails& screen) {
    if (auto* playback = screen.findChild<LoginPlayback*>(QString(), Qt::FindDirectChildrenOnly))
        return *playback;
    return *new LoginPlayback(&screen);
}

// The pointer turns null by itself when the window is deleted; a window that is closed but not yet
// deleted is checked for separately.
BrowserWindow* LoginPlayback::IEBrowserLoginPlayback() const {
    return m_browser && !m_browser->isClosed() ? m_browser.data() : nullptr;
}

// Checks the switches and the record first, then replaces the pending playback. The checks come
// before release(), so a launch refused by one of them leaves a running playback alone.
void LoginPlayback::cmdAutoFillLogon_Click() {
    ResetInactivityTimer();
    if (gCurrentUser.ALWZRD_CHECKBOXES & AllServicesOffBit) {
        MsgBox(QStringLiteral("The Auto Login Feature has been disabled for all services. You can re-enable them in "
                              "the preferences screen."),
               mb::Information);
        return;
    }
    if (IsServiceTableEmpty()) {
        MsgBox(QStringLiteral("There are no services defined in Tarvik. First use Insert to insert a new record."),
               mb::Exclamation);
        return;
    }
    // Only 0 and 1 have auto login on; 0, not recorded, goes on too.
    if (gCurrentServiceRecord.AutoFillStatus != 0 && gCurrentServiceRecord.AutoFillStatus != 1) {
        MsgBox(QStringLiteral("Auto Login disabled for this service. Select Auto Login Congiguration to re-enable it."),
               mb::Information);
        return;
    }
    // A press while the service's replay still runs starts it again, whole, in the replay's own window.
    BrowserWindow* running = IEBrowserLoginPlayback();
    const QUrl runningLoginPage = m_loginPage;
    // The window was noted above because this clears m_browser; the window itself stays open.
    release();
    const qint32 loaded = LoadAutoLoginFields(gCurrentServiceRecord.isp_name, m_steps);
    // The answer 4 is the one that leads to the wizard instead of a replay.
    if (loaded == 4) {
        OpenSubForm(WizardFormId, 0, 0, true);
        return;
    }
    // The loader has told why the steps could not be read.
    if (loaded != 0)
        return;
    if (!browserCanStart(QStringLiteral("The auto login did not run.")))
        return;
    const clsAutoFillTableType* start = StartStep(m_steps);
    bool alreadyOpen = false;
    // The running window is taken only when the login address is still the same. alreadyOpen stays
    // false for it, so its page is left and the login page is loaded afresh.
    BrowserWindow* ie = running && start && browsableAddress(start->Field_ID) == runningLoginPage
                            ? running
                            : chooseBrowser(start ? start->Field_ID : QString(), alreadyOpen);
    const bool reused = ie != nullptr;
    // On false there is nothing left to do here: the address was missing, or the login is a
    // network login, which is played by the answer to the site's request.
    if (!SetUpLoginBrowser(reused ? ie : new BrowserWindow, alreadyOpen, reused))
        return;
    const qint32 level = EffectiveFillLevel();
    // A page that is open already will not report its completion again, so its pass starts here.
    // It is also the last pass: what it cannot play is not tried on a later page.
    if (alreadyOpen && level != filllevel::OpenOnly)
        PlaybackLogin(level, true);
    // A page only opened ends the replay; one that waits for a reused window's page to go ends with its first page.
    else if (alreadyOpen || (level == filllevel::OpenOnly && !m_leaving))
        release();
}

// The caller sets alreadyOpen to false beforehand; it turns true only when option 4 or 8 finds a
// window at the login address. With option 8 and no such window, the last opened one is taken and
// alreadyOpen stays false, so its page is left first.
BrowserWindow* LoginPlayback::chooseBrowser(const QString& loginAddress, bool& alreadyOpen) const {
    const clsIEURLList windows;
    BrowserWindow* found = nullptr;
    switch (effectiveBrowserOption()) {
    case NewBrowserOption:
        break;
    case LastBrowserOption:
        found = windows.GetLastOpenedBrowser().window();
        break;
    case BrowserAtLoginOption:
        found = windows.FindBrowserAtURL(loginAddress).window();
        alreadyOpen = found != nullptr;
        break;
    case BrowserAtLoginOrLastOption:
        found = windows.FindBrowserAtURL(loginAddress).window();
        alreadyOpen = found != nullptr;
        if (!found)
            found = windows.GetLastOpenedBrowser().window();
        break;
    default:
        MsgBox(QStringLiteral("Error in the browser to open settings. Please try and reset the values in the Auto "
                              "Login Configuration."),
               mb::Critical);
        found = windows.FindBrowserAtURL(loginAddress).window();
        break;
    }
    return found;
}

// Returns whether the caller has a page login to go on with. The steps must be loaded before the
// call, since the address and the login type come from their start step.
bool LoginPlayback::SetUpLoginBrowser(BrowserWindow* ie, bool alreadyOpen, bool reused) {
    const clsAutoFillTableType* start = StartStep(m_steps);
    // The address as the browser opens it: its site is the one the user name and password belong to.
    const QUrl address = start ? browsableAddress(start->Field_ID) : QUrl();
    if (address.isEmpty()) {
        reportNoLoginAddress();
        // A window without a document that is not shown either would stay behind unseen, so it is
        // closed; one in use is left as it is.
        if (!ie->hasDocument() && !ie->isVisible())
            ie->close();
        m_steps.clear();
        return false;
    }
    const bool network = start->Field_Type == NetworkLoginType;
    // The later passes plan their actions and tell another site's page by this address, so it is
    // set before any page can complete.
    m_loginPage = address;
    m_pages = 0;
    m_wrote = false;
    // With the login page open already no navigation is started, so a later load error does not
    // end the playback.
    m_navigating = !alreadyOpen;
    ie->show();
    ie->raise();
    // A network login is played only by answering a navigation, and none is started for a page
    // that is open already.
    if (network && alreadyOpen) {
        release();
        return false;
    }
    // Binding comes before the navigation so that its signals are not missed, and before leavePage
    // below, which must note the run number set here.
    bind(ie);
    armNetworkLogin(ie);
    if (alreadyOpen)
        return !network;
    if (!reused) {
        ie->Navigate(address.toString(QUrl::FullyEncoded));
        return !network;
    }
    // The page a reused window shows goes first, with its boxes, scripts and frames: what it still asks of the
    // site would hold the login page back, and what it left over would stop the replay that follows it.
    m_leaving = true;
    // If the playback was ended or replaced while the old page was going, the number differs and
    // the login page is not opened.
    ie->leavePage([this, run = m_run] {
        if (run == m_run)
            openAfterLeaving();
    });
    // A network login is played by the answer alone and ends with the first page.
    return !network;
}

// The caller has found an address in the start step, so there is one here. When the step names no
// site the window stays unarmed. release() takes the login back from the window.
void LoginPlayback::armNetworkLogin(BrowserWindow* ie) {
    const clsAutoFillTableType* start = StartStep(m_steps);
    const QUrl askingSite = start->Field_Type == NetworkLoginType ? NetworkLoginSite(*start) : QUrl();
    if (askingSite.isEmpty())
        return;
    // The site asks for the user name and password itself: they are answered, never put in the address.
    ie->armNetworkLogin(askingSite, {GetServiceFieldDecrypted(gCurrentServiceRecord, 2, ENC_BLOWFISH),
                                     GetServiceFieldDecrypted(gCurrentServiceRecord, 3, ENC_BLOWFISH)});
}

// The mark is cleared before navigating; otherwise the login page's own completion or failure
// would be ignored as the old page's.
void LoginPlayback::openAfterLeaving() {
    m_leaving = false;
    if (BrowserWindow* ie = IEBrowserLoginPlayback())
        ie->Navigate(m_loginPage.toString(QUrl::FullyEncoded));
}

// Expects release() to have run, so that no connection to an earlier window remains. The new run
// number makes the answers still due to an earlier playback stale.
void LoginPlayback::bind(BrowserWindow* ie) {
    m_browser = ie;
    ++m_run;
    connect(ie, &BrowserWindow::DocumentComplete, this, [this](const QString&, int frame) { DocumentComplete(frame); });
    connect(ie, &BrowserWindow::NavigateError, this, &LoginPlayback::NavigateError);
    connect(ie, &BrowserWindow::OnQuit, this, &LoginPlayback::release);
}

// Counts only until the first top document has loaded, and not while the old page is being left,
// whose errors are not the login's.
void LoginPlayback::NavigateError() {
    if (!m_navigating || m_leaving || !IEBrowserLoginPlayback())
        return;
    reportNothingPlayed();
    release();
}

// Can be called at any time, also with nothing pending. The window is disarmed and disconnected
// while m_browser still points to it. The login page, the page count and the written mark stay;
// SetUpLoginBrowser sets them anew.
void LoginPlayback::release() {
    if (m_browser) {
        m_browser->disarmNetworkLogin();
        disconnect(m_browser, nullptr, this, nullptr);
    }
    m_browser = nullptr;
    ++m_run;
    m_busy = false;
    m_pageWaiting = false;
    m_leaving = false;
    // The values are overwritten before the list lets go of them.
    for (clsAutoFillTableType& step : m_steps)
        WipeText(step.Value_To_Set);
    m_steps.clear();
}

// Only frame 0, the top document, counts as a page. A page that completes during a pass is just
// noted, and passEnded calls this again for it; several such pages count as one.
void LoginPlayback::DocumentComplete(int frame) {
    if (frame != 0 || m_leaving || !IEBrowserLoginPlayback())
        return;
    m_navigating = false;
    if (m_busy) {
        // The page being played is answered first; this one follows.
        m_pageWaiting = true;
        return;
    }
    ++m_pages;
    const qint32 level = EffectiveFillLevel();
    if (level == filllevel::OpenOnly || !StepsRemain(m_steps)) {
        release();
        return;
    }
    // With MaxPages at 3, the first and second page may be followed by another pass, and the third
    // is the last.
    PlaybackLogin(level, m_pages >= MaxPages);
}

// One pass in two waits: first for the page's content, then for the results of the actions. m_busy
// stays set over both, until passEnded or release() clears it.
void LoginPlayback::PlaybackLogin(qint32 fillLevel, bool lastPass) {
    BrowserWindow* ie = IEBrowserLoginPlayback();
    if (!ie)
        return;
    m_busy = true;
    const quint64 run = m_run;
    ie->readPage([this, run, fillLevel, lastPass](PageReadStatus status, const PageSnapshot& page) {
        // The playback this page was read for has ended, and m_steps may belong to another one by
        // now.
        if (run != m_run)
            return;
        // Only a failed read and an open box are told to the user; other answers end the playback
        // silently.
        if (status != PageReadStatus::Ok || page.documents.isEmpty()) {
            if (status == PageReadStatus::Failed)
                reportNothingPlayed();
            else if (status == PageReadStatus::BoxOpen && IEBrowserLoginPlayback())
                reportBoxOpen(IEBrowserLoginPlayback());
            release();
            return;
        }
        const PlaybackPlan plan = PlaybackActions(page, m_steps, fillLevel, m_loginPage);
        BrowserWindow* shown = IEBrowserLoginPlayback();
        // No action for this page is not an error: an in-between page may have none of the fields,
        // and the playback waits for the next one unless this pass was the last.
        if (plan.actions.isEmpty() || !shown) {
            passEnded(lastPass, !sameOrigin(QUrl(page.documents[0].address), m_loginPage));
            return;
        }
        // The login page goes along with the actions, and any refused ones come back among the
        // results for applied() to see.
        shown->applyActions(plan.actions, m_loginPage,
                            [this, run, lastPass, plan](PageReadStatus status, const QList<PageActionResult>& results) {
                                if (run != m_run)
                                    return;
                                if (status == PageReadStatus::BoxOpen && IEBrowserLoginPlayback()) {
                                    reportBoxOpen(IEBrowserLoginPlayback());
                                    release();
                                    return;
                                }
                                applied(plan, results, lastPass);
                            });
    });
}

// Steps are marked played before the window is looked at. Refusals are checked before the count,
// because a pass in which every action was refused also made none and would get the wrong message.
void LoginPlayback::applied(const PlaybackPlan& plan, const QList<PageActionResult>& results, bool lastPass) {
    const qsizetype made = MarkPlayed(plan, results, m_steps);
    m_wrote = m_wrote || made > 0;
    if (!IEBrowserLoginPlayback())
        return;
    if (anyRefused(results)) {
        reportOtherSite();
        release();
        return;
    }
    if (made == 0) {
        reportNothingPlayed();
        release();
        return;
    }
    passEnded(lastPass);
}

// m_busy is cleared first; otherwise the waiting page handed on at the end would only be put back
// to wait.
void LoginPlayback::passEnded(bool lastPass, bool otherSite) {
    m_busy = false;
    // Nothing of the login goes to another site's page, and the window is not brought back to the login page.
    if (otherSite && StepsRemain(m_steps)) {
        reportOtherSite();
        release();
        return;
    }
    if (lastPass || !StepsRemain(m_steps)) {
        // The message comes only if no pass of this playback wrote anything; when an earlier page
        // was filled, the playback ends quietly.
        if (!m_wrote && StepsRemain(m_steps))
            reportNothingPlayed();
        release();
        return;
    }
    // The mark is taken down before the call, so the waiting page is played once. With no page
    // waiting, the playback stays bound until the next one completes.
    if (std::exchange(m_pageWaiting, false))
        DocumentComplete(0);
}

// release() comes first because it wipes and empties m_steps. The shown values go into the
// playback's own copy, not into the caller's list. A new window is used whatever the browser
// option says.
void LoginPlayback::TestLoginPlayback(const QList<clsAutoFillTableType>& steps) {
    release();
    m_steps = steps;
    TakeShownFieldValues(m_steps);
    SetUpLoginBrowser(new BrowserWindow, false, false);
}
