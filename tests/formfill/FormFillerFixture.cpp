/*
 * Logs a newly made account in to the form filler and supplies numbered sample records for it.
 * Records go in through the data layer, so the window is unloaded and shown again to pick them up,
 * starting at the position put in the current user's preferences. The stored identifiers are read
 * back through the functions that fill the combo boxes, not from the window.
 */
#include "FormFillerFixture.h"

#include "formfill/FormFillerForms.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "userdb/FormFillerIdentifierLists.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/ListControl.h"

const QString FormFillerTest::Alice = QStringLiteral("alice");
const QString FormFillerTest::AlicePassword = QStringLiteral("Wonder-1");

void FormFillerTest::SetUp() {
    ShellTest::SetUp();
    RegisterFormFillerForms();
    createAccount(Alice, AlicePassword);
    startUp();
    logIn(Alice, AlicePassword);
}

frmAutoFiller& FormFillerTest::window() {
    // Looks the window up on each call, so callers should not keep the reference across an unload.
    // A form of another type would throw std::bad_cast.
    return dynamic_cast<frmAutoFiller&>(MainWindow(MainWindowId::FormFiller));
}

FormFillerRecord FormFillerTest::numberedIdentity(int n) {
    FormFillerRecord rec;
    FormFillerPersonalDetails& p = rec.PersonalDetails;
    p.Personal_Record_Identifier = QStringLiteral("id%1").arg(n);
    p.First_Name = QStringLiteral("First%1").arg(n);
    p.Middle_Initial = QStringLiteral("M");
    p.Last_Name = QStringLiteral("Last%1").arg(n);
    p.email = QStringLiteral("e%1@example.org").arg(n);
    rec.MiscDeatils.Comments = QStringLiteral("c%1").arg(n);
    return rec;
}

FormFillerRecord FormFillerTest::numberedCard(int n) {
    FormFillerRecord rec;
    rec.CreditCardDetails.Card_Identifier = QStringLiteral("card%1").arg(n);
    rec.CreditCardDetails.Card_Number = QStringLiteral("4000-%1").arg(n);
    return rec;
}

void FormFillerTest::addIdentities(int count, qint16 position) {
    window();
    for (int n = 1; n <= count; ++n) {
        FormFillerRecord rec = numberedIdentity(n);
        // A failed assertion leaves this helper but not the calling test, which would go on with
        // fewer records.
        ASSERT_EQ(InsertPersonalRecord(rec), 0);
    }
    UnloadMainWindow(MainWindowId::FormFiller);
    // Set after the unload and before the load, so the new window starts on this record.
    gCurrentUser.LAST_FF_RECORD_NO_ON_EXIT = position;
    ShowMainWindow(MainWindowId::FormFiller);
}

void FormFillerTest::addCards(int count, qint16 position) {
    window();
    for (int n = 1; n <= count; ++n) {
        FormFillerRecord rec = numberedCard(n);
        ASSERT_EQ(InsertCreditCardRecord(rec), 0);
    }
    UnloadMainWindow(MainWindowId::FormFiller);
    // Identities keep their own position: addIdentities(3, 3) followed by addCards(2, 1) shows
    // identity 3 and card 1.
    gCurrentUser.LAST_FF_CCARD_RECORD_NO_ON_EXIT = position;
    ShowMainWindow(MainWindowId::FormFiller);
}

void FormFillerTest::reloadWindow() {
    reloadMainWindow(MainWindowId::FormFiller);
}

void FormFillerTest::activate() {
    activateWindow(window());
}

namespace {

// Stands in for a combo box and keeps the added texts in the order they arrive.
class CollectedList : public ListControl {
public:
    void clear() override { entries.clear(); }
    void addItem(const QString& text) override { entries << text; }
    QStringList entries;
};

} // namespace

QStringList FormFillerTest::storedIdentities() {
    CollectedList list;
    FillPersonalRecordIdentifierCombo(list);
    return list.entries;
}

QStringList FormFillerTest::storedCards() {
    CollectedList list;
    FillCardIdentifierCombo(list);
    return list.entries;
}
