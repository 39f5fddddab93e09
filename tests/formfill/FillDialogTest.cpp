#include "FormFillerFixture.h"

#include "base/ProgramFolder.h"
#include "formfill/frmSelectBrowserToAutoFill.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserTesting.h"
#include "shell/basOpenSubForm.h"
#include "userdb/FormFillerNavigation.h"
#include "widgets/AutoFillComboBox.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>
#include <memory>

namespace {

using namespace browsertesting;

frmSelectBrowserToAutoFill* fillDialog() {
    return qobject_cast<frmSelectBrowserToAutoFill*>(gSubForms[16].data());
}

// A window list of pages that are never loaded: each entry answers its page read at once.
ListedBrowser listedPage(const QString& url, bool withForm) {
    PageDocument document;
    document.readable = true;
    document.address = url;
    if (withForm)
        document.forms.append(PageForm());
    PageSnapshot page;
    page.documents.append(document);
    return {BrowserRef(), url, QStringLiteral("127.0.0.1"), true,
            [page](BrowserWindow::SnapshotCallback done) { done(PageReadStatus::Ok, page); }};
}

class FillDialogTest : public FormFillerTest {
protected:
    // The fill dialog opened from the form filler over that window list.
    static void openFillDialog(const QList<ListedBrowser>& windows) {
        RegisterSubFormFactory(16, [windows] { return new frmSelectBrowserToAutoFill([windows] { return windows; }); });
        QTest::mouseClick(window().cmdOpenAutoFillForm, Qt::LeftButton);
    }
};

TEST_F(FillDialogTest, WithoutPagesWithFormsTheDialogSaysSoAndClosesItself) {
    addIdentities(1);
    user.answerNextBox(mb::OK, QStringLiteral("There are no web pages with Forms to fill open."));
    openFillDialog({listedPage(QStringLiteral("http://127.0.0.1/plain"), false)});
    ASSERT_NE(fillDialog(), nullptr);
    EXPECT_FALSE(fillDialog()->isVisible());
    EXPECT_TRUE(fillDialog()->TimerUnload.isActive());
    fillDialog()->TimerUnload_Timer();
    EXPECT_EQ(fillDialog(), nullptr);
    EXPECT_TRUE(user.allAnswersUsed());
}

// The identity chosen in the dialog is the one the form filler shows, so a remove there asks about and
// deletes the record the user sees.
TEST_F(FillDialogTest, AnIdentityChosenInTheDialogIsTheOneTheFormFillerShowsAndRemoves) {
    addIdentities(3);
    openFillDialog({listedPage(QStringLiteral("http://127.0.0.1/form"), true)});
    frmSelectBrowserToAutoFill* dialog = fillDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->lsbListOfBRowsersWithForms->count(), 1);
    EXPECT_EQ(dialog->cmbWhichFillSourceDataID->text(), QStringLiteral("id1"));
    EXPECT_EQ(dialog->cmbWhichFillSourceDataID->count(), 3);

    dialog->cmbWhichFillSourceDataID->setText(QStringLiteral("id3"));
    dialog->cmbWhichFillSourceDataID_Click();

    frmAutoFiller& shown = window();
    EXPECT_EQ(shown.txtInfo.at(2)->text(), QStringLiteral("e3@example.org"));
    EXPECT_EQ(shown.cmbPersonalRecordID[0]->text(), QStringLiteral("id3"));
    EXPECT_EQ(shown.txtRecordnumber->text(), QStringLiteral("3"));
    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to remove this Personal Record?"));
    user.answerNextBox(mb::OK, QStringLiteral("Personal Details Record Deleted!"));
    shown.cmdRemove_Click();
    EXPECT_EQ(storedIdentities(), QStringList({QStringLiteral("id1"), QStringLiteral("id2")}));

