#include "PrintingByHand.h"
#include "RecordsFixture.h"

#include "records/frmPrintPasswords.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "support/TempProgramFolder.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

namespace {

constexpr qint32 PrintForm = 12;
const QString Hardcopy = QStringLiteral("Are you sure you want to produce a hardcopy");
const QString AboutToPrint = QStringLiteral("About to print password and accout details to default printer.");
const QString Sorry = QStringLiteral("Sorry.  Cannot print user account details without the correct user password.");
const QString NoPrinter = QStringLiteral("No printer is installed on this computer.");

using PrintCall = std::tuple<qint32, qint32, qint16>;

class PrintDialogTest : public PasswordScreenTest {
protected:
    void SetUp() override {
        PasswordScreenTest::SetUp();
        addServices({QStringLiteral("Bank"), QStringLiteral("Mail")});
    }

    void TearDown() override {
        SetPrintDestinations({});
        SetListingPrinter(nullptr);
        PasswordScreenTest::TearDown();
    }

    // A desktop with a printer; the listing is recorded instead of printed.
    void recordPrints() {
        SetPrintDestinations({[] { return true; }, [] { return QString(); }});
        SetListingPrinter([this](qint32 method, qint32 detailLevel, qint16 fontSize) {
            calls.append({method, detailLevel, fontSize});
            return 0;
        });
    }

    // Opens the dialog as the preferences window does and runs action on it; the dialog is closed afterwards.
    static void withDialog(const std::function<void(frmPrintPasswords&)>& action) {
        whenModal([action] {
            auto* dialog = qobject_cast<frmPrintPasswords*>(gSubForms[PrintForm].data());
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
            dialog->cmdDone_Click();
        });
        OpenSubForm(PrintForm, 1, 0, true);
    }

    QList<PrintCall> calls;
};

TEST_F(PrintDialogTest, PrintsOnceWithTheChosenModeAndSize) {
    recordPrints();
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
            if (c.mode >= 0)
                dialog.optPrintMode[c.mode]->setChecked(true);
            if (c.size >= 0)
                dialog.OptFontSize[c.size]->setChecked(true);
            dialog.cmdPrint_Click();
        });
        EXPECT_EQ(calls, QList<PrintCall>{c.expected}) << c.mode << " " << c.size;
        EXPECT_TRUE(user.allAnswersUsed());
    }
}

TEST_F(PrintDialogTest, NothingIsPrintedWithoutBothConfirmationsAndThePassword) {
    recordPrints();
    const struct {
        const char* what;
        QList<std::pair<int, QString>> answers;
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

class PdfPrinting : public PrintDialogTest {
protected:
    void SetUp() override {
        PrintDialogTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("listing.pdf"));
        answerPasswordChecks(1);
    }

    void withoutPrinter(const QString& chosenFile) {
        SetPrintDestinations({[] { return false; }, [chosenFile] { return chosenFile; }});
    }

    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PdfPrinting, WithoutAPrinterTheListingGoesToAPrivatePdfFile) {
    withoutPrinter(pdf);
    user.answerNextBox(mb::OK, Hardcopy);
    user.answerNextBox(mb::OK, NoPrinter);
    user.answerNextBox(mb::OK, QStringLiteral("saved to the file"));
    withDialog([](frmPrintPasswords& dialog) {
        dialog.optPrintMode[0]->setChecked(true);
        dialog.cmdPrint_Click();
    });
    EXPECT_TRUE(user.allAnswersUsed());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(QFile::permissions(pdf) & 0x0077, QFileDevice::Permissions());
    const QString text = pdfText(pdf);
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
    closeSession();
    storePreferences(Alice, AlicePassword, [](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = 1; });
    logInThroughTheWindow(Alice, AlicePassword);
    settle();
    ASSERT_EQ(gLoggedInUserName, Alice);
    ASSERT_FALSE(gPasswordScreenLoaded);

    withoutPrinter(pdf);
    user.answerNextBox(mb::OK, Hardcopy);
    user.answerNextBox(mb::OK, NoPrinter);
    user.answerNextBox(mb::OK, QStringLiteral("saved to the file"));
    printFromThePreferences([](frmPrintPasswords& dialog) { clickOption(*dialog.optPrintMode[0]); });

    EXPECT_TRUE(user.allAnswersUsed());
    const QString text = pdfText(pdf);
    for (const char* expected : {"1: Service Name:Bank,", "Password:pw-Bank,", "2: Service Name:Mail,"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Setup Date:"))) << "the main fields only";
    EXPECT_FALSE(gRsISPDetails) << "the print's own record sets are closed again";
}

// A long listing shows its progress in a window of its own, whose Cancel stops the printing; the part
// printed so far is not left behind.
TEST_F(PdfPrinting, CancelInTheProgressWindowStopsAndRemovesThePartPrinted) {
    QStringList names;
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
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!progress || !progress->isVisible() || progress->value() <= 0)
            return;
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
    EXPECT_LT(shownAt, names.size());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
