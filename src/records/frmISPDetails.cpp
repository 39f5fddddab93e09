/*
 * Loads and unloads the password screen, switches its layouts and carries out its buttons and
 * menu. The constructor builds and registers the controls, then Form_Load places them, opens the
 * service recordsets and shows the saved record; Form_Unload stores the position and closes the
 * recordsets again. The handlers share gCurrentServiceRecord, which they redraw after a sub-form
 * or a removal may have changed it, and gRecordingStatus, which blocks several of them while it is
 * not 0. After the first paint a timer reads the services ahead in small steps.
 */
#include "records/frmISPDetails.h"

#include "base/RuntimeError.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "records/ClampedNumbers.h"
#include "records/TabOrders.h"
#include "shell/MainWindowRules.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "shell/basBrowserHandling.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/FormFillerRecord.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserPreferences.h"
#include "widgets/AutoFillComboBox.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

bool gRecordPasswordShown = false;

namespace {

constexpr int SiteNumber = 9997;
constexpr int LayoutCount = 5;
constexpr qint32 HelpCommandTopic = 15;
constexpr qint32 PasswordScreenHelpTopic = 3000;
constexpr qint32 EmptyAccountHelpTopic = 1020;
constexpr qint32 ShowPasswordReason = 2;
// gRecordingStatus while a recording waits for a network password, and once the user copied a value for it.
constexpr qint32 WaitingForNetworkLogin = 15;
constexpr qint32 CopiedForNetworkLogin = 16;

// A static inside the function is created at its first use, so a launcher can be registered during
// program start-up whatever the order in which other statics are set up.
std::function<void(frmISPDetails&)>& autoLoginLauncher() {
    static std::function<void(frmISPDetails&)> launcher;
    return launcher;
}

} // namespace

void RegisterAutoLoginLauncher(std::function<void(frmISPDetails&)> launcher) {
    autoLoginLauncher() = std::move(launcher);
}

frmISPDetails::frmISPDetails() : m_controls(*this), m_serviceCheck(new QTimer(this)) {
    setObjectName(QStringLiteral("frmISPDetails"));
    // The timer gets no interval here, and QTimer's default of 0 makes it fire whenever the
    // pending events have been handled. User input therefore gets its turn between two reading
    // steps.
    connect(m_serviceCheck, &QTimer::timeout, this, &frmISPDetails::readServicesAhead);
    setWindowTitle(QStringLiteral("Tarvik"));
    // Moves over the window's background clear a selection left in a field.
    setMouseTracking(true);
    // The order matters: the controls must exist before they are registered, and Form_Load hands
    // the registry to the layout, which finds the controls there by name and index.
    createControls();
    registerControls();
    watchDrags();
    Form_Load();
}

void frmISPDetails::Form_Load() {
    gPasswordScreenLoaded = true;
    gRecordPasswordShown = false;
    // The taskbar preference counts only while the tray icon is enabled. Without the icon the
    // window is always shown in the taskbar, so that one way back to it remains.
    setVisibleInTaskBar(gGlobalPrefs.Systray_Icon_Enabled ? gCurrentUser.TASKBAR_PANELS : true);
    cmbService->setPredictiveText(gCurrentUser.PREDICTIVETEXT);
    // The pin shows the choice that outlives the window, e.g. while it was closed to the tray.
    chkKeepFormOnTop->setChecked(gPasswordScreenOnTop);
    if (gPasswordScreenOnTop)
        SetWindowTopMost(this, true);
    MoveToStoredPosition(*this, gCurrentUser.MAIN_SCREEN_X, gCurrentUser.MAIN_SCREEN_Y);
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    setButtonPictures();
    applyLayout();
    // An error while opening or reading the services is reported here and goes no further, so the
    // constructor still completes and the window exists, if without a record.
    try {
        OpenServiceRecordsets();
        RefreshServiceNameList();
        moveToSavedRecord();
        // All three counts must be 0: an account that holds only form filler records does not get
        // the help topic for empty accounts.
        if (gGlobalPrefs.HelpScreenOnEmptyAccount && GetServiceRecordCount() == 0 &&
            gFormFillerRecord.NumberOfRecords == 0 && gFormFillerRecord.NumberOfCCRecords == 0)
            ShowHelpTopic(&LoginWindow(), HelpCommandTopic, EmptyAccountHelpTopic, 0);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error loading the Password Screen!"), SiteNumber, e, mb::Critical);
    }
    // The sign that a field's text can be dragged.
    for (QLineEdit* box : txtfields)
        box->setCursor(Qt::OpenHandCursor);
    for (const auto& [index, label] : lbllabels)
        label->setCursor(Qt::OpenHandCursor);
}

