#include "RecordsFixture.h"

#include "shell/SessionState.h"
#include "support/UserInput.h"
#include "userdb/ServiceRecord.h"
#include "widgets/AutoFillComboBox.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

using DamagedAccountTest = PasswordScreenTest;

TEST_F(DamagedAccountTest, UnreadableServicesAreReportedOnceWithTheirNumberAndTheRestAreShown) {
    QStringList names;
    for (int n = 1; n <= 80; ++n)
        names << QStringLiteral("service%1").arg(n, 2, 10, QLatin1Char('0'));
    addServices(names);
    closeSession();
    // The file's last page holds the newest services.
    damageDatabasePage(Alice, databasePageCount(Alice));
    user.answerNextBox(mb::OK, QStringLiteral("of this account could not be read because its User Database is damaged; "
                                              "the other records can still be used.\r\nPlease restore this account's "
                                              "database from a backup"));

    logInThroughTheWindow(Alice, AlicePassword);
    // The screen shows first; its services are read once it is painted.
    QTest::qWaitFor([this] { return !user.boxes().empty(); }, 5000);
    settle();

    ASSERT_EQ(gLoggedInUserName, Alice);
    ASSERT_TRUE(user.allAnswersUsed());
    ASSERT_EQ(user.boxes().size(), 1) << "one report, no box per record";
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
    for (const QString& name : shown) {
        activate();
        screen().cmbService->setFocus(Qt::MouseFocusReason);
        userinput::retype(name);
        userinput::press(Qt::Key_Return);
        EXPECT_EQ(gCurrentServiceRecord.isp_name, name);
        EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("user-") + name);
    }
    EXPECT_EQ(user.boxes().size(), 1);
}

} // namespace
