// The service and identifier lists of every window that has one, driven as a user drives them.

#include "AutoLoginFixture.h"

#include "autologin/frmAutoLoginPrefs.h"
#include "formfill/FormFillerForms.h"
#include "formfill/frmAutoFiller.h"
#include "formfill/frmSelectBrowserToAutoFill.h"
#include "platform/browser/PageSnapshot.h"
#include "records/clsIEURLList.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "support/UserInput.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/FormFillerRecord.h"
#include "widgets/AutoFillComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using namespace userinput;

// The order matters for the names printed with failures, which show these as numbers from 0 to 3.
enum class Input { OtherCaseAndEnter, ForbiddenCharacter, LeavingTheBox, WheelDown };

struct Row {
    const char* window;
    Input input;
    const char* text;  // the list's text afterwards
    const char* shows; // what the window shows of its current record afterwards
};

// GoogleTest finds this function through the type of its argument and uses it to describe a row;
// leaving the box in the fill dialog reads "fill dialog / 2".
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.window << " / " << static_cast<int>(row.input);
}

// The services, identities and cards Bank, Mail and Shop, each window on Mail. A service shows its user name
// "user-" + name, an identity its e-mail name + "@example.org", a card its number "No-" + name.
class NameListUsersTest : public AutoLoginTest, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        AutoLoginTest::SetUp();
        addServices(Names, 2);
        // The real form filler in place of the stand-in the log-in showed.
        UnloadMainWindow(MainWindowId::FormFiller);
        RegisterFormFillerForms();
        MainWindow(MainWindowId::FormFiller);
        for (const QString& name : Names) {
            FormFillerRecord identity;
            identity.PersonalDetails.Personal_Record_Identifier = name;
            identity.PersonalDetails.email = name + QStringLiteral("@example.org");
            // An assertion that fails here ends the set-up, and GoogleTest then does not run the
            // test body.
            ASSERT_EQ(InsertPersonalRecord(identity), 0);
            FormFillerRecord card;
            card.CreditCardDetails.Card_Identifier = name;
            card.CreditCardDetails.Card_Number = QStringLiteral("No-") + name;
            ASSERT_EQ(InsertCreditCardRecord(card), 0);
        }
        // The window is unloaded once more so that the one shown at the end is built with all
        // three records and the record numbers below already in place.
        UnloadMainWindow(MainWindowId::FormFiller);
        // Mail was inserted second, so number 2 makes the form filler open on it, for identities
        // and cards alike.
        gCurrentUser.LAST_FF_RECORD_NO_ON_EXIT = 2;
        gCurrentUser.LAST_FF_CCARD_RECORD_NO_ON_EXIT = 2;
        ShowMainWindow(MainWindowId::FormFiller);
    }

    void TearDown() override {
        // The settings window is destroyed while the session and the main windows still exist.
        // Left to the member's own destructor, it would outlive the base class's tear-down.
        prefs.reset();
        AutoLoginTest::TearDown();
    }

    static frmAutoFiller& filler() { return dynamic_cast<frmAutoFiller&>(MainWindow(MainWindowId::FormFiller)); }

    // The identity tab or the card tab of the form filler, with the list on it.
    static AutoFillComboBox* onFillerTab(AutoFillComboBox* list) {
        // The tab is found by asking which page contains the list, so no tab index is fixed here.
        // It has to be in front because a widget on a hidden tab cannot take the focus.
        QTabWidget* tabs = filler().SSTab2;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->widget(tab)->isAncestorOf(list))
                tabs->setCurrentIndex(tab);
        }
        return list;
    }

    // The fill dialog over one page with a form.
    static frmSelectBrowserToAutoFill& openFillDialog() {
        // The snapshot is handed over at once, within the call, so the dialog has its page without
        // a browser or a wait. The one empty form makes it a page that can be filled.
        ListedBrowser page{BrowserRef(), QStringLiteral("http://127.0.0.1/form"), QStringLiteral("127.0.0.1"), true,
                           [](BrowserWindow::SnapshotCallback done) {
                               PageDocument document;
                               document.readable = true;
                               document.forms.append(PageForm());
                               PageSnapshot snapshot;
                               snapshot.documents.append(document);
                               done(PageReadStatus::Ok, snapshot);
                           }};
        // The page is captured by value at both levels, because the factory and the dialog's
        // callback are used after this function's local variable is gone. Registration must come
        // before the click that opens the dialog.
        RegisterSubFormFactory(16, [page] { return new frmSelectBrowserToAutoFill([page] { return QList{page}; }); });
        QTest::mouseClick(filler().cmdOpenAutoFillForm, Qt::LeftButton);
        return *qobject_cast<frmSelectBrowserToAutoFill*>(gSubForms[16].data());
    }

    // The second member is a function and not a text, because the test reads it before and after
    // the input.
    struct User {
        AutoFillComboBox* list;
        std::function<QString()> shows;
    };

    // Names that match no branch end at the auto-login configuration, so a new window needs a
    // branch here as well as its rows in the table below.
    User open(const QString& window) {
        if (window == QLatin1String("password screen"))
            return {screen().cmbService, [] { return screen().txtfields[2]->text(); }};
        if (window == QLatin1String("form filler identities"))
            return {onFillerTab(filler().cmbPersonalRecordID[0]), [] { return filler().txtInfo.at(2)->text(); }};
        if (window == QLatin1String("form filler cards"))
            return {onFillerTab(filler().cmbCCID), [] { return filler().txtInfo.at(104)->text(); }};
        if (window == QLatin1String("fill dialog")) {
            // The identity chosen there is the one the next fill uses.
            return {openFillDialog().cmbWhichFillSourceDataID, [] { return gFormFillerRecord.PersonalDetails.email; }};
        }
        prefs = std::make_unique<frmAutoLoginPrefs>();
        prefs->show();
        // The configuration makes the service chosen the password screen's current one.
        return {prefs->cmbServiceName, [] { return screen().txtfields[2]->text(); }};
    }

    static void focusOn(AutoFillComboBox* list) {
        // Qt reports a focus widget only for the active window, so the window is activated first.
        // The failed assertion ends only this helper, not the test that called it.
        activateWindow(*list->window());
        list->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), list);
    }

    // Mail stands in the middle on purpose: a wheel turn in the wrong direction would land on Bank
    // and not simply stay put at the end of the list.
    static inline const QStringList Names{QStringLiteral("Bank"), QStringLiteral("Mail"), QStringLiteral("Shop")};
    std::unique_ptr<frmAutoLoginPrefs> prefs;
};

