/*
 * Runs the dialog that inserts a service record or edits the current one, as gInsertEditMode
 * decides. Loading fills the suggestion lists first, then in edit mode decrypts
 * gCurrentServiceRecord into txtfields and copies fields 0, 1 and 2 to the combo boxes lying over
 * them. Before a save or a discard question takeComboTexts brings the combo texts back, because
 * txtfields is what gets compared, measured and encrypted. A save fills a separate record and
 * replaces gCurrentServiceRecord once the database call has returned 0. Cancelling and closing
 * share discardQuestion, and ConfirmOnClose stops it from being asked twice.
 */
#include "records/frmInsertISP.h"

#include "base/RuntimeError.h"
#include "base/VbText.h"
#include "platform/desktop/MsgBox.h"
#include "records/ServiceFieldCaptions.h"
#include "records/ServiceFieldLimits.h"
#include "records/TabOrders.h"
#include "records/clsIEURLList.h"
#include "records/frmISPDetails.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/PasswordGenerator.h"
#include "storage/StoredTextRoom.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ListControl.h"
#include "userdb/ServiceNameLists.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserPreferences.h"
#include "widgets/TypingLimit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

constexpr qint16 SiteNumber = 9997;
constexpr qint32 HelpCommandTopic = 15;
constexpr qint32 HelpTopic = 3100;
constexpr qint32 EditorPicture = 40;
constexpr qint32 GeneratorOptionsForm = 3;
constexpr qint32 PasswordCheckForm = 10;
constexpr qint32 ShowPasswordReason = 2;
constexpr qint16 DefaultPasswordLength = 8;
constexpr int SetupDateField = 4;
constexpr int LastLoggedOnField = 5;
constexpr ScreenLayoutId SmallLayout = 1;
constexpr ScreenLayoutId FullLayout = 4;

// Insert mode has no stored record to compare with, so any text in a box counts as unsaved data.
bool anyText(const std::array<QLineEdit*, ServiceRecord::FieldCount>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [](const QLineEdit* box) { return !box->text().isEmpty(); });
}

QString today() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace

// The three steps depend on each other: registration needs the controls, and Form_Load ends in a
// layout that finds them through m_controls.
frmInsertISP::frmInsertISP() : m_controls(*this) {
    setObjectName(QStringLiteral("frmInsertISP"));
    createControls();
    registerControls();
    Form_Load();
}

bool frmInsertISP::isEditMode() const {
    return gInsertEditMode == 0;
}

// The clearing and the list filling come before ServiceRecordToForm, so neither can overwrite the
// texts of the record being edited.
void frmInsertISP::Form_Load() {
    ConfirmOnClose = true;
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    Image1->setPixmap(ImageStore().Picture(EditorPicture));
    setButtonPictures();
    if (isEditMode()) {
        setWindowTitle(QStringLiteral("Tarvik - Edit Current Record"));
        lblInsertEditFormTitle->setText(QStringLiteral("Edit Current"));
    } else {
        setWindowTitle(QStringLiteral("Tarvik - Insert New Record"));
        lblInsertEditFormTitle->setText(QStringLiteral("Insert New"));
    }
    ClearForNewRecord();
    ComboBoxList usernames(*cmbUsername);
    FillOtherUsernamesCombo(usernames);
    fillSuggestions(*cmbURL, false);
    fillSuggestions(*cmbServiceName, true);
    if (isEditMode()) {
        ServiceRecordToForm();
        showPassword(gRecordPasswordShown);
        // The flag makes chkShowPassword_Click return at once. Without it, carrying over a
        // password already revealed on the main screen could ask for the user's password again.
        SyncingShowPassword = true;
        chkShowPassword->setChecked(gRecordPasswordShown);
        SyncingShowPassword = false;
        // Puts the record's own value among the suggestions. Row 0 is the heading, so index 2
        // places it after the first suggestion. The text is saved beforehand and set last because
        // selecting index -1 clears the edit text.
        for (QComboBox* combo : {cmbURL, cmbServiceName}) {
            const QString current = combo->currentText();
            combo->insertItem(2, current);
            combo->setCurrentIndex(-1);
            combo->setEditText(current);
        }
    }
    // Zero means no layout is stored, and the dialog then opens in the small one.
    CurrentLayout = gPasswordWindowLayout == 0 ? SmallLayout : gPasswordWindowLayout;
    applyLayout();
}

