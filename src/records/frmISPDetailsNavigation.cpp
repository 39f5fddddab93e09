// The password screen's display of the current record and its moves between records.

#include "platform/desktop/MsgBox.h"
#include "records/ClampedNumbers.h"
#include "records/frmISPDetails.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ListControl.h"
#include "userdb/ServiceNameLists.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/AutoFillComboBox.h"
#include "widgets/FocusMove.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int SiteNumber = 9997;
const QString RecordChangeRefusal = QStringLiteral(
    "Auto Login Configuration is currently in progress. Please complete this before changing the current Service "
    "record.");

// The error box of the record screens: the message, then the error's number and description.
void showErrorBox(const QString& message, const RuntimeError& e) {
    // For example, error 13 with the description Type mismatch adds a second line reading 13:Type
    // mismatch.
    MsgBox(message + QStringLiteral("\r\n") + QString::number(e.number()) + QStringLiteral(":") + e.description(),
           mb::Critical);
}

// Called after a move to another record, so a password revealed for one service does not stay
// revealed for the next when the user has chosen this.
void hidePasswordPerRecord(frmISPDetails& screen) {
    if (gCurrentUser.HIDE_PWD_PER_RECORD)
        screen.ShowRecordPassword(false);
}

} // namespace

// Shows gCurrentServiceRecord. The name is stored readable and is set directly, so the loop starts
// at 1 and decrypts the remaining fields with the given method. The first field that fails to
// decrypt ends the refresh with an error box.
void frmISPDetails::RefreshServiceDisplay(qint32 method) {
    // Services a damaged page left out on the way are no longer offered.
    if (TakeServicesLeftOut())
        RefreshServiceNameList();
    try {
        cmbService->setText(gCurrentServiceRecord.isp_name);
        txtfields[0]->setText(gCurrentServiceRecord.isp_name);
        for (int index = 1; index < FieldCount; ++index)
            txtfields[index]->setText(GetServiceFieldDecrypted(gCurrentServiceRecord, qint16(index), method));
        SetButtonPicture(*cmdAutoFillLogon, gCurrentServiceRecord.AutoFillStatus == 1 ? frmImages::RecordedLogin
                                                                                      : frmImages::NoRecordedLogin);
    } catch (const RuntimeError& e) {
        showErrorBox(QStringLiteral("Error Refreshing Display!"), e);
    }
}

// Both numbers go through ClampToInt16, in keeping with the qint16 position that
// txtCurrentRecord_Confirm reads back from the box.
void frmISPDetails::UpdateRecordPositionLabels() {
    try {
        txtCurrentRecord->setText(QString::number(ClampToInt16(GetCurrentServiceRecordIndex())));
        txtNoofRecords->setText(QString::number(ClampToInt16(GetServiceRecordCount())));
    } catch (const RuntimeError& e) {
        ShowApplicationError(QStringLiteral("Error counting the records!"), SiteNumber, e, mb::Critical);
    }
}

// The move changes the record passed in, but the refresh shows gCurrentServiceRecord. A caller
// must therefore pass that global record for the screen to follow the move. Moves are refused
// while a recording runs, since the recording belongs to the service shown.
void frmISPDetails::MoveToRecord(qint32 direction, ServiceRecord& record) {
    ResetInactivityTimer();
    if (gRecordingStatus != 0) {
        MsgBox(RecordChangeRefusal, mb::Information);
        return;
    }
    switch (direction) {
    case NextRecord:
        MoveNextServiceRecord(record);
        break;
    case PreviousRecord:
        MovePreviousServiceRecord(record);
        break;
    case FirstRecord:
        MoveFirstServiceRecord(record);
        break;
    case LastRecord:
        MoveLastServiceRecord(record);
        break;
    // An unknown direction is reported and moves nothing; the refresh below then shows the same
    // record again.
    default:
        MsgBox(QStringLiteral("No direction to move to in call to move record!"), mb::Critical);
        break;
    }
    RefreshServiceDisplay(ENC_BLOWFISH);
    UpdateRecordPositionLabels();
    hidePasswordPerRecord(*this);
}

// A failure is reported here and not passed on, so RefreshServiceDisplay and goToServiceNamed
// carry on with the record display.
void frmISPDetails::RefreshServiceNameList() {
    try {
        ComboBoxList list(*cmbService);
        FillServiceNameList(list);
    } catch (const RuntimeError& e) {
        showErrorBox(QStringLiteral("Error finding first record!"), e);
    }
}