    // Nothing ticked: the dialog says how to choose and stays.
    user.answerNextBox(mb::OK, QStringLiteral("You have not selected any Web Forms to Auto Fill."));
    dialog->cmdAutoFill_Click();
    EXPECT_TRUE(dialog->isVisible());
    dialog->cmdCancel_Click();
    EXPECT_EQ(fillDialog(), nullptr);
    EXPECT_TRUE(user.allAnswersUsed());
}

TEST_F(FillDialogTest, ADialogClosedByItsCloseBoxOrHiddenByALockGivesWayToANewOne) {
    addIdentities(1);
    const QList<ListedBrowser> windows = {listedPage(QStringLiteral("http://127.0.0.1/form"), true)};
    openFillDialog(windows);
    QPointer<frmSelectBrowserToAutoFill> first = fillDialog();
    ASSERT_TRUE(first && first->isVisible());
    first->close();
    QTest::mouseClick(window().cmdOpenAutoFillForm, Qt::LeftButton);
    ASSERT_NE(fillDialog(), nullptr);
    EXPECT_NE(fillDialog(), first.data());
    EXPECT_TRUE(fillDialog()->isVisible());

    QPointer<frmSelectBrowserToAutoFill> second = fillDialog();
    HideOpenSubForms();
    QTest::mouseClick(window().cmdOpenAutoFillForm, Qt::LeftButton);
    EXPECT_NE(fillDialog(), second.data());
    EXPECT_TRUE(fillDialog()->isVisible());
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

const char SignUpPage[] = R"(<!DOCTYPE html>
<html><head><title>Sign up</title></head><body>
<form action="/sent"><table>
  <tr><td>First name</td><td><input name="first"></td></tr>
  <tr><td>Surname</td><td><input name="last"></td></tr>
  <tr><td>E-mail</td><td><input name="email"></td></tr>
</table><input type="submit" value="Send"></form>
</body></html>
)";

// The sign-up page with a button that makes the page show a box.
QByteArray askingSignUpPage(const char* script) {
    QByteArray page(SignUpPage);
    page.replace("<title>Sign up</title>", "<title>Asking</title>");
    page.replace("</body>", QByteArray("<button id=ask onclick=\"") + script + "\">Ask</button></body>");
    return page;
}

// Real browser windows of the program on the tests' own server.
class FillDialogBrowserTest : public FormFillerTest {
protected:
    void SetUp() override {
        // The browser profile lives for the whole test program, in a folder that outlives this test.
        useBrowserProgramFolder();
        browserProfile();
        setProgramFolder(folder.path());
        FormFillerTest::SetUp();
        server.addPage(QStringLiteral("/one"), SignUpPage);
        server.addPage(QStringLiteral("/two"), SignUpPage);
        server.addPage(QStringLiteral("/unknown"), "<!DOCTYPE html><html><head><title>Unknown</title></head><body>"
                                                   "<form><input name=\"zq\"></form></body></html>");
    }

    void TearDown() override {
        closeAllWindows();
        FormFillerTest::TearDown();
    }

    static QString valueIn(BrowserWindow* browser, const char* name) {
        const PageSnapshot page = snapshotOf(browser);
        const PageElement* field = element(page.document(0), QString::fromLatin1(name));
        return field ? field->value : QStringLiteral("<missing>");
    }

    // Opens the fill dialog from the form filler as the user does and waits until it shows; null when it does not.
    static frmSelectBrowserToAutoFill* openFillDialog() {
        QTest::mouseClick(window().cmdOpenAutoFillForm, Qt::LeftButton);
        return waitFor([] { return fillDialog() && fillDialog()->isVisible(); }) ? fillDialog() : nullptr;
    }

    TestHttpServer server;
};

