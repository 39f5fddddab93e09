/*
 * Runs the form filler window: it browses, edits, removes and displays the identity and the credit
 * card held in the global gFormFillerRecord. User actions move or change that record through the
 * userdb routines, and ShowCurrentFormFillerRecord then copies it back into the controls, so the
 * controls hold no data of their own. The selected tab decides whether an action concerns the card
 * or the identity. The constructor builds the controls, connects them and then loads; Form_Unload
 * saves the positions for the next load. The load must open the recordsets before it reads or
 * moves a record.
 */
#include "formfill/frmAutoFiller.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "shell/MainWindowRules.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/FormFillerIdentifierLists.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/FormFillerRecord.h"
#include "userdb/ListControl.h"
#include "userdb/UserDatabaseSession.h"
#include "userdb/UserPreferences.h"
#include "widgets/AutoFillComboBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr qint32 FormFillerHelpTopic = 4000;
constexpr qint32 InsertFormId = 8;
constexpr qint32 EditFormId = 9;
// This number is both the id given to OpenSubForm and CloseSubForm and the index into gSubForms,
// so the two uses have to stay in step.
constexpr qint32 FillDialogFormId = 16;
constexpr qint32 PreferencesFormId = 2;
// No is the second button and so the default: pressing Enter without reading the question in
// cmdRemove_Click keeps the record.
constexpr int YesNoQuestionDefaultNo = mb::YesNo + mb::Question + mb::DefaultButton2;
const QString IdentityNotFound = QStringLiteral("FF Error with Database as Service not found! 568684684");
const QString CardNotFound = QStringLiteral("FF Error with Database as Service not found! 45356441");
const QString RebuildList = QStringLiteral("\r\nWill rebuild the Service list!");

// Wraps the combo in a ComboBoxList, the form in which the fill routine takes a list; the wrapper
// lives just for this call.
void fillIdentityList(AutoFillComboBox* combo) {
    ComboBoxList list(*combo);
    FillPersonalRecordIdentifierCombo(list);
}

void fillCardList(AutoFillComboBox* combo) {
    ComboBoxList list(*combo);
    FillCardIdentifierCombo(list);
}

} // namespace

frmAutoFiller::frmAutoFiller() {
    setObjectName(QStringLiteral("frmAutoFiller"));
    setWindowTitle(QStringLiteral("Tarvik - Form Filler"));
    // Moves over the window's background clear a highlight left on a field.
    setMouseTracking(true);
    // The controls have to exist before anything below, because the connections, the event filters
    // and the drag watchers take the pointers set here. Adding the first tab also makes the tab
    // widget emit currentChanged, at a time when the record-number label is not yet created;
    // connecting that signal afterwards keeps SSTab2_MouseUp from running too early.
    createControls();
    watchDrags();
    connect(SSTab2, &QTabWidget::tabBarClicked, this, [this] { SSTab2_Click(); });
    // The numbers follow the tab however it was chosen, so they never show the other kind's.
    connect(SSTab2, &QTabWidget::currentChanged, this, [this] { SSTab2_MouseUp(); });
    // The tab strip and the tab pages receive their own mouse events, so the window's handlers
    // alone would miss them; eventFilter gives them the same menu and highlight behaviour.
    SSTab2->tabBar()->installEventFilter(this);
    for (int tab = 0; tab < SSTab2->count(); ++tab) {
        SSTab2->widget(tab)->setMouseTracking(true);
        SSTab2->widget(tab)->installEventFilter(this);
    }
    SSTab2->tabBar()->setMouseTracking(true);
    // The index is captured by value, since the handlers run long after this loop has ended; it
    // tells them which of the identity lists was used.
    for (int index = 0; index < int(cmbPersonalRecordID.size()); ++index) {
        AutoFillComboBox* combo = cmbPersonalRecordID[index];
        connect(combo, &AutoFillComboBox::Click, this, [this, index] { cmbPersonalRecordID_Click(index); });
        connect(combo, &AutoFillComboBox::KeyPress, this, &frmAutoFiller::cmbPersonalRecordID_KeyPress);
        connect(combo, &AutoFillComboBox::TextRestore, this, [this, index] { cmbPersonalRecordID_TextRestore(index); });
    }
    connect(cmbCCID, &AutoFillComboBox::Click, this, &frmAutoFiller::cmbCCID_Click);
    connect(cmbCCID, &AutoFillComboBox::TextRestore, this, &frmAutoFiller::cmbCCID_TextRestore);
    Form_Load();
}