// Fills a combo box with site names or with addresses, as siteNames says. The heading is an
// ordinary entry at row 0, so the suggestions begin at row 1.
void frmInsertISP::fillSuggestions(QComboBox& combo, bool siteNames) {
    clsIEURLList list;
    list.GetCurrentURLList(siteNames);
    ComboBoxList entries(combo);
    entries.clear();
    entries.addItem(QStringLiteral("---------------Possible Suggestions:----------------"));
    for (qint32 i = 0; i <= list.GetURLListCount(); ++i)
        entries.addItem(list.item(i));
}

// A layout that fails is reported, and the steps after it still run. Raising must follow the
// layout, or a field box could cover the combo box the user is meant to type in.
void frmInsertISP::applyLayout() {
    try {
        ApplyScreenLayout(CurrentLayout, m_controls, isEditMode());
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error defining Input screen layout!"), SiteNumber, e, mb::Critical);
    }
    // The combo boxes lie over the boxes that hold their text.
    for (QComboBox* combo : {cmbServiceName, cmbURL, cmbUsername})
        combo->raise();
    SetTabOrder(CurrentLayout);
}

// An empty order means the layout number is unknown, and nothing is changed then. Controls that
// are not tab stops in this layout lose their focus policy before the order is applied.
void frmInsertISP::SetTabOrder(ScreenLayoutId layoutId) {
    const std::span<const TabAssignment> order = InsertISPTabOrder(layoutId);
    if (order.empty()) {
        MsgBox(QStringLiteral("Undefined Layout!"), mb::Critical);
        return;
    }
    try {
        for (const TabAssignment& box : InsertISPTabStopsOff(layoutId))
            m_controls.control(QString::fromLatin1(box.name), box.index).setFocusPolicy(Qt::NoFocus);
        ApplyTabOrder(m_controls, order);
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error defining screen layout!"), SiteNumber, e, mb::Critical);
    }
}

// Compares txtfields with the decrypted current record, so callers run takeComboTexts first or
// edits in the combo boxes would go unnoticed. The comparison is exact: changing Mail to mail
// counts as a change. With an empty table any text counts, and an error is reported and answered
// as no change.
bool frmInsertISP::CurrentRecordChanged() {
    try {
        if (IsServiceTableEmpty()) {
            return anyText(txtfields);
        }
        for (int index = 0; index < FieldCount; ++index) {
            if (txtfields[index]->text() !=
                GetServiceFieldDecrypted(gCurrentServiceRecord, qint16(index), ENC_BLOWFISH))
                return true;
        }
        return false;
    } catch (const RuntimeError& e) {
        MsgBox(QStringLiteral("Error Checking if record Chagned!\r\n") + QString::number(e.number()) +
                   QStringLiteral(":") + e.description(),
               mb::Critical);
        return false;
    }
}

// The reverse of the copying at the end of ServiceRecordToForm; the two must agree that 0 is the
// service name, 1 the address and 2 the username.
void frmInsertISP::takeComboTexts() {
    ShowWholeText(*txtfields[2], cmbUsername->currentText());
    ShowWholeText(*txtfields[0], cmbServiceName->currentText());
    ShowWholeText(*txtfields[1], cmbURL->currentText());
}

// Gathers the overlong fields before reporting, so the user sees them together and not one per
// attempt.
bool frmInsertISP::fieldsFitStorage() {
    QList<OverlongField> overlong;
    for (int index = 0; index < FieldCount; ++index) {
        const QString text = txtfields[index]->text();
        if (!ServiceFieldFits(index, text))
            overlong.append({ServiceFieldCaption(index), text.size(), ServiceFieldCapacity(index)});
    }
    if (overlong.isEmpty())
        return true;
    ShowOverlongFields(overlong);
    return false;
}

