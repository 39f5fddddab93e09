/*
 * The tests damage single pages of an encrypted user database and check that the windows report
 * the damage in plain words, once a session, and refuse changes to the recorded steps. The set-up
 * saves steps for fifteen services, notes the root page of their table, closes the session and
 * keeps a copy of the file. A helper then tries page after page on fresh copies to find one that
 * costs only some services their steps. The file is replaced or damaged only while no session has
 * it open, so each round closes its session before the next begins.
 */
#include "AutoLoginFixture.h"

#include "autologin/frmAutoLoginPrefs.h"
#include "records/frmInsertISP.h"

#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "shell/SessionState.h"
#include "support/UserInput.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/AutoFillComboBox.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <optional>

namespace {

// alice with fifteen services, each with a recorded login, and a clean copy of her file, which each case damages
// afresh.
class DamagedStepsTest : public AutoLoginTest {
protected:
    // This must equal the number of rows saved for one login. If it were larger, each service
    // would seem to lose steps on any readable page and no partly damaging page would be found; if
    // smaller, a single lost row could pass unnoticed.
    static constexpr int StepsPerLogin = 4;

    void SetUp() override {
        AutoLoginTest::SetUp();
        // The numbers are padded to two digits, service01 to service15, so that sorting by text
        // keeps the order of the numbers and names can be compared directly with the service list.
        for (int n = 1; n <= 15; ++n)
            names << QStringLiteral("service%1").arg(n, 2, 10, QLatin1Char('0'));
        addServices(names);
        for (const QString& name : names)
            ASSERT_EQ(SaveAutoLoginFields(webLoginSteps(name, QStringLiteral("http://127.0.0.1:9/") + name)), 0);
        // sqlite_master is SQLite's own catalogue; its rootpage column gives the page where the
        // table's tree starts. Reading it here, before any damage, spares the tests a fixed page
        // number that a change of the schema would shift.
        auto schema = gUserDB->OpenRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                                             jet::RecordsetType::Snapshot, {QStringLiteral("AutoFillFields")});
        stepsRoot = schema->Field(0).toLong();
        // The session ends before the copy is made, so the copy is taken from a database file no
        // longer in use by it.
        closeSession();
        clean = databaseFile(Alice) + QStringLiteral(".clean");
        ASSERT_TRUE(QFile::copy(databaseFile(Alice), clean));
    }

    void restoreCleanFile() const {
        QFile::remove(databaseFile(Alice));
        ASSERT_TRUE(QFile::copy(clean, databaseFile(Alice)));
    }

    // The services that lose recorded steps when page is damaged, as the engine reads the whole table.
    QSet<QString> losingSteps(qint64 page) const {
        // Damage must not add up from one candidate page to the next, so each try starts from the
        // clean file.
        restoreCleanFile();
        damageDatabasePage(Alice, page);
        try {
            auto db = jet::Database::Open(databaseFile(Alice), true, true,
                                          QStringLiteral(";PWD=") + UserDatabasePassword(AlicePassword));
            QHash<QString, int> steps;
            // The rows are counted by service. A service whose rows are all gone has no entry in
            // the hash and counts as 0 below.
            for (const jet::Value& name :
                 db->OpenRecordset(QStringLiteral("AutoFillFields"))->ColumnValues(QStringLiteral("Service_Name")))
                ++steps[name.toDisplayText()];
            QSet<QString> lost;
            for (const QString& name : names)
                if (steps.value(name) < StepsPerLogin)
                    lost.insert(name);
            return lost;
        } catch (const jet::Error&) {
            // A page that makes the open or the read fail gives an empty set, the same answer as a
            // page that costs nothing. The caller passes over both, since it needs damage that
            // leaves part of the table readable.
            return {};
        }
    }

    // A page of step rows whose damage costs some services their steps, and one of them.
    std::optional<std::pair<qint64, QString>> pageOfSomeSteps() {
        // SQLite numbers its pages from 1, so the last page number equals the page count and the
        // comparison includes it. The root itself is left out because the tests use it as a case
        // of its own.
        for (qint64 page = stepsRoot + 1; page <= databasePageCount(Alice); ++page) {
            const QSet<QString> lost = losingSteps(page);
            // With fifteen services, a loss of 1 to 14 is accepted. A loss of all fifteen would be
            // much like a damaged root.
            if (!lost.isEmpty() && lost.size() < names.size())
                return std::make_pair(page, *lost.cbegin());
        }
        return std::nullopt;
    }

    QStringList names;
    qint64 stepsRoot = 0;
    QString clean;
};