void frmISPDetails::applyLayout() {
    // A layout error is reported and then passed over, so the two steps below still run on
    // whatever the layout managed to place.
    try {
        ApplyScreenLayout(gPasswordWindowLayout, m_controls, false);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error defining screen layout!"), SiteNumber, e, mb::Critical);
    }
    // The list box lies over the service-name box it stands for.
    cmbService->raise();
    // The copy preference decides over the layout whether the password's copy button shows.
    cmdPasswordtoBuffer->setVisible(gCurrentUser.BUFFER_KEYS_DIS);
}

void frmISPDetails::moveToSavedRecord() {
    // Positions count from 1, so a smaller number means that no position was saved.
    if (gCurrentUser.LAST_PWD_RECORD_NO_ON_EXIT < 1) {
        MoveToRecord(FirstRecord, gCurrentServiceRecord);
        return;
    }
    // A result of 0 means the position was found. This way round, the display and the position
    // labels have to be refreshed here.
    if (MoveToServiceRecordPosition(gCurrentServiceRecord, gCurrentUser.LAST_PWD_RECORD_NO_ON_EXIT) == 0) {
        RefreshServiceDisplay(ENC_BLOWFISH);
        UpdateRecordPositionLabels();
        return;
    }
    // A position the table no longer has: the first record, so the screen never stands on nothing.
    MoveToRecord(FirstRecord, gCurrentServiceRecord);
}

bool frmISPDetails::event(QEvent* event) {
    const bool handled = MainWindowWidget::event(event);
    // The base class has handled the event by now, so the first paint is done before any reading
    // starts. The flag keeps later paints from starting the timer again once readServicesAhead has
    // stopped it.
    if (event->type() == QEvent::Paint && !m_serviceCheckStarted) {
        m_serviceCheckStarted = true;
        m_serviceCheck->start();
    }
    return handled;
}

void frmISPDetails::readServicesAhead() {
    // About a hundredth of a second of reading at a time.
    constexpr int ServicesPerStep = 500;
    // The damage report's box lets the user log out; this window then goes once the reading has returned.
    const SessionWatch session;
    // While the reading is unfinished the timer keeps running and the next tick takes up to 500
    // more services; 1200 services would need at least three ticks. After the session has ended
    // nothing of this window may be touched, so that case returns as well. The watch has to be
    // created before the reading, because the reading itself can lead to the logout.
    if (!ReadServicesAhead(ServicesPerStep) || session.ended())
        return;
    m_serviceCheck->stop();
    // When services were left out, the record on screen may be one of them or have a new position,
    // so the display starts again at the first record.
    if (LeaveOutUnreadableServices())
        MoveToRecord(FirstRecord, gCurrentServiceRecord);
}

void frmISPDetails::Form_Unload() {
    // Despite its name the flag does not keep the recordsets open: they are closed either way.
    // What it skips is storing the record number and the window position. It is read once, so both
    // decisions below agree even if the global changes in between.
    const bool keepRecordsets = gSkipRecordsetClose;
    if (!keepRecordsets) {
        // The index must be read before CloseServiceRecordsets, while there is still a current
        // record. It is limited to the 16-bit range, so a position of 40000 would be stored as
        // 32767.
        gCurrentUser.LAST_PWD_RECORD_NO_ON_EXIT = ClampToInt16(GetCurrentServiceRecordIndex());
        SaveLastRecordNumbers(1, gCurrentUser.LAST_PWD_RECORD_NO_ON_EXIT);
    }
    CloseServiceRecordsets();
    gPasswordScreenLoaded = false;
    if (!keepRecordsets)
        StoreWindowPosition(*this, MainWindowId::PasswordScreen, gCurrentUser.MAIN_SCREEN_X, gCurrentUser.MAIN_SCREEN_Y,
                            gPasswordWindowLayout);
}

void frmISPDetails::setServicePredictiveText(bool on) {
    cmbService->setPredictiveText(on);
}

// Lasts until the next applyLayout, which sets the button from BUFFER_KEYS_DIS again; a lasting
// change must be in that preference too. Going by its use there, true shows the button.
void frmISPDetails::setPasswordCopyShown(bool shown) {
    cmdPasswordtoBuffer->setVisible(shown);
}

bool frmISPDetails::Form_QueryUnload(bool sessionEnding) {
    // Tested before CloseMainWindow is asked, and without regard to sessionEnding: a recording
    // refuses the close in both cases.
    if (gRecordingStatus != 0) {
        MsgBox(QStringLiteral("You cannot close the TVK Password Screen whilst you are recording Auto login data."),
               mb::Information);
        return false;
    }
    return CloseMainWindow(MainWindowId::PasswordScreen, sessionEnding);
}

void frmISPDetails::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        desktop().popUpMenu(*mnuTVKMainMenu);
    QWidget::mousePressEvent(event);
}