TEST_F(FillDialogBrowserTest, FillsTheChosenWindowsAndReportsOneClosedSinceTheListWasMade) {
    addIdentities(2, 2);
    BrowserWindow* first = openWindow(server.url(QStringLiteral("/one")));
    BrowserWindow* second = openWindow(server.url(QStringLiteral("/two")));
    frmSelectBrowserToAutoFill* dialog = openFillDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->lsbListOfBRowsersWithForms->count(), 2);
    EXPECT_EQ(dialog->cmbWhichFillSourceDataID->text(), QStringLiteral("id2"));

    second->close();
    ASSERT_TRUE(waitFor([second = QPointer<BrowserWindow>(second)] { return !second; }));
    user.answerNextBox(mb::OK, QStringLiteral("Selected Browser no longer open."));
    dialog->cmdFillAll_Click();
    ASSERT_TRUE(waitFor([dialog] { return !dialog->filling(); }));

    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(fillDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(valueIn(first, "first"), QStringLiteral("First2"));
    EXPECT_EQ(valueIn(first, "last"), QStringLiteral("Last2"));
    EXPECT_EQ(valueIn(first, "email"), QStringLiteral("e2@example.org"));

    // Another identity, the open window ticked: filled, and the dialog closes.
    dialog->cmbWhichFillSourceDataID->setText(QStringLiteral("id1"));
    dialog->cmbWhichFillSourceDataID_Click();
    dialog->lsbListOfBRowsersWithForms->item(0)->setCheckState(Qt::Checked);
    dialog->cmdAutoFill_Click();
    ASSERT_TRUE(waitFor([] { return fillDialog() == nullptr; }));
    EXPECT_EQ(valueIn(first, "first"), QStringLiteral("First1"));
    EXPECT_EQ(valueIn(first, "email"), QStringLiteral("e1@example.org"));
    EXPECT_FALSE(server.requests().join(u' ').contains(QLatin1String("/sent")));
}

// The page changes after the fill read it and before the values are written: the fields it no longer has are
// not filled, the user is told how it went, and the dialog stays for another try.
TEST_F(FillDialogBrowserTest, FieldsThePageLostBeforeTheyWereWrittenAreReportedAndTheDialogStays) {
    addIdentities(1);
    BrowserWindow* page = openWindow(server.url(QStringLiteral("/one")));
    frmSelectBrowserToAutoFill* dialog = openFillDialog();
    ASSERT_NE(dialog, nullptr);
    const struct {
        const char* change;
        const char* message;
        int style;
        const char* first;
        const char* email;
    } cases[] = {
        {"document.body.prepend(document.createElement('p'))", "Error while Auto Filling forms. AF5423430e.",
         mb::Critical, "", ""},
        {"document.querySelector('[name=email]').replaceWith(document.createElement('span'))",
         "1 of the 3 fields to fill on the page could not be filled.", mb::Exclamation, "First1", "<missing>"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(navigateAndWait(page, server.url(QStringLiteral("/one"))));
        user.answerNextBox(mb::OK, QString::fromLatin1(c.message));
        QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
        // The page runs this after the fill's reading, which was asked for first, and before its writing.
        runAsPage(page, QString::fromLatin1(c.change));
        ASSERT_TRUE(waitFor([dialog] { return !dialog->filling(); })) << c.change;
        ASSERT_TRUE(user.allAnswersUsed()) << c.change;
        EXPECT_EQ(user.boxes().last().style, c.style) << c.change;
        EXPECT_EQ(fillDialog(), dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(valueIn(page, "first"), QString::fromLatin1(c.first)) << c.change;
        EXPECT_EQ(valueIn(page, "email"), QString::fromLatin1(c.email)) << c.change;
    }
}

// The window listed at one site is sent on to another before the fill: nothing of the identity goes there,
// the user is told which window it was, and the list is made again from the pages open now.
TEST_F(FillDialogBrowserTest, AWindowThatWentToAnotherSiteSinceItWasListedIsNotFilled) {
    addIdentities(1);
    TestHttpServer otherSite;
    otherSite.addPage(QStringLiteral("/one"), SignUpPage);
    BrowserWindow* page = openWindow(server.url(QStringLiteral("/one")));
    const QPointer<frmSelectBrowserToAutoFill> dialog = openFillDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->lsbListOfBRowsersWithForms->count(), 1);
    const QString listed = dialog->lsbListOfBRowsersWithForms->item(0)->text();

    bool moved = false;
    QObject::connect(page, &BrowserWindow::DocumentComplete,
                     [&moved](const QString&, int frame) { moved |= frame == 0; });
    runAsPage(page, QStringLiteral("location.href = '%1'").arg(otherSite.url(QStringLiteral("/one"))));
    ASSERT_TRUE(waitFor([&moved] { return moved; }));

    user.answerNextBox(mb::OK, QStringLiteral("The window listed as %1 has gone on to another site").arg(listed));
    QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
    const QString otherPort = QStringLiteral(":%1/").arg(otherSite.port());
    ASSERT_TRUE(waitFor([&] {
        return !dialog || (dialog->isEnabled() && dialog->lsbListOfBRowsersWithForms->count() == 1 &&
                           dialog->lsbListOfBRowsersWithForms->item(0)->text().contains(otherPort));
    }));
    ASSERT_TRUE(dialog) << "the dialog stays";
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(valueIn(page, "first"), QString());
    EXPECT_EQ(valueIn(page, "email"), QString());

    // The page the list shows now is the one the user chooses: it is filled.
    QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&dialog] { return !dialog; }));
    EXPECT_EQ(valueIn(page, "first"), QStringLiteral("First1"));
}

