/*
 * Damages pages of a user's database file and checks that the screens go on working with what is
 * still readable. Each test prepares a closed file, damages a page, queues the expected message
 * boxes and then logs in through the window, which meets the damage. The boxes are then counted,
 * so that a second report or a raw engine error fails the test. Beyond showing services, the tests
 * cover saving, removing and printing. Answers must be queued before the action that raises their
 * boxes, in the order in which the boxes appear.
 */
#include "DamagedServicesFixture.h"
#include "PrintingByHand.h"
#include "RecordsFixture.h"

#include "records/frmInsertISP.h"
#include "shell/SessionState.h"
#include "support/UserInput.h"
#include "userdb/ServiceRecord.h"
#include "widgets/AutoFillComboBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

using DamagedAccountTest = PasswordScreenTest;

TEST_F(DamagedAccountTest, UnreadableServicesAreReportedOnceWithTheirNumberAndTheRestAreShown) {
    QStringList names;
    // The number is padded to two digits, service01 to service80, so that order by name is also
    // the order of creation.
    for (int n = 1; n <= 80; ++n)
        names << QStringLiteral("service%1").arg(n, 2, 10, QLatin1Char('0'));
    addServices(names);
    // The session ends before the damage is done, so the next log-in has to read the damaged page
    // from the file.
    closeSession();
    // The file's last page holds the newest services.
    damageDatabasePage(Alice, databasePageCount(Alice));
    user.answerNextBox(mb::OK, QStringLiteral("of this account could not be read because its User Database is damaged; "
                                              "the other records can still be used.\r\nPlease restore this account's "
                                              "database from a backup"));

    logInThroughTheWindow(Alice, AlicePassword);
    // The screen shows first; its services are read once it is painted.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !user.boxes().empty(); }, 5000));
    settle();

    ASSERT_EQ(gLoggedInUserName, Alice);
    ASSERT_TRUE(user.allAnswersUsed());
    ASSERT_EQ(user.boxes().size(), 1) << "one report, no box per record";
    // The count stands at the start of the prompt, before the part matched by the queued answer.
    // How many services share the last page is not fixed, so the number is read from the report
    // and compared with the list.
    const QRegularExpressionMatch reported =
        QRegularExpression(QStringLiteral("^(\\d+) service records? ")).match(user.boxes().front().prompt);
    ASSERT_TRUE(reported.hasMatch()) << user.boxes().front().prompt.toStdString();
    const int unreadable = reported.captured(1).toInt();
    const QStringList shown = serviceList();
    EXPECT_GT(unreadable, 0);
    EXPECT_EQ(shown.size(), names.size() - unreadable);
    EXPECT_FALSE(shown.isEmpty()) << "the services on undamaged pages stay usable";
    // The first services lie on pages the damage did not touch; each shown service is itself.
    EXPECT_EQ(shown.first(), names.first());
    // Choosing a name must load that very service. The user name in the field carries the service
    // name too, so a record joined to another service's details would show up here.
    for (const QString& name : shown) {
        activate();
        screen().cmbService->setFocus(Qt::MouseFocusReason);
        userinput::retype(name);
        userinput::press(Qt::Key_Return);
        EXPECT_EQ(gCurrentServiceRecord.isp_name, name);
        EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-") + name);
    }
    // Going through the readable services must not bring up the report again.
    EXPECT_EQ(user.boxes().size(), 1);
}

// The screen as the user steps through it with the Next button from the first service: the names shown.
QStringList stepThroughWithNext(frmISPDetails& screen, int steps) {
    QStringList shown{gCurrentServiceRecord.isp_name};
    for (int i = 0; i < steps; ++i) {
        QTest::mouseClick(screen.cmdNextRecord, Qt::LeftButton);
        if (gCurrentServiceRecord.isp_name != shown.last()) {
            shown << gCurrentServiceRecord.isp_name;
            EXPECT_EQ(screen.txtfields[2]->text(), QStringLiteral("user-") + shown.last());
        }
    }
    return shown;
}