void frmISPDetails::mouseMoveEvent(QMouseEvent* event) {
    // Off the fields no text stays selected.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()))
        box->deselect();
    QWidget::mouseMoveEvent(event);
}

// True means the user has been told and the caller must return without acting. Any status other
// than 0 counts as recording, including the two network login states.
bool frmISPDetails::refusedWhileRecording(const QString& message) {
    if (gRecordingStatus == 0)
        return false;
    MsgBox(message, mb::Information);
    return true;
}

// The numbers are the places in submnuTVKMainMenu; 2 and 6 have no action and fall through to the
// default.
void frmISPDetails::submnuTVKMainMenu_Click(int Index) {
    switch (Index) {
    case 0:
        cmdUpgrade_Click();
        break;
    case 1:
        cmdPref_Click();
        break;
    case 3:
        cmdInsert_Click();
        break;
    case 4:
        cmdUpdate_Click();
        break;
    case 5:
        cmdRemove_Click();
        break;
    case 7:
        LoginWindow().ActivateUserLockOut();
        break;
    case 8:
        mnuLogOut_Click();
        break;
    default:
        break;
    }
}

void frmISPDetails::mnuLogOut_Click() {
    ConfirmLogOut();
}

void frmISPDetails::chkKeepFormOnTop_Click() {
    ResetInactivityTimer();
    gPasswordScreenOnTop = chkKeepFormOnTop->isChecked();
    SetWindowTopMost(this, gPasswordScreenOnTop);
}

void frmISPDetails::cmdUsernametoBuffer_Click() {
    ResetInactivityTimer();
    // Only the waiting state moves on, from 15 to 16. Other recording states and the idle 0 stay
    // as they are, so copying a value never starts or ends a recording.
    if (gRecordingStatus == WaitingForNetworkLogin)
        gRecordingStatus = CopiedForNetworkLogin;
    desktop().setClipboardText(txtfields[2]->text());
}

void frmISPDetails::cmdPasswordtoBuffer_Click() {
    ResetInactivityTimer();
    if (gRecordingStatus == WaitingForNetworkLogin)
        gRecordingStatus = CopiedForNetworkLogin;
    desktop().setClipboardText(txtfields[PasswordField]->text());
}

void frmISPDetails::cmdURLtoBuffer_Click() {
    ResetInactivityTimer();
    if (refusedWhileRecording(QStringLiteral("Cannot navigate to web page whilst Auto Login Configuration in "
                                             "progress. Please complete this before attempting to Navigate to a URL.")))
        return;
    const QString text = txtfields[1]->text();
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("The Web URL field is empty. This button opens the default browser at the VALID "
                              "address in the 'Web URL' field."),
               mb::Information);
        return;
    }
    const QString scheme = text.trimmed().left(5).toLower();
    const bool hasScheme = scheme == QLatin1String("http:") || scheme == QLatin1String("https");
    OpenURLInBrowser(this, hasScheme ? text : QStringLiteral("http://") + text);
}

void frmISPDetails::cmdInsert_Click() {
    ResetInactivityTimer();
    if (refusedWhileRecording(QStringLiteral("Auto Login Configuration is currently in progress. Please complete "
                                             "this before attempting to insert a new record.")))
        return;
    // The mode tells the editor what it is opened for, 1 to insert and 0 to edit, so it must be
    // set before OpenSubForm.
    gInsertEditMode = 1;
    OpenSubForm(0, 1, 0, true);
    RefreshServiceNameList();
    RefreshServiceDisplay(ENC_BLOWFISH);
    UpdateRecordPositionLabels();
}

// Unlike inserting and removing, editing is not refused during a recording; only an empty table
// stops it.
void frmISPDetails::cmdUpdate_Click() {
    ResetInactivityTimer();
    if (IsServiceTableEmpty()) {
        MsgBox(QStringLiteral("There are no records in this account. Please use insert!"), mb::Exclamation);
        return;
    }
    gInsertEditMode = 0;
    OpenSubForm(1, 1, 0, true);
    RefreshServiceNameList();
    RefreshServiceDisplay(ENC_BLOWFISH);
}

void frmISPDetails::cmdRemove_Click() {
    ResetInactivityTimer();
    if (IsServiceTableEmpty()) {
        MsgBox(QStringLiteral("There are no records to remove"), mb::Exclamation);
        return;
    }
    if (refusedWhileRecording(QStringLiteral("Auto Login Configuration is currently in progress. Please complete "
                                             "this before attempting to remove records.")))
        return;
    // The order of the conditions matters: nothing is deleted before the user has answered OK, and
    // the name list is rebuilt only when the deletion reports success.
    if (MsgBox(QStringLiteral("Are you sure you wish to remove the current record?\r\nService Name:") +
                   gCurrentServiceRecord.isp_name,
               mb::OKCancel + mb::Exclamation) == mb::OK &&
        DeleteCurrentServiceRecord(gCurrentServiceRecord))
        RefreshServiceNameList();
    // Runs after a cancelled or failed removal too, so the screen is brought back in line with the
    // current record in each case.
    RefreshServiceDisplay(ENC_BLOWFISH);
    UpdateRecordPositionLabels();
}