// The order matters: recordsets are opened, the current identity and card are read, the lists are
// filled, the saved positions are restored, and the result is shown last. Showing earlier would
// display a record that moveToSavedRecords is about to replace.
void frmAutoFiller::Form_Load() {
    gFormFillerLoaded = true;
    // The user's TASKBAR_PANELS choice counts just when the tray icon is enabled. Without the tray
    // icon the window gets its taskbar entry whatever the user chose.
    setVisibleInTaskBar(gGlobalPrefs.Systray_Icon_Enabled ? gCurrentUser.TASKBAR_PANELS : true);
    SetFormFillerImages();
    // The pin shows the choice that outlives the window, e.g. while it was closed to the tray.
    chkKeepFormOnTop->setChecked(gFormFillerOnTop);
    // Setting the pin in code does not emit clicked, so chkKeepFormOnTop_Click does not run and
    // the window state has to be applied here.
    if (gFormFillerOnTop)
        SetWindowTopMost(this, true);
    MoveToStoredPosition(*this, gCurrentUser.FORMFILLER_X, gCurrentUser.FORMFILLER_Y);
    OpenFormFillerRecordsets();
    LoadFFRecord(gFormFillerRecord, FFIdentityPart);
    LoadFFRecord(gFormFillerRecord, FFCardPart);
    txtCurrentUSer->setText(gLoggedInUserName);
    ClearFormFillerFields();
    refillIdentifierLists();
    moveToSavedRecords();
    ShowCurrentFormFillerRecord();
    // The sign that a value can be dragged.
    for (auto& [code, box] : txtInfo)
        box->setCursor(Qt::OpenHandCursor);
    for (auto& [index, label] : lblinfo)
        label->setCursor(Qt::OpenHandCursor);
    // The date labels are separate members and not entries of lblinfo, so the loop above does not
    // reach them.
    for (QLabel* label : {lblDOB, lblCCStartDate, lblCCexpiryDate})
        label->setCursor(Qt::OpenHandCursor);
}

void frmAutoFiller::SetFormFillerImages() {
    const frmImages& images = ImageStore();
    setWindowIcon(images.Picture(frmImages::ProgramIcon));
    for (QLabel* picture : {ImageUserFaces, ImageAddressTab, ImageMiscTab})
        picture->setPixmap(images.Picture(36));
    ImageCreditCard->setPixmap(images.Picture(37));
    ShowButtonPictures(*chkKeepFormOnTop, 46, 47);
}

// Restores the positions Form_Unload saved, each kind on its own. A saved number of 0 or less
// makes no move, and the record read by LoadFFRecord stays current.
void frmAutoFiller::moveToSavedRecords() {
    if (gCurrentUser.LAST_FF_RECORD_NO_ON_EXIT > 0)
        MoveToPersonalRecordNumber(gFormFillerRecord, gCurrentUser.LAST_FF_RECORD_NO_ON_EXIT);
    if (gCurrentUser.LAST_FF_CCARD_RECORD_NO_ON_EXIT > 0)
        MoveToCreditCardRecordNumber(gFormFillerRecord, gCurrentUser.LAST_FF_CCARD_RECORD_NO_ON_EXIT);
}

void frmAutoFiller::ClearFormFillerFields() {
    for (auto& [code, box] : txtInfo)
        box->clear();
}

// The three identity tabs each have their own list of the same identities, so a change has to be
// filled into every one. Callers follow this with ShowCurrentFormFillerRecord, which sets the list
// texts to the current record again.
void frmAutoFiller::refillIdentifierLists() {
    fillCardList(cmbCCID);
    for (AutoFillComboBox* combo : cmbPersonalRecordID)
        fillIdentityList(combo);
}

void frmAutoFiller::ShowCurrentFormFillerRecord() {
    // The map key doubles as the field code, so a box added to txtInfo needs a key that is a valid
    // FormFillerFieldCode. Identity and card boxes are both written whichever tab is shown, which
    // is why a tab change has to refresh nothing but the record numbers.
    for (auto& [code, box] : txtInfo)
        box->setText(GetFFFieldForTextBox(gFormFillerRecord, FormFillerFieldCode(code)).toString());
    cmbCCID->setText(gFormFillerRecord.CreditCardDetails.Card_Identifier);
    for (AutoFillComboBox* combo : cmbPersonalRecordID)
        combo->setText(gFormFillerRecord.PersonalDetails.Personal_Record_Identifier);
    ShowRecordNumbers();
}