TEST_F(DamagedServiceTablesTest, DamageAnywhereInTheServiceTablesIsOneReportAndTheReadableServicesAreShown) {
    const QSet<QString> everything(names.cbegin(), names.cend());
    const QString first = names.first();
    // The search for pages damages the file as it goes, which is one reason why the cases below
    // begin by restoring it.
    const auto details2Page =
        rowPage(QStringLiteral("ISPDetails2"), [&](const QSet<QString>& lost) { return lost.contains(first); });
    // Sparing both the first and the last service gives a page from the middle, so the screen can
    // open on its first service before the loss is met.
    const auto middlePage = rowPage(QStringLiteral("ISPDetails"), [&](const QSet<QString>& lost) {
        return !lost.contains(first) && !lost.contains(names.last());
    });
    ASSERT_TRUE(details2Page && middlePage);
    // A table's root leads to its rows, so damage there loses all 80 services, in the second table
    // as well because a service needs its row in both. An index only points to rows: without it
    // the tables can still be read through, and nothing is lost.
    const struct {
        const char* what;
        qint64 page;
        QSet<QString> lost;
    } cases[] = {
        {"the root of the first table", rootPages.value(QStringLiteral("ISPDetails")), everything},
        {"the root of the first table's index", rootPages.value(QStringLiteral("ISPDetails.main")), {}},
        {"the root of the second table", rootPages.value(QStringLiteral("ISPDetails2")), everything},
        {"the root of the second table's index", rootPages.value(QStringLiteral("ISPDetails2.index_ispdetails2")), {}},
        // Met when the first service is shown, before the read-ahead.
        {"the second table's page of the first services", details2Page->page, details2Page->lost},
        // Met by the read-ahead.
        {"a page in the middle of the first table", middlePage->page, middlePage->lost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restoreCleanFile();
        damageDatabasePage(Alice, c.page);
        // The boxes of earlier cases stay in the list, so this case counts from here.
        const qsizetype before = user.boxes().size();
        user.answerNextBox(mb::OK, DamageText);

        logInThroughTheWindow(Alice, AlicePassword);
        EXPECT_TRUE(QTest::qWaitFor([&] { return user.boxes().size() > before; }, 5000));
        // The wait above ends at the first box; this one leaves time for a second report, which
        // the count below would catch.
        QTest::qWait(100);
        settle();
        ASSERT_EQ(gLoggedInUserName, Alice);
        QStringList readable;
        for (const QString& name : names)
            if (!c.lost.contains(name))
                readable << name;
        EXPECT_EQ(serviceList(), readable);
        EXPECT_EQ(screen().txtNoofRecords->text(), QString::number(readable.size()));
        activate();
        // With nothing readable there is no current service to start stepping from.
        if (!readable.isEmpty()) {
            EXPECT_EQ(stepThroughWithNext(screen(), ServiceCount), readable);
        }

        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_EQ(user.boxes().size(), before + 1) << "one report, once";
        for (qsizetype i = before; i < user.boxes().size(); ++i) {
            EXPECT_TRUE(user.boxes()[i].prompt.contains(DamageText)) << user.boxes()[i].prompt.toStdString();
            EXPECT_FALSE(user.boxes()[i].prompt.contains(QStringLiteral("Error No"))) << "no raw engine error";
        }
        // The next case replaces the database file, so the session must have let go of it.
        closeSession();
    }
}

TEST_F(DamagedServiceTablesTest, ASaveThatMeetsTheDamageIsRefusedWithTheDamageReport) {
    // A damaged index reads through, but a new service must be written into it.
    ASSERT_NO_FATAL_FAILURE(logInWithDamagedIndex());

    user.answerNextBox(mb::OK, QStringLiteral("could not be saved, because the User Database for this account is "
                                              "damaged"));
    withEditor(InsertForm, [](frmInsertISP& editor) {
        userinput::clickInto(*editor.cmbServiceName);
        userinput::type(QStringLiteral("newcomer"));
        userinput::press(Qt::Key_Tab);
        QTest::mouseClick(editor.cmdConfirm, Qt::LeftButton);
    });

    EXPECT_TRUE(user.allAnswersUsed());
    // The report at log-in and the refusal of the save.
    ASSERT_EQ(user.boxes().size(), 2);
    EXPECT_FALSE(user.boxes().back().prompt.contains(QStringLiteral("3049"))) << "no raw engine error";
    EXPECT_EQ(serviceList(), names) << "nothing half-written";
}

TEST_F(DamagedServiceTablesTest, ARemovalThatMeetsTheDamageIsRefusedWithTheDamageReport) {
    // A damaged index reads through, but a removal must change it.
    ASSERT_NO_FATAL_FAILURE(logInWithDamagedIndex());
    const QString shown = gCurrentServiceRecord.isp_name;

    // Agreeing to the question lets the removal go ahead, so that it is the damaged index that
    // stops it and not the user.
    user.answerNextBox(mb::OK, QStringLiteral("Are you sure you wish to remove the current record?"));
    user.answerNextBox(mb::OK, QStringLiteral("could not be removed, because the User Database for this account is "
                                              "damaged"));
    activate();
    QTest::mouseClick(screen().cmdRemove, Qt::LeftButton);

    EXPECT_TRUE(user.allAnswersUsed());
    // The report at log-in, the question and the refusal.
    ASSERT_EQ(user.boxes().size(), 3);
    EXPECT_FALSE(user.boxes().back().prompt.contains(QStringLiteral("3049"))) << "no raw engine error";
    EXPECT_EQ(serviceList(), names) << "nothing half-removed";
    // The refused removal must also leave the screen on the service it was showing.
    EXPECT_EQ(gCurrentServiceRecord.isp_name, shown);
}

// A print meets the damage itself when only the form filler was shown at start-up, or finds it left out at log-in
// when the password screen was: either way the listing holds the readable services, each once, and says how many
// it leaves out.
TEST_F(DamagedServiceTablesTest, APrintLeavesOutTheUnreadableServicesAndSaysHowMany) {
    const auto middlePage = rowPage(QStringLiteral("ISPDetails"), [&](const QSet<QString>& lost) {
        return !lost.contains(names.first()) && !lost.contains(names.last());
    });
    ASSERT_TRUE(middlePage);
    const QSet<QString> everything(names.cbegin(), names.cend());
    const struct {
        const char* what;
        qint16 windowsAtStartUp;
        qint64 page;
        QSet<QString> lost;
    } cases[] = {
        {"the password screen shown", 0, middlePage->page, middlePage->lost},
        {"only the form filler shown", 1, middlePage->page, middlePage->lost},
        {"no readable service", 1, rootPages.value(QStringLiteral("ISPDetails")), everything},
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    // The first function says that there is no printer, which sends the listing to a file; the
    // second names that file.
    SetPrintDestinations({[] { return false; }, [pdf] { return pdf; }});
    answerPasswordChecks(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restoreCleanFile();
        // The preference is stored after the restore and before the damage, so that storing it
        // works on a whole file.
        storePreferences(Alice, AlicePassword,
                         [&c](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = c.windowsAtStartUp; });
        damageDatabasePage(Alice, c.page);
        const qsizetype before = user.boxes().size();
        // With the password screen shown, the log-in itself reads the services, so the damage
        // report comes before the printing boxes.
        if (c.windowsAtStartUp == 0)
            user.answerNextBox(mb::OK, DamageText);
        logInThroughTheWindow(Alice, AlicePassword);
        if (c.windowsAtStartUp == 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return user.boxes().size() > before; }, 5000));
        }
        settle();
        ASSERT_EQ(gLoggedInUserName, Alice);

        user.answerNextBox(mb::OK, QStringLiteral("Are you sure you want to produce a hardcopy"));
        user.answerNextBox(mb::OK, QStringLiteral("No printer is installed on this computer."));
        // With only the form filler shown, the print is the first to read the services, so the
        // report falls between the printer message and the result. Both orders make four boxes:
        // the report, the question, the printer message and the result.
        if (c.windowsAtStartUp != 0)
            user.answerNextBox(mb::OK, DamageText);
        const bool nothingReadable = c.lost.size() == names.size();
        user.answerNextBox(mb::OK, nothingReadable ? QStringLiteral("Nothing was printed")
                                                   : QStringLiteral("saved to the file"));
        printFromThePreferences([](frmPrintPasswords& dialog) { clickOption(*dialog.optPrintMode[0]); });

        EXPECT_TRUE(user.allAnswersUsed());
        ASSERT_EQ(user.boxes().size(), before + 4) << "one damage report, no raw box";
        for (qsizetype i = before; i < user.boxes().size(); ++i)
            EXPECT_FALSE(user.boxes()[i].prompt.contains(QStringLiteral("Error No"))) << "no raw engine error";
        if (nothingReadable) {
            EXPECT_FALSE(QFile::exists(pdf));
        } else {
            // The closing box must give the same number of missing services as the search found
            // for this page.
            EXPECT_TRUE(user.boxes().back().prompt.contains(
                QStringLiteral("%1 service records of this account could not be read").arg(c.lost.size())))
                << user.boxes().back().prompt.toStdString();
            const QString text = pdfText(pdf);
            // The comma closes the name, so the whole name is matched. A count of 1 shows that a
            // readable service is neither left out nor printed twice.
            for (const QString& name : names)
                EXPECT_EQ(text.count(QStringLiteral("Service Name:%1,").arg(name)), c.lost.contains(name) ? 0 : 1)
                    << name.toStdString();
        }
        // A listing left from this case would make the check for no file fail in the case where
        // nothing is readable.
        QFile::remove(pdf);
        closeSession();
    }
    // The destinations are set outside the fixture, and the file path they give lies in a
    // directory that goes away with this test.
    SetPrintDestinations({});
}

} // namespace