TEST_F(FillDialogBrowserTest, APageWithNothingToRecogniseIsReportedAndTheDialogStays) {
    addIdentities(1);
    BrowserWindow* page = openWindow(server.url(QStringLiteral("/unknown")));
    const QPointer<frmSelectBrowserToAutoFill> dialog = openFillDialog();
    ASSERT_TRUE(dialog);

    user.answerNextBox(mb::OK, QStringLiteral("Error while Auto Filling forms. AF5423430e."));
    QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&dialog] { return !dialog || !dialog->filling(); }));
    settle();
    ASSERT_TRUE(dialog) << "the dialog stays";
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(valueIn(page, "zq"), QString());
}

// Fill All tries every listed window: the one with nothing to recognise does not stop the others, and one
// message at the end names it.
TEST_F(FillDialogBrowserTest, FillAllFillsEveryWindowItCanAndNamesTheOnesItCouldNot) {
    addIdentities(1);
    BrowserWindow* unknown = openWindow(server.url(QStringLiteral("/unknown")));
    BrowserWindow* signUp = openWindow(server.url(QStringLiteral("/one")));
    const QPointer<frmSelectBrowserToAutoFill> dialog = openFillDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->lsbListOfBRowsersWithForms->count(), 2);
    const QString unknownEntry = dialog->lsbListOfBRowsersWithForms->item(0)->text();
    const QString signUpEntry = dialog->lsbListOfBRowsersWithForms->item(1)->text();
    ASSERT_TRUE(unknownEntry.endsWith(QStringLiteral("/unknown")));

    user.answerNextBox(mb::OK, unknownEntry);
    QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&dialog] { return !dialog || !dialog->filling(); }));
    settle();
    ASSERT_TRUE(dialog) << "the dialog stays";
    EXPECT_TRUE(user.allAnswersUsed());
    ASSERT_EQ(user.boxes().size(), 1) << "one message";
    EXPECT_FALSE(user.boxes().first().prompt.contains(signUpEntry));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(valueIn(unknown, "zq"), QString());
    EXPECT_EQ(valueIn(signUp, "first"), QStringLiteral("First1"));
    EXPECT_EQ(valueIn(signUp, "email"), QStringLiteral("e1@example.org"));
}