// Relies on the order in which createControls adds the tabs: the card page must stay at index 3.
bool frmAutoFiller::cardTabShown() const {
    return SSTab2->currentIndex() == CardTab;
}

void frmAutoFiller::ShowRecordNumbers() {
    const bool card = cardTabShown();
    txtRecordnumber->setText(QString::number(card ? CurrentCreditCardRecordNumber(gFormFillerRecord)
                                                  : CurrentPersonalRecordNumber(gFormFillerRecord)));
    txtNoofRecords->setText(
        QString::number(card ? gFormFillerRecord.NumberOfCCRecords : gFormFillerRecord.NumberOfRecords));
}

// Works out a target number for the kind of record on the shown tab, moves there and redraws.
// Steps past either end return early without touching the record. With 5 records and number 4,
// Next gives 5; pressed again, 5 + 1 exceeds 5 and nothing happens. A number and count of 0 return
// from all four directions.
void frmAutoFiller::MoveFormFillerRecord(qint32 direction) {
    const bool card = cardTabShown();
    const qint16 n =
        card ? CurrentCreditCardRecordNumber(gFormFillerRecord) : CurrentPersonalRecordNumber(gFormFillerRecord);
    const qint16 count = card ? gFormFillerRecord.NumberOfCCRecords : gFormFillerRecord.NumberOfRecords;
    qint16 target = 0;
    switch (direction) {
    case NextRecord:
        // The sum is computed as int, so the test also holds at the top of the qint16 range; the
        // cast below is reached just for values within count.
        if (n + 1 > count)
            return;
        target = qint16(n + 1);
        break;
    case PreviousRecord:
        if (n - 1 < 1)
            return;
        target = qint16(n - 1);
        break;
    case FirstRecord:
        // Covers number 1, which is already first, and number 0, where there is no record to go
        // to.
        if (n < 2)
            return;
        target = 1;
        break;
    case LastRecord:
        if (n == count)
            return;
        target = count;
        break;
    // An unknown direction moves nothing and merely redraws the current record.
    default:
        ShowCurrentFormFillerRecord();
        return;
    }
    if (card)
        MoveToCreditCardRecordNumber(gFormFillerRecord, target);
    else
        MoveToPersonalRecordNumber(gFormFillerRecord, target);
    ShowCurrentFormFillerRecord();
}

// The four navigation handlers differ just in the direction they pass; each restarts the
// inactivity timer first, so browsing counts as activity even when the move stops at an end.
void frmAutoFiller::cmdFirst_Click() {
    ResetInactivityTimer();
    MoveFormFillerRecord(FirstRecord);
}

void frmAutoFiller::cmdPervious_Click() {
    ResetInactivityTimer();
    MoveFormFillerRecord(PreviousRecord);
}

void frmAutoFiller::cmdNext_Click() {
    ResetInactivityTimer();
    MoveFormFillerRecord(NextRecord);
}

void frmAutoFiller::cmdLast_Click() {
    ResetInactivityTimer();
    MoveFormFillerRecord(LastRecord);
}

void frmAutoFiller::cmdInsert_Click() {
    ResetInactivityTimer();
    // The mode is set before the sub-form opens: 1 for an insert, 0 in cmdEdit_Click.
    gInsertEditMode = 1;
    OpenSubForm(InsertFormId, 1, 0, true);
    // Lists and boxes are refreshed without asking whether a record was added.
    refillIdentifierLists();
    ShowCurrentFormFillerRecord();
}

// Checks the count of the kind on the shown tab, so an empty card list does not block editing an
// identity, or the other way round.
void frmAutoFiller::cmdEdit_Click() {
    ResetInactivityTimer();
    if (cardTabShown() && gFormFillerRecord.NumberOfCCRecords == 0) {
        MsgBox(QStringLiteral("There are no Credit Card records to edit!"), mb::Exclamation);
        return;
    }
    if (!cardTabShown() && gFormFillerRecord.NumberOfRecords == 0) {
        MsgBox(QStringLiteral("There are no Personal Identity records to edit!"), mb::Exclamation);
        return;
    }
    gInsertEditMode = 0;
    OpenSubForm(EditFormId, 1, 0, true);
    refillIdentifierLists();
    ShowCurrentFormFillerRecord();
}

