/*
 * Tests printing the password listing from its dialog: the options that shape it, the
 * confirmations and password check before it, the PDF file that replaces a missing printer, and
 * what happens when printing is cancelled or the session ends midway. The fixtures build on each
 * other: PrintDialogTest replaces the printer hooks and runs code inside the open dialog,
 * PdfPrinting adds a temporary target file and an accepted password, and SessionEndDuringAPrint
 * adds the way the session ends. Hooks, answers and actions are set up before the dialog opens,
 * because OpenSubForm holds the test until the dialog is closed.
 */
#include "PrintingByHand.h"
#include "RecordsFixture.h"

#include "records/frmPrintPasswords.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "support/TempProgramFolder.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

namespace {

// The sub-form number that OpenSubForm takes, and also the dialog's index in gSubForms.
constexpr qint32 PrintForm = 12;
// The boxes come in a fixed order: Hardcopy first, then the password check with Sorry if it fails,
// then AboutToPrint where a printer exists or NoPrinter where none does.
const QString Hardcopy = QStringLiteral("Are you sure you want to produce a hardcopy");
const QString AboutToPrint = QStringLiteral("About to print password and accout details to default printer.");
const QString Sorry = QStringLiteral("Sorry.  Cannot print user account details without the correct user password.");
const QString NoPrinter = QStringLiteral("No printer is installed on this computer.");

using PrintCall = std::tuple<qint32, qint32, qint16>;

// Starts each test with two services, Bank and Mail, and puts the printing hooks back afterwards.
class PrintDialogTest : public PasswordScreenTest {
protected:
    void SetUp() override {
        PasswordScreenTest::SetUp();
        addServices({QStringLiteral("Bank"), QStringLiteral("Mail")});
    }

    void TearDown() override {
        // The hooks are global and the recording one captures this fixture, so they have to go
        // before the fixture does.
        SetPrintDestinations({});
        SetListingPrinter(nullptr);
        PasswordScreenTest::TearDown();
    }

    // A desktop with a printer; the listing is recorded instead of printed.
    void recordPrints() {
        // The first function says whether a printer exists, the second gives the file the user
        // picks for a PDF. With a printer present no file is needed.
        SetPrintDestinations({[] { return true; }, [] { return QString(); }});
        SetListingPrinter([this](qint32 method, qint32 detailLevel, qint16 fontSize) {
            calls.append({method, detailLevel, fontSize});
            return 0;
        });
    }

    // Opens the dialog as the preferences window does and runs action on it; the dialog is closed afterwards.
    static void withDialog(const std::function<void(frmPrintPasswords&)>& action) {
        // Queued before the dialog exists and run once it is modal. After OpenSubForm has been
        // called there is no chance to do so.
        whenModal([action] {
            auto* dialog = qobject_cast<frmPrintPasswords*>(gSubForms[PrintForm].data());
            // A failed ASSERT leaves this lambda only. It keeps the action from using a null
            // dialog, while the test itself goes on to its later checks.
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
            dialog->cmdDone_Click();
        });
        OpenSubForm(PrintForm, 1, 0, true);
    }

    QList<PrintCall> calls;
};

// The chosen option's index becomes the detail level, and sizes 0 to 3 become 8, 10, 12 and 14
// points. With nothing chosen the dialog prints detail level 2 in 8 points.
TEST_F(PrintDialogTest, PrintsOnceWithTheChosenModeAndSize) {
    recordPrints();
    // Result 1 accepts the password. It is set once and holds for all the cases.
    answerPasswordChecks(1);
    const struct {
        int mode; // the option chosen, -1 for none
        int size;
        PrintCall expected;
    } cases[] = {
        {-1, -1, {1, 2, 8}}, {0, 3, {1, 0, 14}}, {1, 1, {1, 1, 10}}, {2, 2, {1, 2, 12}}, {-1, 0, {1, 2, 8}},
    };
    for (const auto& c : cases) {
        calls.clear();
        user.answerNextBox(mb::OK, Hardcopy);
        user.answerNextBox(mb::OK, AboutToPrint);
        withDialog([&c](frmPrintPasswords& dialog) {
            // -1 leaves the option alone, so the row tests the dialog's own default. Each case
            // opens the dialog anew.
            if (c.mode >= 0)
                dialog.optPrintMode[c.mode]->setChecked(true);
            if (c.size >= 0)
                dialog.OptFontSize[c.size]->setChecked(true);
            dialog.cmdPrint_Click();
        });
        // Comparing the whole list also catches a second print of the same listing.
        EXPECT_EQ(calls, QList<PrintCall>{c.expected}) << c.mode << " " << c.size;
        EXPECT_TRUE(user.allAnswersUsed());
    }
}

// Each row stops at a different gate and lists exactly the boxes met up to there, so both a
// skipped gate and a gate passed wrongly show up.
TEST_F(PrintDialogTest, NothingIsPrintedWithoutBothConfirmationsAndThePassword) {
    recordPrints();
    const struct {
        const char* what;
        QList<std::pair<int, QString>> answers;
        // 1 accepts the password, 2 stands for a wrong one and 3 for a cancelled entry. The last
        // two lead to the same Sorry box.
        qint32 passwordResult;
    } cases[] = {
        {"hardcopy question cancelled", {{mb::Cancel, Hardcopy}}, 1},
        {"password entry cancelled", {{mb::OK, Hardcopy}, {mb::OK, Sorry}}, 3},
        {"wrong password", {{mb::OK, Hardcopy}, {mb::OK, Sorry}}, 2},
        {"printing cancelled", {{mb::OK, Hardcopy}, {mb::Cancel, AboutToPrint}}, 1},
    };
    for (const auto& c : cases) {
        answerPasswordChecks(c.passwordResult);
        for (const auto& [answer, text] : c.answers)
            user.answerNextBox(answer, text);
        withDialog([](frmPrintPasswords& dialog) { dialog.cmdPrint_Click(); });
        EXPECT_TRUE(calls.isEmpty()) << c.what;
        EXPECT_TRUE(user.allAnswersUsed()) << c.what;
    }
}

// Leaves the listing printer hook unset, so the real listing is produced and written to a file in
// a temporary folder that goes with the test.
class PdfPrinting : public PrintDialogTest {
protected:
    void SetUp() override {
        PrintDialogTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("listing.pdf"));
        answerPasswordChecks(1);
    }