// A window whose page process ended before the dialog opened holds nothing up: the dialog lists and fills the
// other, and once the user reloads the page it is listed again.
TEST_F(FillDialogBrowserTest, AWindowWhosePageEndedBeforeTheDialogOpenedHoldsNothingUp) {
    addIdentities(1);
    BrowserWindow* crashed = openWindow(server.url(QStringLiteral("/one")));
    BrowserWindow* healthy = openWindow(server.url(QStringLiteral("/two")));
    user.answerNextBox(mb::OK, QStringLiteral("stopped working"));
    crashPage(crashed);
    ASSERT_TRUE(waitFor([this] { return user.allAnswersUsed(); }));

    QTest::mouseClick(window().cmdOpenAutoFillForm, Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return fillDialog() && fillDialog()->isVisible() && fillDialog()->isEnabled(); }));
    const QPointer<frmSelectBrowserToAutoFill> dialog = fillDialog();
    ASSERT_EQ(dialog->lsbListOfBRowsersWithForms->count(), 1);
    EXPECT_TRUE(dialog->lsbListOfBRowsersWithForms->item(0)->text().endsWith(QStringLiteral("/two")));
    QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&dialog] { return !dialog; }));
    EXPECT_EQ(valueIn(healthy, "first"), QStringLiteral("First1"));

    QTest::mouseClick(crashed->cmdReloadStop, Qt::LeftButton);
    QTest::mouseClick(window().cmdOpenAutoFillForm, Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return fillDialog() && fillDialog()->isVisible() && fillDialog()->isEnabled(); }));
    EXPECT_EQ(fillDialog()->lsbListOfBRowsersWithForms->count(), 2);
    EXPECT_EQ(user.boxes().size(), 1) << "told once";
}

// The page's process ends while the fill waits for it: the user hears of it once, and the dialog is usable
// again for the page loaded afresh.
TEST_F(FillDialogBrowserTest, AFillOfAPageWhoseProcessEndsLeavesTheDialogUsable) {
    addIdentities(1);
    server.addPage(QStringLiteral("/deep"), CrashingPage);
    BrowserWindow* page = openWindow(server.url(QStringLiteral("/deep")));
    const QPointer<frmSelectBrowserToAutoFill> dialog = openFillDialog();
    ASSERT_TRUE(dialog);
    clickOn(page, QString::fromLatin1(CrashButton));
    ASSERT_TRUE(waitFor([this] { return server.requests().contains(QString::fromLatin1(CrashStarted)); }));

    user.answerNextBox(mb::OK, QStringLiteral("stopped working"));
    QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&dialog] { return !dialog || !dialog->filling(); }));
    ASSERT_TRUE(waitFor([this] { return user.allAnswersUsed(); }));
    settle();
    EXPECT_EQ(user.boxes().size(), 1) << "told once";
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());

    ASSERT_TRUE(navigateAndWait(page, server.url(QStringLiteral("/one"))));
    QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&dialog] { return !dialog; }));
    EXPECT_EQ(valueIn(page, "first"), QStringLiteral("First1"));
}

// One of four windows shows its page's alert: Fill All fills the other three within seconds and names the one
// whose box waits, and the dialog lists all four.
TEST_F(FillDialogBrowserTest, FillAllWhileAPagesAlertWaitsFillsTheOthersAndNamesIt) {
    addIdentities(1);
    server.addPage(QStringLiteral("/three"), SignUpPage);
    server.addPage(QStringLiteral("/asking"), askingSignUpPage("alert('Hello')"));
    QList<BrowserWindow*> fillable;
    for (const char* path : {"/one", "/two", "/three"})
        fillable.append(openWindow(server.url(QString::fromLatin1(path))));
    BrowserWindow* asking = openWindow(server.url(QStringLiteral("/asking")));

    struct Seen {
        bool done = false;
        int listed = -1;
        qint64 fillMs = -1;
    };
    auto seen = std::make_shared<Seen>();
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&, seen] {
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen->done)
            return;
        seen->done = true;
        // With the box up, the user turns to the form filler and fills every page.
        const QPointer<frmSelectBrowserToAutoFill> dialog = openFillDialog();
        if (dialog) {
            seen->listed = dialog->lsbListOfBRowsersWithForms->count();
            user.answerNextBox(mb::OK, QStringLiteral("Answer the box in the window \"Asking\" first"));
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
            if (QTest::qWaitFor([&dialog] { return !dialog || !dialog->filling(); }, PatienceMs))
                seen->fillMs = clock.elapsed();
        }
        if (box)
            box->button(QMessageBox::Ok)->click();
    });
    person.start(50);
    clickOn(asking, QStringLiteral("ask"));
    ASSERT_TRUE(waitFor([&] { return seen->done; }));
    person.stop();

    EXPECT_EQ(seen->listed, 4) << "every window with a form is listed";
    ASSERT_GE(seen->fillMs, 0) << "the fill ended";
    EXPECT_LT(seen->fillMs, BrowserWindow::answerLimit()) << "no window waited out its time limit";
    EXPECT_TRUE(user.allAnswersUsed());
    ASSERT_EQ(user.boxes().size(), 1) << "one message";
    EXPECT_TRUE(user.boxes().first().prompt.contains(QStringLiteral("/asking")));
    for (BrowserWindow* page : fillable)
        EXPECT_EQ(valueIn(page, "first"), QStringLiteral("First1")) << page->LocationURL().toStdString();
    EXPECT_EQ(valueIn(asking, "first"), QString()) << "nothing went under the box";
}