// Returns true once the record is stored, and the callers close or clear the form on that answer
// alone. A refusal leaves the entered texts in place for correction.
bool frmInsertISP::SaveServiceRecord() {
    takeComboTexts();
    if (txtfields[0]->text().isEmpty()) {
        MsgBox(QStringLiteral("You must enter a unique Service name!"), mb::Exclamation);
        return false;
    }
    // Only a new record gets today's date by default, and it is set ahead of the size check so
    // that it is measured like the other fields.
    if (!isEditMode() && txtfields[SetupDateField]->text().isEmpty())
        txtfields[SetupDateField]->setText(today());
    bool sameName = false;
    if (isEditMode()) {
        if (!CurrentRecordChanged()) {
            MsgBox(QStringLiteral("There are no changes to update!"), mb::Exclamation);
            return false;
        }
        if (IsServiceTableEmpty()) {
            MsgBox(QStringLiteral("Error: Cannot edit an empty Database!"), mb::Critical);
            return false;
        }
        // Case is ignored: changing Mail to MAIL counts as the same name. The duplicate check is
        // then skipped, as it would find the record itself, and the plain update is used instead
        // of the rename.
        sameName = gCurrentServiceRecord.isp_name.toUpper() == txtfields[0]->text().toUpper();
    }
    if (!IsServiceTableEmpty() && !sameName && ServiceNameExists(txtfields[0]->text())) {
        MsgBox(QStringLiteral("Service Name already exists. Please enter a unique service name!"), mb::Exclamation);
        return false;
    }
    if (!fieldsFitStorage())
        return false;
    // The record is written from a copy, so a failed write leaves the current record as stored.
    if (isEditMode()) {
        // Starting from the current record keeps the values that have no box on this form, such as
        // AutoFillStatus.
        ServiceRecord rec = gCurrentServiceRecord;
        FormToServiceRecord(rec);
        // A rename needs the old name to find the stored record. It is taken from
        // gCurrentServiceRecord, which stays unchanged until the write succeeds.
        const qint32 status = sameName ? UpdateCurrentServiceRecord(rec)
                                       : UpdateAndRenameCurrentServiceRecord(rec, gCurrentServiceRecord.isp_name);
        if (status != 0)
            return false;
        gCurrentServiceRecord = rec;
        MsgBox(QStringLiteral("Record Amended!"), mb::Information);
    } else {
        // A new service starts with no auto-login settings, whatever the service shown had.
        ServiceRecord rec;
        FormToServiceRecord(rec);
        // A status other than zero adds no message here; the form stays open with its texts and
        // gCurrentServiceRecord is untouched.
        if (InsertServiceRecord(rec) != 0)
            return false;
        gCurrentServiceRecord = rec;
        MsgBox(QStringLiteral("Record Inserted!"), mb::Information);
    }
    return true;
}

// The index of a box is also its field number in the record, so the boxes must keep their order.
void frmInsertISP::FormToServiceRecord(ServiceRecord& rec) {
    for (int index = 0; index < FieldCount; ++index)
        SetServiceFieldEncrypted(rec, qint16(index), txtfields[index]->text(), ENC_BLOWFISH);
}

void frmInsertISP::ClearForNewRecord() {
    // Form_Load calls this before the dialog is visible. The focus goes to the service name only
    // when the form is cleared for a further record.
    if (isVisible())
        cmbServiceName->setFocus();
    for (QLineEdit* box : txtfields)
        ShowWholeText(*box, QString());
    for (QComboBox* combo : {cmbUsername, cmbURL, cmbServiceName}) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
}