// Asks for the user's password just on the step from hidden to shown, and only if PWD_FOR_SHOW_PWD
// is set. gRecordPasswordShown remembers a granted reveal, so showing again does not ask twice;
// hiding clears it, and the next reveal asks again.
void frmISPDetails::ShowRecordPassword(bool show) {
    ResetInactivityTimer();
    QLineEdit* password = txtfields[PasswordField];
    if (show && !gRecordPasswordShown) {
        if (gCurrentUser.PWD_FOR_SHOW_PWD) {
            OpenSubForm(10, 1, 2, true);
            // Result 1 lets the reveal go on and 2 reports a wrong password; another result ends
            // quietly. In both refusals the echo mode has not been touched yet, so taking the tick
            // back is enough.
            if (gPasswordCheckResult != 1) {
                Check1->setChecked(false);
                if (gPasswordCheckResult == 2)
                    MsgBox(QStringLiteral("Incorrect Password!"), mb::Exclamation);
                return;
            }
        }
        gRecordPasswordShown = true;
    } else if (!show) {
        gRecordPasswordShown = false;
    }
    password->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    Check1->setChecked(show);
}

void frmISPDetails::Check1_Click() {
    ResetInactivityTimer();
    ShowRecordPassword(Check1->isChecked());
}

void frmISPDetails::cmbService_Click() {
    ResetInactivityTimer();
    if (gRecordingStatus != 0) {
        MsgBox(QStringLiteral("Auto Login Configuration is currently in progress. Please complete this before "
                              "changing the Current Service."),
               mb::Information);
        // The name shown stays the name of the record shown.
        cmbService_TextRestore();
        return;
    }
    goToServiceNamed(cmbService->text(), false);
}

void frmISPDetails::cmbService_TypedNameLookup() {
    goToServiceNamed(cmbService->text(), true);
}

// Looks the name up through a key record that holds nothing else. With reportEmptyName false, an
// empty name that is not found gives no message and no rebuild. The refresh runs in either case,
// so the list box ends up showing the name of gCurrentServiceRecord and not the text that failed.
void frmISPDetails::goToServiceNamed(const QString& name, bool reportEmptyName) {
    ServiceRecord key;
    key.isp_name = name;
    if (!GoToServiceRecordByName(gCurrentServiceRecord, key) && (reportEmptyName || !name.isEmpty())) {
        MsgBox(QStringLiteral("Error with Database as Service not found!\r\nWill rebuild the Service list!"),
               mb::Critical);
        RefreshServiceNameList();
    }
    RefreshServiceDisplay(ENC_BLOWFISH);
    // The position boxes show the record chosen, so leaving the go-to box never moves back to an old number.
    UpdateRecordPositionLabels();
    hidePasswordPerRecord(*this);
}

void frmISPDetails::cmbService_TextRestore() {
    cmbService->setText(gCurrentServiceRecord.isp_name);
}

void frmISPDetails::txtCurrentRecord_Confirm() {
    // The box may still be confirmed while the window closes, after its record sets are gone.
    if (!gRsISPDetails)
        return;
    // The number is read from the text itself, because the key filter does not see pasted or
    // dropped text.
    const qint16 position = LeadingRecordNumber(txtCurrentRecord->text());
    // Typing is blocked while a recording runs, but pasted or dropped text must not move the record either.
    if (gRecordingStatus != 0 && position != GetCurrentServiceRecordIndex()) {
        MsgBox(RecordChangeRefusal, mb::Information);
        UpdateRecordPositionLabels();
        return;
    }
    // Zero means the move succeeded. After any other result the record display is left alone, and
    // the update below puts the real position back in place of the number entered.
    if (MoveToServiceRecordPosition(gCurrentServiceRecord, position) == 0) {
        RefreshServiceDisplay(ENC_BLOWFISH);
        hidePasswordPerRecord(*this);
    }
    UpdateRecordPositionLabels();
}

// True means the key is to be swallowed. A digit such as 7 passes and a letter such as a is
// stopped. Keys without a printable character, such as Backspace or Enter, pass so that editing
// and confirming still work. During a recording no key press gets through.
bool frmISPDetails::filterGoToKey(QKeyEvent* key) {
    if (gRecordingStatus != 0)
        return true;
    const QString typed = key->text();
    if (typed.size() != 1 || !typed.front().isPrint())
        return false;
    return !typed.front().isDigit();
}

// Serves the field boxes and the go-to box. Rejected go-to keys are the one case that returns
// true; the other events go on to the base class, so the box still handles its own focus changes
// and typing.
bool frmISPDetails::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && std::ranges::find(txtfields, watched) != txtfields.end())
        ResetInactivityTimer();
    if (watched == txtCurrentRecord) {
        switch (event->type()) {
        case QEvent::FocusIn:
            txtCurrentRecord->selectAll();
            break;
        case QEvent::FocusOut:
            // Confirms when the focus goes to another control of this window, so switching to
            // another window does not move the record.
            if (FocusMovedWithinWindow(*txtCurrentRecord, *static_cast<QFocusEvent*>(event)))
                txtCurrentRecord_Confirm();
            break;
        case QEvent::KeyPress:
            if (filterGoToKey(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                txtCurrentRecord_Confirm();
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