// While a page's confirm waits, which holds every page up, the dialog says at once which box to answer.
TEST_F(FillDialogBrowserTest, WhileAPagesConfirmWaitsTheDialogSaysWhichBoxToAnswer) {
    addIdentities(1);
    server.addPage(QStringLiteral("/asking"), askingSignUpPage("confirm('Sure?')"));
    openWindow(server.url(QStringLiteral("/one")));
    BrowserWindow* asking = openWindow(server.url(QStringLiteral("/asking")));

    auto told = std::make_shared<qint64>(-1);
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&, told] {
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || *told >= 0)
            return;
        user.answerNextBox(mb::OK, QStringLiteral("Answer the box in the window \"Asking\" first"));
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(window().cmdOpenAutoFillForm, Qt::LeftButton);
        (void)QTest::qWaitFor([this] { return user.allAnswersUsed(); }, PatienceMs);
        *told = clock.elapsed();
        if (box)
            box->button(QMessageBox::Cancel)->click();
    });
    person.start(50);
    clickOn(asking, QStringLiteral("ask"));
    ASSERT_TRUE(waitFor([&] { return *told >= 0; }));
    person.stop();
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_LT(*told, BrowserWindow::answerLimit()) << "said at once";
    EXPECT_TRUE(waitFor([] { return fillDialog() == nullptr; }));
}

// A page that stops working after the list was made is named in Fill All's message with the other windows.
TEST_F(FillDialogBrowserTest, FillAllNamesAWindowWhosePageEndedAfterTheListWasMade) {
    addIdentities(1);
    BrowserWindow* healthy = openWindow(server.url(QStringLiteral("/one")));
    BrowserWindow* crashed = openWindow(server.url(QStringLiteral("/two")));
    const QPointer<frmSelectBrowserToAutoFill> dialog = openFillDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->lsbListOfBRowsersWithForms->count(), 2);
    const QString crashedEntry = dialog->lsbListOfBRowsersWithForms->item(1)->text();
    ASSERT_TRUE(crashedEntry.endsWith(QStringLiteral("/two")));

    user.answerNextBox(mb::OK, QStringLiteral("stopped working"));
    crashPage(crashed);
    ASSERT_TRUE(waitFor([this] { return user.allAnswersUsed(); }));

    user.answerNextBox(mb::OK, crashedEntry);
    QTest::mouseClick(dialog->cmdFillAll, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&dialog] { return !dialog || !dialog->filling(); }));
    settle();
    EXPECT_TRUE(user.allAnswersUsed()) << "the final message names the window";
    EXPECT_EQ(user.boxes().size(), 2);
    ASSERT_TRUE(dialog) << "the dialog stays";
    EXPECT_EQ(valueIn(healthy, "first"), QStringLiteral("First1"));
}

} // namespace