    // Logs in again with only the form filler shown at start-up.
    void logInWithTheFormFillerAlone() {
        closeSession();
        // Stored while no session is open, so the next login reads the changed start-up choice.
        storePreferences(Alice, AlicePassword, [](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = 1; });
        logInThroughTheWindow(Alice, AlicePassword);
        settle();
        // These fatal checks leave just this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE so
        // that the test stops too.
        ASSERT_EQ(gLoggedInUserName, Alice);
        ASSERT_FALSE(gPasswordScreenLoaded);
    }

    void withoutPrinter(const QString& chosenFile) {
        // The path is captured by value because the hook is called long after this function has
        // returned. An empty path stands for a dismissed file choice.
        SetPrintDestinations({[] { return false; }, [chosenFile] { return chosenFile; }});
    }

    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PdfPrinting, WithoutAPrinterTheListingGoesToAPrivatePdfFile) {
    withoutPrinter(pdf);
    user.answerNextBox(mb::OK, Hardcopy);
    user.answerNextBox(mb::OK, NoPrinter);
    // A third box follows the finished file and tells the user where the listing went.
    user.answerNextBox(mb::OK, QStringLiteral("saved to the file"));
    withDialog([](frmPrintPasswords& dialog) {
        dialog.optPrintMode[0]->setChecked(true);
        dialog.cmdPrint_Click();
    });
    EXPECT_TRUE(user.allAnswersUsed());
    ASSERT_TRUE(QFile::exists(pdf));
    // The mask 0x0077 picks the group and other permission bits. All of them must be off, as the
    // file holds passwords in plain text and is meant for its owner alone.
    EXPECT_EQ(QFile::permissions(pdf) & 0x0077, QFileDevice::Permissions());
    const QString text = pdfText(pdf);
    // Samples names, a user name and a password from both services, so a listing that stops after
    // the first record fails.
    for (const char* expected : {"Bank", "Mail", "user-Bank", "pw-Mail", "Password:"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // The main fields only.
    EXPECT_FALSE(text.contains(QStringLiteral("Setup Date:"))) << text.toStdString();
}

TEST_F(PdfPrinting, DecliningThePdfOfferWritesNothing) {
    const struct {
        const char* what;
        int answer;
        QString chosenFile;
    } cases[] = {
        {"offer cancelled", mb::Cancel, QStringLiteral("unused")},
        {"file choice cancelled", mb::OK, QString()},
    };
    for (const auto& c : cases) {
        // Just the emptiness of chosenFile matters. "unused" turns into the real path, so a file
        // written despite the cancelled offer would land exactly where the test looks for it.
        withoutPrinter(c.chosenFile.isEmpty() ? QString() : pdf);
        user.answerNextBox(mb::OK, Hardcopy);
        user.answerNextBox(c.answer, NoPrinter);
        withDialog([](frmPrintPasswords& dialog) { dialog.cmdPrint_Click(); });
        EXPECT_TRUE(user.allAnswersUsed()) << c.what;
        EXPECT_FALSE(QFile::exists(pdf)) << c.what;
    }
}

// With only the form filler shown at start-up no password screen has read the services: the print reads them.
TEST_F(PdfPrinting, APrintWithOnlyTheFormFillerAtStartUpListsEveryService) {
    // Bank and Mail were stored by SetUp and survive the new login, so they are the records the
    // print has to find.
    ASSERT_NO_FATAL_FAILURE(logInWithTheFormFillerAlone());

    withoutPrinter(pdf);
    user.answerNextBox(mb::OK, Hardcopy);
    user.answerNextBox(mb::OK, NoPrinter);
    user.answerNextBox(mb::OK, QStringLiteral("saved to the file"));
    printFromThePreferences([](frmPrintPasswords& dialog) { clickOption(*dialog.optPrintMode[0]); });

    EXPECT_TRUE(user.allAnswersUsed());
    const QString text = pdfText(pdf);
    // The number in front is the record's position, counted from 1. It shows that the print starts
    // at the first service and keeps the table's order.
    for (const char* expected : {"1: Service Name:Bank,", "Password:pw-Bank,", "2: Service Name:Mail,"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Setup Date:"))) << "the main fields only";
    EXPECT_FALSE(gRsISPDetails) << "the print's own record sets are closed again";
}

// A long listing shows its progress in a window of its own, whose Cancel stops the printing; the part
// printed so far is not left behind.
TEST_F(PdfPrinting, CancelInTheProgressWindowStopsAndRemovesThePartPrinted) {
    QStringList names;
    // 150 services keep the printing going long enough for the progress window to be caught
    // partway.
    for (int n = 1; n <= 150; ++n)
        names << QStringLiteral("Service%1").arg(n);
    addServices(names);
    withoutPrinter(pdf);
    user.answerNextBox(mb::OK, Hardcopy);
    user.answerNextBox(mb::OK, NoPrinter);
    QString progressTitle;
    int shownAt = -1;
    // The user waits until the progress window shows how far printing has come, then clicks its Cancel.
    QTimer clicker;
    // With interval 0 the timer fires whenever events are processed, also while the listing is
    // printing.
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        // The print dialog is modal as well. The cast filters it out, and a value above 0 means
        // that printing has really moved on.
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!progress || !progress->isVisible() || progress->value() <= 0)
            return;
        // Title and value are read before the click, since Cancel may take the window away.
        progressTitle = progress->windowTitle();
        shownAt = progress->value();
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        clicker.stop();
    });
    clicker.start();
    withDialog([](frmPrintPasswords& dialog) {
        dialog.optPrintMode[2]->setChecked(true);
        QTest::mouseClick(dialog.cmdPrint, Qt::LeftButton);
    });
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(progressTitle, QStringLiteral("Tarvik - Print Password Details"));
    EXPECT_GT(shownAt, 0);
    // A value strictly between 0 and 150 proves that the cancel came in the middle and not after
    // the last service.
    EXPECT_LT(shownAt, names.size());
    EXPECT_FALSE(QFile::exists(pdf));
    // Neither the progress window nor the print dialog may still be blocking the application.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Ways the user ends or locks the session while a listing prints; the box each asks first, if any.
struct SessionEnding {
    const char* name;
    // Null where the ending asks nothing. Otherwise the test queues an OK for this question just
    // before the ending starts.
    const char* question;
    std::function<void(ScriptedDesktop&)> end;
    // Tells the two outcomes apart: a lock keeps the user logged in, while the other endings log
    // the user out and close the dialog.
    bool locks;
};

void chooseFromTheTray(ScriptedDesktop& user, const char* entry) {
    // The choice is queued before the tray click that pops up the menu.
    user.chooseNextMenuItem(QString::fromLatin1(entry));
    user.clickTray(DesktopBackend::TrayRightButtonUp);
}

// The cases below point into this array by index, so a changed order or an added entry has to be
// matched there.
const SessionEnding Endings[] = {
    {"log-out", "Are you sure you want to log out?", [](ScriptedDesktop& user) { chooseFromTheTray(user, "Log Out"); },
     false},
    {"quit", "Are you sure you want to completely close Tarvik?",
     [](ScriptedDesktop& user) { chooseFromTheTray(user, "Close TVK"); }, false},
    {"lock", nullptr, [](ScriptedDesktop& user) { chooseFromTheTray(user, "Lock User Out"); }, true},
    // The lock-out minutes pass without the user's input.
    {"idle lock", nullptr,
     [](ScriptedDesktop&) {
         gCurrentUser.AUTOLOCKOUT = true;
         gCurrentUser.TIME_TO_LOCKOUT = 1;
         // The handler is called directly with the limit at 1 minute, so the lock comes without
         // real waiting.
         LoginWindow().LockOutTimer_Timer();
     },
     true},
};

struct EndingCase {
    const SessionEnding* ending;
    bool passwordScreen;
};

// The test framework finds this overload next to the type and uses it to print a readable case
// name in place of raw bytes.
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.ending->name << (c.passwordScreen ? " with the password screen" : " with the form filler alone");
}

class SessionEndDuringAPrint : public PdfPrinting, public testing::WithParamInterface<EndingCase> {};

// The session ends or locks from the tray while the listing's progress window shows: the listing goes no further,
// its file goes, and nothing of the session shows after it.
TEST_P(SessionEndDuringAPrint, EndsTheListingAndRemovesItsFile) {
    const SessionEnding& ending = *GetParam().ending;
    QStringList names;
    for (int n = 1; n <= 150; ++n)
        names << QStringLiteral("Service%1").arg(n);
    if (GetParam().passwordScreen) {
        addServices(names);
    } else {
        ASSERT_NO_FATAL_FAILURE(logInWithTheFormFillerAlone());
        // Without a password screen the services go straight into the session, so the screen stays
        // unloaded and the print has to read them itself.
        addSessionServices(names);
    }
    withoutPrinter(pdf);
    user.answerNextBox(mb::OK, Hardcopy);
    user.answerNextBox(mb::OK, NoPrinter);

    qsizetype boxesBeforeEnd = -1;
    int progressAfterEnd = 0;
    // The connection below lives as long as this object. Declared after the counter, it is
    // destroyed first, so no late signal can reach the counter once that is gone.
    QObject watch;
    QTimer whilePrinting;
    whilePrinting.setInterval(0);
    QObject::connect(&whilePrinting, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!progress || !progress->isVisible() || progress->value() <= 0)
            return;
        // Stopped before the ending runs, because the ending processes events of its own and the
        // timer would otherwise start it a second time.
        whilePrinting.stop();
        // Counts every step of the bar from here on. A listing that ignores the ending would move
        // it further.
        QObject::connect(progress->findChild<QProgressBar*>(), &QProgressBar::valueChanged, &watch,
                         [&] { ++progressAfterEnd; });
        if (ending.question)
            user.answerNextBox(mb::OK, QString::fromLatin1(ending.question));
        // Taken before the ending's own question opens, which is why the later loop skips one box
        // when there is a question.
        boxesBeforeEnd = user.boxes().size();
        ending.end(user);
    });
    whilePrinting.start();
    whenModal([] {
        // The ending may delete the dialog while the click on Print is still being handled. The
        // QPointer then turns null, and the check before Done keeps the test off a deleted window.
        const QPointer<frmPrintPasswords> dialog = qobject_cast<frmPrintPasswords*>(gSubForms[PrintForm].data());
        ASSERT_TRUE(dialog);
        QTest::mouseClick(dialog->optPrintMode[2], Qt::LeftButton);
        QTest::mouseClick(dialog->cmdPrint, Qt::LeftButton);
        if (dialog && dialog->isVisible())
            QTest::mouseClick(dialog->cmdDone, Qt::LeftButton);
    });
    OpenSubForm(PrintForm, 1, 0, true);
    // Gives delayed work time to show itself, such as a late message box or a listing that carries
    // on.
    QTest::qWait(50);
    settle();

    ASSERT_GE(boxesBeforeEnd, 0) << "the progress window never showed";
    EXPECT_FALSE(QFile::exists(pdf)) << "the unfinished listing is left in its file";
    EXPECT_EQ(progressAfterEnd, 0) << "the listing ran on";
    EXPECT_TRUE(user.allAnswersUsed());
    // If two boxes had come before, a log-out's question is box 2 and the search starts at 3. A
    // lock asks nothing, so there it starts at 2.
    for (qsizetype i = boxesBeforeEnd + (ending.question ? 1 : 0); i < user.boxes().size(); ++i)
        ADD_FAILURE() << "a box after the session ended or locked: " << user.boxes()[i].prompt.toStdString();
    if (ending.locks) {
        EXPECT_EQ(gSessionLocked, 1);
        EXPECT_EQ(gLoggedInUserName, Alice);
    } else {
        EXPECT_TRUE(gLoggedInUserName.isEmpty());
        EXPECT_EQ(gSubForms[PrintForm], nullptr);
    }
    // A hidden progress window may still exist here. Just a visible one counts as left behind.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(window) && window->isVisible()) << "the progress window stays";
}

// Pairs each of the four endings with both starts, with the password screen loaded and with the
// form filler alone, which makes eight cases.
INSTANTIATE_TEST_SUITE_P(TrayAndLockOut, SessionEndDuringAPrint,
                         testing::Values(EndingCase{&Endings[0], true}, EndingCase{&Endings[0], false},
                                         EndingCase{&Endings[1], true}, EndingCase{&Endings[1], false},
                                         EndingCase{&Endings[2], true}, EndingCase{&Endings[2], false},
                                         EndingCase{&Endings[3], true}, EndingCase{&Endings[3], false}));

} // namespace