void frmAutoFiller::cmdRemove_Click() {
    ResetInactivityTimer();
    // The kind is read once, before the message boxes, so the check, the question and the deletion
    // all concern the same kind.
    const bool card = cardTabShown();
    if (card && gFormFillerRecord.NumberOfCCRecords == 0) {
        MsgBox(QStringLiteral("There are no records Credit Card Records to remove!"), mb::Exclamation);
        return;
    }
    if (!card && gFormFillerRecord.NumberOfRecords == 0) {
        MsgBox(QStringLiteral("There are no Personal Records to remove!"), mb::Exclamation);
        return;
    }
    const QString question = card ? QStringLiteral("Are you sure you want to remove this Credit Card Record?")
                                  : QStringLiteral("Are you sure you want to remove this Personal Record?");
    // An answer other than Yes leaves before anything is deleted.
    if (MsgBox(question, YesNoQuestionDefaultNo) != mb::Yes)
        return;
    // The deletion is keyed by the number held in the loaded record, not by the position that
    // ShowRecordNumbers displays. The success message depends on the routine's result, while the
    // refresh below runs either way.
    if (card) {
        if (DeleteCreditCardRecord(gFormFillerRecord, gFormFillerRecord.CreditCardDetails.Record_number))
            MsgBox(QStringLiteral("Credit Card Record Deleted!"), mb::Information);
    } else if (DeletePersonalRecord(gFormFillerRecord, gFormFillerRecord.RecordNumber)) {
        MsgBox(QStringLiteral("Personal Details Record Deleted!"), mb::Information);
    }
    refillIdentifierLists();
    ShowCurrentFormFillerRecord();
}

void frmAutoFiller::cmdOpenAutoFillForm_Click() {
    ResetInactivityTimer();
    // Only identities count here: a user who has cards but no identity gets the message instead of
    // the dialog.
    if (gFormFillerRecord.NumberOfRecords > 0) {
        // A fill dialog closed by its close box, or hidden by a lock, is let go: the user asks for a new one.
        if (const QWidget* earlier = gSubForms[FillDialogFormId]; earlier && !earlier->isVisible())
            CloseSubForm(FillDialogFormId, true);
        OpenSubForm(FillDialogFormId, 0, 0, false);
        return;
    }
    MsgBox(QStringLiteral("There are no Personal Identity records to Auto Fill with. Use \"Insert\" to add Personal "
                          "Identity records before using Auto Fill!"),
           mb::Exclamation);
}

void frmAutoFiller::cmdOptions_Click() {
    ResetInactivityTimer();
    OpenPreferencesSubForm();
}

void frmAutoFiller::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HH_HELP_CONTEXT, FormFillerHelpTopic, 0);
}

void frmAutoFiller::OpenTVKMainScreen_Click() {
    ResetInactivityTimer();
    ShowMainWindow(MainWindowId::PasswordScreen);
}

void frmAutoFiller::chkKeepFormOnTop_Click() {
    ResetInactivityTimer();
    // The choice is kept in a global so that the next Form_Load can restore it after this window
    // is gone.
    gFormFillerOnTop = chkKeepFormOnTop->isChecked();
    SetWindowTopMost(this, gFormFillerOnTop);
}

// Index is the position in submnuFFMainMenu. Positions 2 and 6 have no action and fall to the
// default. Most entries reuse the button handlers and so their checks and messages.
void frmAutoFiller::submnuFFMainMenu_Click(int Index) {
    switch (Index) {
    case 0:
        cmdHelp_Click();
        break;
    case 1:
        cmdOptions_Click();
        break;
    case 3:
        cmdInsert_Click();
        break;
    case 4:
        cmdEdit_Click();
        break;
    case 5:
        cmdRemove_Click();
        break;
    case 7:
        LoginWindow().ActivateUserLockOut();
        break;
    case 8:
        ConfirmLogOut();
        break;
    default:
        break;
    }
}

void frmAutoFiller::SSTab2_Click() {
    ResetInactivityTimer();
}

// Runs on each tab change, by mouse or keyboard, and again on a left-button release over the tab
// strip, so it must stay harmless when repeated.
void frmAutoFiller::SSTab2_MouseUp() {
    lblRecordNoLabel->setText(cardTabShown() ? QStringLiteral("CC Record No.:") : QStringLiteral("Name Record No.:"));
    ShowRecordNumbers();
}

