/*
 * Logs a user in on the password screen, writes encrypted service records straight to the data
 * layer and runs the service editor as a modal dialog. Records written this way do not reach a
 * screen that is already loaded, so addServices unloads it and shows it again. Forms and account
 * have to exist before the start-up and the login in SetUp.
 */
#include "RecordsFixture.h"

#include "records/RecordsForms.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/AutoFillComboBox.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

const QString PasswordScreenTest::Alice = QStringLiteral("alice");
const QString PasswordScreenTest::AlicePassword = QStringLiteral("Wonder-1");

void PasswordScreenTest::SetUp() {
    ShellTest::SetUp();
    RegisterRecordsForms();
    createAccount(Alice, AlicePassword);
    startUp();
    logIn(Alice, AlicePassword);
}

frmISPDetails& PasswordScreenTest::screen() {
    return dynamic_cast<frmISPDetails&>(MainWindow(MainWindowId::PasswordScreen));
}

void PasswordScreenTest::addServices(const QStringList& names, qint16 position) {
    screen();
    for (const QString& name : names) {
        ServiceRecord rec;
        SetServiceFieldEncrypted(rec, 0, name, ENC_BLOWFISH);
        SetServiceFieldEncrypted(rec, 1, QStringLiteral("www.") + name + QStringLiteral(".example"), ENC_BLOWFISH);
        SetServiceFieldEncrypted(rec, 2, QStringLiteral("user-") + name, ENC_BLOWFISH);
        SetServiceFieldEncrypted(rec, 3, QStringLiteral("pw-") + name, ENC_BLOWFISH);
        for (int index = 4; index < ServiceRecord::FieldCount; ++index)
            SetServiceFieldEncrypted(rec, qint16(index), QString(), ENC_BLOWFISH);
        // A failed insert leaves this function at once, before the reload, but the calling test
        // goes on.
        ASSERT_EQ(InsertServiceRecord(rec), 0);
    }
    UnloadMainWindow(MainWindowId::PasswordScreen);
    // Set between unload and show, so the newly loaded screen starts from this position and not
    // from one left by the old screen.
    gCurrentUser.LAST_PWD_RECORD_NO_ON_EXIT = position;
    ShowMainWindow(MainWindowId::PasswordScreen);
}

void PasswordScreenTest::reloadScreen() {
    reloadMainWindow(MainWindowId::PasswordScreen);
}

void PasswordScreenTest::activate() {
    activateWindow(screen());
}

bool PasswordScreenTest::withEditor(qint32 formId, const std::function<void(frmInsertISP&)>& action) {
    // Before the action is queued: waiting for the screen to become active runs queued calls.
    activate();
    bool stayedOpen = false;
    // Capturing locals by reference works because the click below returns only after the editor
    // has closed.
    whenModal([formId, &action, &stayedOpen] {
        auto* editor = qobject_cast<frmInsertISP*>(gSubForms[formId].data());
        ASSERT_NE(editor, nullptr);
        action(*editor);
        // Read before the close below, which would hide the editor in any case.
        stayedOpen = editor->isVisible();
        if (stayedOpen) {
            editor->ConfirmOnClose = false;
            editor->close();
        }
    });
    QTest::mouseClick(formId == InsertForm ? screen().cmdInsert : screen().cmdUpdate, Qt::LeftButton);
    return stayedOpen;
}

namespace {

// The re-entry dialog as a user who answers at once: it sets the result and closes as soon as it shows.
class AnsweringPasswordCheck : public QDialog {
public:
    explicit AnsweringPasswordCheck(qint32 result) : m_result(result) {}

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // The zero timer lets the show finish and the dialog's event loop start before the dialog
        // closes itself.
        QTimer::singleShot(0, this, [this] {
            gPasswordCheckResult = m_result;
            close();
        });
    }

private:
    qint32 m_result;
};

} // namespace

void PasswordScreenTest::answerPasswordChecks(qint32 result) {
    RegisterSubFormFactory(10, [result] { return new AnsweringPasswordCheck(result); });
}

QStringList PasswordScreenTest::serviceList() {
    QStringList entries;
    for (int i = 0; i < screen().cmbService->count(); ++i)
        entries << screen().cmbService->itemText(i);
    return entries;
}