// With an empty table the boxes keep their cleared state, and the combo boxes are emptied with
// them. The combo texts come from txtfields, so the boxes are filled first.
void frmInsertISP::ServiceRecordToForm() {
    try {
        if (!IsServiceTableEmpty()) {
            for (int index = 0; index < FieldCount; ++index) {
                ShowWholeText(*txtfields[index],
                              GetServiceFieldDecrypted(gCurrentServiceRecord, qint16(index), ENC_BLOWFISH));
            }
        }
        cmbUsername->setEditText(txtfields[2]->text());
        cmbURL->setEditText(txtfields[1]->text());
        cmbServiceName->setEditText(txtfields[0]->text());
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error updating fields to edit."), SiteNumber, e, mb::Critical);
    }
}

void frmInsertISP::showPassword(bool shown) {
    txtfields[PasswordField]->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

// Hiding needs no check, nor does showing in insert mode, where the user has typed the password
// here. Revealing a stored password asks for the user's own password if PWD_FOR_SHOW_PWD is set.
void frmInsertISP::chkShowPassword_Click() {
    if (SyncingShowPassword)
        return;
    ResetInactivityTimer();
    const bool ticked = chkShowPassword->isChecked();
    if (!ticked || !isEditMode() || !gCurrentUser.PWD_FOR_SHOW_PWD) {
        showPassword(ticked);
        return;
    }
    OpenSubForm(PasswordCheckForm, 1, ShowPasswordReason, true);
    if (gPasswordCheckResult == 1) {
        showPassword(true);
        return;
    }
    // As on the main screen, 2 reports a wrong password and other refusals are quiet. The password
    // is still disguised at this point, so only the tick has to be taken back.
    if (gPasswordCheckResult == 2)
        MsgBox(QStringLiteral("Incorrect Password!"), mb::Exclamation);
    chkShowPassword->setChecked(false);
}

// The key filter stops disallowed characters as they are typed; this catches those that arrive
// another way, such as by pasting. A false answer from SanitiseText leaves the text alone,
// otherwise the cleaned text replaces it.
void frmInsertISP::cmbServiceName_LostFocus() {
    QString cleaned;
    if (!SanitiseText(cmbServiceName->currentText(), cleaned))
        return;
    MsgBox(QStringLiteral("The text entered into the \"Service Name\" field contains some characters disallowed for "
                          "this field.\r\nThe invalid characters have each been replaced with the \"-\" character."),
           mb::Exclamation);
    cmbServiceName->setEditText(cleaned);
}

void frmInsertISP::cmdConfirm_Click() {
    ResetInactivityTimer();
    if (!SaveServiceRecord())
        return;
    // Cleared before close, or closeEvent would ask about data that has just been saved.
    ConfirmOnClose = false;
    close();
}

// Saves and keeps the dialog open with empty boxes, ready for the next record.
void frmInsertISP::cmdConfirmInsert_Click() {
    ResetInactivityTimer();
    if (SaveServiceRecord())
        ClearForNewRecord();
}

void frmInsertISP::cmdCancel_Click() {
    ResetInactivityTimer();
    if (!discardQuestion())
        return;
    // The question has been answered already, so closeEvent must not put it again.
    ConfirmOnClose = false;
    close();
}

// Returns true when the form may close. Edit mode asks if the boxes differ from the stored record,
// insert mode if any box holds text. Answering No keeps the form open.
bool frmInsertISP::discardQuestion() {
    KeepOpen = false;
    takeComboTexts();
    const bool unsaved = isEditMode() ? CurrentRecordChanged() : anyText(txtfields);
    if (unsaved && MsgBox(QStringLiteral("You will lose the currently entered data if you close now. Are you sure?"),
                          mb::YesNo + mb::Question) == mb::No)
        KeepOpen = true;
    return !KeepOpen;
}

// QDialog calls this for the Escape key. Going through close brings in closeEvent, and with it the
// question about unsaved data.
void frmInsertISP::reject() {
    close();
}

void frmInsertISP::closeEvent(QCloseEvent* event) {
    // Asks unless a button handler has already settled the matter or the program is closing
    // without prompts. An ignored event leaves the dialog open.
    if (ConfirmOnClose && !gClosingWithoutPrompts && !discardQuestion()) {
        event->ignore();
        return;
    }
    ConfirmOnClose = false;
    event->accept();
    // Ends the dialog for a caller waiting in exec. The result is Rejected after a successful save
    // too, so it does not tell whether a record was stored.
    done(QDialog::Rejected);
}

void frmInsertISP::cmdGeneratePWD_Click() {
    ResetInactivityTimer();
    // A stored length of 0 means none was chosen and gives 8 characters; a stored 12 gives 12.
    const qint16 length = gCurrentUser.AUTO_PWD_LENGTH == 0 ? DefaultPasswordLength : gCurrentUser.AUTO_PWD_LENGTH;
    const QString password =
        GeneratePassword(length, vbBool(gCurrentUser.AUTO_PWD_NUMERIC), vbBool(gCurrentUser.AUTO_PWD_LOWERCASE),
                         vbBool(gCurrentUser.AUTO_PWD_UPPERCASE));
    // The message shows the new password in readable form. Yes puts it in the box, and it reaches
    // the database when the record is saved.
    if (MsgBox(QStringLiteral("Genereated Password:") + password + QStringLiteral("\r\nAccept this Password?"),
               mb::YesNo + mb::Question) == mb::Yes)
        txtfields[PasswordField]->setText(password);
}

void frmInsertISP::cmdGenerateSettings_Click() {
    ResetInactivityTimer();
    OpenSubForm(GeneratorOptionsForm, 1, 0, true);
}

void frmInsertISP::cmdHelp_Click() {
    ResetInactivityTimer();
    ShowHelpTopic(&LoginWindow(), HelpCommandTopic, HelpTopic, 0);
}

void frmInsertISP::cmdTodaySetupDate_Click() {
    ResetInactivityTimer();
    txtfields[SetupDateField]->setText(today());
}

void frmInsertISP::cmdTodayLastLoggedOn_Click() {
    ResetInactivityTimer();
    txtfields[LastLoggedOnField]->setText(today());
}

void frmInsertISP::cmdResize_Click() {
    // Steps through the layouts and wraps round: 1, 2, 3, 4, then 1 again.
    CurrentLayout = CurrentLayout + 1 > FullLayout ? SmallLayout : CurrentLayout + 1;
    // The layout must be applied before the button's centre is taken, because it may move the
    // button.
    applyLayout();
    // The pointer stays on the size button for the next click.
    const QPoint centre = cmdResize->mapToGlobal(cmdResize->rect().center());
    const QScreen* screen = this->screen();
    // Without a screen the rectangle is empty, its width and height are 0, and the test below
    // leaves the pointer where it is.
    const QRect area = screen ? screen->geometry() : QRect();
    if (centre.x() > 0 && centre.x() < area.width() && centre.y() > 0 && centre.y() < area.height())
        QCursor::setPos(centre);
}

// Returning true swallows a disallowed character typed into the service name. The length test
// limits this to single characters, so keys without text, such as the arrows, pass through. Other
// events go on to QDialog, including the focus change that triggers the name check.
bool frmInsertISP::eventFilter(QObject* watched, QEvent* event) {
    const bool isServiceName = watched == cmbServiceName || watched == txtfields[0];
    if (event->type() == QEvent::KeyPress) {
        if (watched != cmbServiceName)
            ResetInactivityTimer();
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (isServiceName && typed.size() == 1 && IsInvalidNameChar(typed))
            return true;
    } else if (event->type() == QEvent::MouseButtonPress && watched != cmbServiceName) {
        ResetInactivityTimer();
    } else if (event->type() == QEvent::FocusOut && watched == cmbServiceName) {
        // The focus moving to another control of the window, not to the list or another window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the list or switching windows also takes the focus away. Checking then would
        // bring up the warning while the user is still busy with the name.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cmbServiceName_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}