void frmAutoFiller::cmbPersonalRecordID_Click(int Index) {
    ResetInactivityTimer();
    AutoFillComboBox* combo = cmbPersonalRecordID[Index];
    // The search comes first in the condition, so it runs for an empty text too; an empty text
    // that finds nothing just skips the message. After a failed search the list that was used is
    // rebuilt, and the call below puts the current record's identifier back.
    if (!GoToPersonalRecordByIdentifier(gFormFillerRecord, combo->text()) && !combo->text().isEmpty()) {
        MsgBox(IdentityNotFound + RebuildList, mb::Critical);
        fillIdentityList(combo);
    }
    ShowCurrentFormFillerRecord();
}

void frmAutoFiller::cmbCCID_Click() {
    ResetInactivityTimer();
    if (!GoToCreditCardRecordByIdentifier(gFormFillerRecord, cmbCCID->text()) && !cmbCCID->text().isEmpty()) {
        MsgBox(CardNotFound + RebuildList, mb::Critical);
        fillCardList(cmbCCID);
    }
    ShowCurrentFormFillerRecord();
}

// Answers through the reference: a character that IsInvalidNameChar rejects becomes 0, others pass
// unchanged. The card list has no such filter connected.
void frmAutoFiller::cmbPersonalRecordID_KeyPress(qint16& KeyAscii) {
    if (IsInvalidNameChar(QString(QChar(KeyAscii))))
        KeyAscii = 0;
}

// Puts back the identifier of the record that is really loaded, replacing whatever text the list
// held.
void frmAutoFiller::cmbPersonalRecordID_TextRestore(int Index) {
    cmbPersonalRecordID[Index]->setText(gFormFillerRecord.PersonalDetails.Personal_Record_Identifier);
}

void frmAutoFiller::cmbCCID_TextRestore() {
    cmbCCID->setText(gFormFillerRecord.CreditCardDetails.Card_Identifier);
}

bool frmAutoFiller::Form_QueryUnload(bool sessionEnding) {
    return CloseMainWindow(MainWindowId::FormFiller, sessionEnding);
}

void frmAutoFiller::Form_Unload() {
    // Copied once so that both tests below agree, even if closing the recordsets changes the
    // global in between.
    const bool keepRecordsets = gSkipRecordsetClose;
    if (!keepRecordsets) {
        // The positions have to be read and saved before the recordsets are closed below. The
        // first argument of SaveLastRecordNumbers tells the kinds apart: 2 with the identity, 3
        // with the card.
        gCurrentUser.LAST_FF_RECORD_NO_ON_EXIT = CurrentPersonalRecordNumber(gFormFillerRecord);
        SaveLastRecordNumbers(2, gCurrentUser.LAST_FF_RECORD_NO_ON_EXIT);
        gCurrentUser.LAST_FF_CCARD_RECORD_NO_ON_EXIT = CurrentCreditCardRecordNumber(gFormFillerRecord);
        SaveLastRecordNumbers(3, gCurrentUser.LAST_FF_CCARD_RECORD_NO_ON_EXIT);
    }
    // Called in both cases; in this method the flag decides just whether the record numbers and
    // the window position are stored.
    CloseFormFillerRecordsets();
    gFormFillerLoaded = false;
    if (!keepRecordsets)
        StoreWindowPosition(*this, MainWindowId::FormFiller, gCurrentUser.FORMFILLER_X, gCurrentUser.FORMFILLER_Y, 0);
}

void frmAutoFiller::showPopUpMenu() {
    desktop().popUpMenu(*mnuFFMainMenu);
}

void frmAutoFiller::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        showPopUpMenu();
    QWidget::mousePressEvent(event);
}

void frmAutoFiller::mouseMoveEvent(QMouseEvent* event) {
    ClearFieldHighlight();
    QWidget::mouseMoveEvent(event);
}

bool frmAutoFiller::eventFilter(QObject* watched, QEvent* event) {
    // The tab strip and the tab pages' background: the menu, the highlight and the record numbers.
    const bool tabBar = watched == SSTab2->tabBar();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Returning true ends the press here. Passed on, it could travel from a tab page up to
        // mousePressEvent and open the menu a second time.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            if (tabBar)
                ResetInactivityTimer();
            showPopUpMenu();
            return true;
        }
        break;
    case QEvent::MouseMove:
        // The move is not consumed; the tab strip and the pages still get it for their own use.
        ClearFieldHighlight();
        break;
    case QEvent::MouseButtonRelease:
        if (tabBar && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            SSTab2_MouseUp();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