TEST_F(DamagedStepsTest, AutoLoginOnDamagedStepsTellsTheDamageOnceAndNothingRaw) {
    // The search leaves the file with its last damage in it, which is why each case below restores
    // the clean copy first.
    const auto rowPage = pageOfSomeSteps();
    ASSERT_TRUE(rowPage);
    const struct {
        const char* what;
        qint64 page;
        QString service;
    } cases[] = {
        {"the root of the step table", stepsRoot, names.first()},
        {"a page of some services' steps", rowPage->first, rowPage->second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restoreCleanFile();
        damageDatabasePage(Alice, c.page);
        logInThroughTheWindow(Alice, AlicePassword);
        settle();
        ASSERT_EQ(gLoggedInUserName, Alice);
        activate();
        screen().cmbService->setFocus(Qt::MouseFocusReason);
        // The service is chosen by typing its name, because the second case needs the very service
        // whose steps are lost, not the one the screen happens to open with.
        userinput::retype(c.service);
        userinput::press(Qt::Key_Return);
        ASSERT_EQ(gCurrentServiceRecord.isp_name, c.service);

        // Boxes shown during login or while choosing the service are left out of the count.
        const qsizetype before = user.boxes().size();
        user.answerNextBox(mb::OK, QStringLiteral("because its User Database is damaged"));
        // Only one answer is queued for two presses: the second press must stay silent, as the
        // damage has already been told in this session.
        for (int press = 0; press < 2; ++press) {
            activate();
            QTest::mouseClick(screen().cmdAutoFillLogon, Qt::LeftButton);
            settle();
        }
        EXPECT_TRUE(user.allAnswersUsed());
        ASSERT_EQ(user.boxes().size(), before + 1) << "one report for both presses";
        EXPECT_TRUE(user.boxes().back().prompt.contains(QStringLiteral("Please restore this account's database")));
        EXPECT_FALSE(user.boxes().back().prompt.contains(QStringLiteral("Error No")));
        closeSession();
    }
}

// With the step table's root damaged, the settings window and the service editor meet the damage: it is told
// once as the damage it is, and a change of the steps (a new login address, a service's new name or its removal)
// is refused with the damage report, nothing of it written; no engine error reaches the user.
TEST_F(DamagedStepsTest, ChangesOfDamagedStepsAreRefusedWithTheDamageReportAndNothingRaw) {
    // The set-up ended with the session closed, so the page can be damaged directly; login then
    // meets a file that is already damaged.
    damageDatabasePage(Alice, stepsRoot);
    logInThroughTheWindow(Alice, AlicePassword);
    settle();
    ASSERT_EQ(gLoggedInUserName, Alice);
    const qsizetype before = user.boxes().size();
    const QString refused =
        QStringLiteral("could not be changed, because the User Database for this account is damaged");
    const auto configure = [this](const std::function<void(frmAutoLoginPrefs&)>& action) {
        activate();
        // The action is registered before the click, so that it is waiting when the modal window
        // appears.
        whenModal([action] {
            auto* window = qobject_cast<frmAutoLoginPrefs*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            action(*window);
            // OK may have closed the window already; if it is still open, Cancel closes it so that
            // the steps that follow are not blocked.
            if (window->isVisible())
                QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
        });
        QTest::mouseClick(screen().cmdConfigureAutoFill, Qt::LeftButton);
        settle();
    };

    // The answers are queued in the order the boxes must come: the damage on opening, the warning
    // about a new address, the refusal, and the failed save.
    user.answerNextBox(mb::OK, QStringLiteral("because its User Database is damaged"));
    user.answerNextBox(mb::Yes, QStringLiteral("Warning: It is not advised to change the Login URL"));
    user.answerNextBox(mb::OK, refused);
    user.answerNextBox(mb::OK, QStringLiteral("Error Saving New Login URL"));
    configure([](frmAutoLoginPrefs& window) {
        userinput::clickInto(*window.txtCurrentURL);
        // The typing helpers take no widget and go to whatever has the focus, so the box must have
        // it before the text is sent.
        ASSERT_EQ(QApplication::focusWidget(), window.txtCurrentURL);
        userinput::retype(QStringLiteral("http://127.0.0.1:9/moved"));
        userinput::press(Qt::Key_Tab);
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    });
    EXPECT_TRUE(user.allAnswersUsed());
    configure([](frmAutoLoginPrefs&) {}); // told once a session

    const QString shown = gCurrentServiceRecord.isp_name;
    user.answerNextBox(mb::OK, QStringLiteral("could not be saved, because the User Database for this account is "
                                              "damaged"));
    withEditor(EditForm, [](frmInsertISP& editor) {
        userinput::clickInto(*editor.cmbServiceName);
        userinput::retype(QStringLiteral("renamed"));
        userinput::press(Qt::Key_Tab);
        QTest::mouseClick(editor.cmdConfirm, Qt::LeftButton);
    });
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(serviceList(), names) << "the service keeps its name with its steps";
    EXPECT_EQ(gCurrentServiceRecord.isp_name, shown);

    user.answerNextBox(mb::OK, QStringLiteral("Are you sure you wish to remove the current record?"));
    user.answerNextBox(mb::OK, QStringLiteral("could not be removed, because the User Database for this account is "
                                              "damaged"));
    activate();
    QTest::mouseClick(screen().cmdRemove, Qt::LeftButton);
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(serviceList(), names) << "the service stays with its steps";

    // Four boxes came from the first visit to the settings, none from the second, one from the
    // service editor and two from the removal: 4 + 0 + 1 + 2 = 7. A repeated damage report would
    // make it 8.
    ASSERT_EQ(user.boxes().size(), before + 7);
    for (qsizetype i = before; i < user.boxes().size(); ++i)
        EXPECT_FALSE(user.boxes()[i].prompt.contains(QStringLiteral("Error No")))
            << user.boxes()[i].prompt.toStdString();
    closeSession();
}

} // namespace