TEST_P(NameListUsersTest, TheWindowShowsWhatTheUserChose) {
    const Row& row = GetParam();
    const User subject = open(QString::fromLatin1(row.window));
    // Both checks come before the input. Without them a window that already stood on Shop would
    // pass the rows that expect Shop without reacting to anything.
    ASSERT_EQ(subject.list->text(), QStringLiteral("Mail"));
    ASSERT_TRUE(subject.shows().contains(QStringLiteral("Mail")));

    switch (row.input) {
    case Input::OtherCaseAndEnter:
        focusOn(subject.list);
        // The list must replace the typed letters with its own spelling, "Shop", and the record
        // must follow.
        retype(QStringLiteral("sHOP"));
        press(Qt::Key_Return);
        break;
    case Input::ForbiddenCharacter:
        focusOn(subject.list);
        // No key confirms this entry, so only the text may change: where "#" is refused it becomes
        // "Shop", while the window goes on showing the record of Mail.
        retype(QStringLiteral("Sh#op"));
        break;
    case Input::LeavingTheBox:
        focusOn(subject.list);
        retype(QStringLiteral("Shop"));
        // Leaving without Enter gives the choice up, even though the text is a full match: the
        // list goes back to "Mail" and the record stays.
        press(Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), subject.list);
        break;
    case Input::WheelDown:
        // The list is not given the focus first; one notch moves from Mail to the next name, Shop,
        // and chooses it at once.
        wheelNotch(*subject.list, true);
        break;
    }

    EXPECT_EQ(subject.list->text(), QString::fromLatin1(row.text));
    EXPECT_EQ(subject.shows(), QString::fromLatin1(row.shows));
}

// Five windows times four inputs give twenty rows. The third column is the list's text and the
// fourth the record, and they part company in the rows with the forbidden character: "Shop" may
// stand in the list while "user-Mail" is still shown.
INSTANTIATE_TEST_SUITE_P(
    EveryList, NameListUsersTest,
    testing::Values(Row{"password screen", Input::OtherCaseAndEnter, "Shop", "user-Shop"},
                    Row{"password screen", Input::ForbiddenCharacter, "Shop", "user-Mail"},
                    Row{"password screen", Input::LeavingTheBox, "Mail", "user-Mail"},
                    Row{"password screen", Input::WheelDown, "Shop", "user-Shop"},
                    Row{"form filler identities", Input::OtherCaseAndEnter, "Shop", "Shop@example.org"},
                    Row{"form filler identities", Input::ForbiddenCharacter, "Shop", "Mail@example.org"},
                    Row{"form filler identities", Input::LeavingTheBox, "Mail", "Mail@example.org"},
                    Row{"form filler identities", Input::WheelDown, "Shop", "Shop@example.org"},
                    // The card list has no character rule.
                    Row{"form filler cards", Input::OtherCaseAndEnter, "Shop", "No-Shop"},
                    Row{"form filler cards", Input::ForbiddenCharacter, "Sh#op", "No-Mail"},
                    Row{"form filler cards", Input::LeavingTheBox, "Mail", "No-Mail"},
                    Row{"form filler cards", Input::WheelDown, "Shop", "No-Shop"},
                    Row{"fill dialog", Input::OtherCaseAndEnter, "Shop", "Shop@example.org"},
                    Row{"fill dialog", Input::ForbiddenCharacter, "Shop", "Mail@example.org"},
                    Row{"fill dialog", Input::LeavingTheBox, "Mail", "Mail@example.org"},
                    Row{"fill dialog", Input::WheelDown, "Shop", "Shop@example.org"},
                    Row{"auto-login configuration", Input::OtherCaseAndEnter, "Shop", "user-Shop"},
                    Row{"auto-login configuration", Input::ForbiddenCharacter, "Shop", "user-Mail"},
                    Row{"auto-login configuration", Input::LeavingTheBox, "Mail", "user-Mail"},
                    Row{"auto-login configuration", Input::WheelDown, "Shop", "user-Shop"}));

} // namespace