void frmISPDetails::cmdPref_Click() {
    ResetInactivityTimer();
    if (refusedWhileRecording(
            QStringLiteral("Cannot change Preference settings whilst Auto Login Recording in process.")))
        return;
    OpenSubForm(2, 1, 0, true);
}

void frmISPDetails::cmdFormFiller_Click() {
    ResetInactivityTimer();
    if (refusedWhileRecording(QStringLiteral("Form Filler remains hidden whilst configuring the Auto Login. Please "
                                             "complete this before displaying the Form Filler.")))
        return;
    ShowMainWindow(MainWindowId::FormFiller);
}

void frmISPDetails::cmdUpgrade_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HelpCommandTopic, PasswordScreenHelpTopic, 0);
}

void frmISPDetails::cmdConfigureAutoFill_Click() {
    ResetInactivityTimer();
    if (refusedWhileRecording(
            QStringLiteral("Cannot configure Auto Login Data whilst Auto Login Recording is in progress.")))
        return;
    if (IsServiceTableEmpty()) {
        MsgBox(QStringLiteral("There are no services defined in Tarvik. First use Insert to insert a new record."),
               mb::Exclamation);
        return;
    }
    OpenSubForm(14, 1, 0, true);
    RefreshServiceDisplay(ENC_BLOWFISH);
    UpdateRecordPositionLabels();
}

void frmISPDetails::cmdAutoFillLogon_Click() {
    ResetInactivityTimer();
    // An std::function that was never assigned tests as false, which leads to the sub-form below.
    if (const auto& launcher = autoLoginLauncher()) {
        launcher(*this);
        return;
    }
    OpenSubForm(13, 0, 0, true);
}

void frmISPDetails::cmdMinimise_Click() {
    ResetInactivityTimer();
    const QString allowed = gCurrentUser.AVAIL_SCREENS_ON_RESIZE;
    constexpr int MostRefusals = 11;
    for (int refused = 0;;) {
        // Steps through the ids in a circle, 0 to 4 and back to 0, and moves at least one step on
        // each click. If only the current layout is allowed, the loop comes round to it again
        // after five steps.
        gPasswordWindowLayout = gPasswordWindowLayout + 1 >= LayoutCount ? 0 : gPasswordWindowLayout + 1;
        // The preference holds the allowed ids in single quotes, and an empty one allows every
        // layout. With '0' and '3' listed, a click at layout 0 passes over 1 and 2 and stops at 3.
        if (allowed.isEmpty() || allowed.contains(QStringLiteral("'%1'").arg(gPasswordWindowLayout)))
            break;
        // Five steps visit every layout, so eleven refusals mean that no valid id is listed.
        // Without this limit the loop would never end. The layout reached by then is applied all
        // the same: from 0, eleven steps end at 1.
        if (++refused == MostRefusals) {
            MsgBox(QStringLiteral("No Screen sizes selected in preferences."), mb::Exclamation);
            break;
        }
    }
    // The layout keeps the window on the screen.
    applyLayout();
    SetScreenTabOrder(gPasswordWindowLayout);
    if (gCurrentUser.MOVE_MOUSE_ON_RESIZE) {
        // The pointer stays on the size button for the next click.
        const QRect screen = PrimaryScreenGeometry();
        // Measured after applyLayout, because the button may have moved. The pointer is left alone
        // when the button's centre is off the primary screen: at 1920 by 1080, x must lie from 1
        // to 1919 and y from 1 to 1079.
        const QPoint centre = cmdMinimise->mapToGlobal(cmdMinimise->rect().center());
        if (centre.x() >= 1 && centre.x() < screen.width() && centre.y() >= 1 && centre.y() < screen.height())
            QCursor::setPos(centre);
    }
}

void frmISPDetails::SetScreenTabOrder(ScreenLayoutId ChosenScreenLayout) {
    // An id outside 0 to 4 gives an empty order; the user is told and the tab order in force
    // stays.
    const std::span<const TabAssignment> order = ISPDetailsTabOrder(ChosenScreenLayout);
    if (order.empty()) {
        MsgBox(QStringLiteral("Undefined Layout!"), mb::Critical);
        return;
    }
    try {
        ApplyTabOrder(m_controls, order);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error defining screen layout!"), SiteNumber, e, mb::Critical);
    }
}
