#include "RecordsFixture.h"

#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/frmLogin.h"
#include "support/UserInput.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/AutoFillComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr qint64 PageSize = 1024;

class DamagedAccountTest : public PasswordScreenTest {
protected:
    // Logs out as far as the account's file goes: the windows unloaded and the database closed.
    void closeSession() {
        UnloadMainWindow(MainWindowId::PasswordScreen);
        UnloadMainWindow(MainWindowId::FormFiller);
        settle();
        CloseUserDatabase();
        gLoggedInUserName.clear();
    }

    // One flipped bit in the file's last page, where the newest services are.
    void damageLastPage() {
        QFile file(databaseFile(Alice));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 offset = file.size() - PageSize + 100;
        ASSERT_TRUE(file.seek(offset));
        char byte = 0;
        ASSERT_TRUE(file.getChar(&byte));
        ASSERT_TRUE(file.seek(offset));
        ASSERT_TRUE(file.putChar(char(byte ^ 0x04)));
    }

    void logInThroughTheWindow() {
        frmLogin& login = LoginWindow();
        activateWindow(login);
        login.cmbUsername->setEditText(Alice);
        QTest::mouseClick(login.txtPassword, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), AlicePassword);
        QTest::mouseClick(login.cmdOK, Qt::LeftButton);
    }
};

TEST_F(DamagedAccountTest, UnreadableServicesAreReportedOnceWithTheirNumberAndTheRestAreShown) {
    QStringList names;
    for (int n = 1; n <= 80; ++n)
        names << QStringLiteral("service%1").arg(n, 2, 10, QLatin1Char('0'));
    addServices(names);
    closeSession();
    damageLastPage();
    user.answerNextBox(mb::OK, QStringLiteral("of this account could not be read because its User Database is damaged; "
                                              "the other records can still be used.\r\nPlease restore this account's "
                                              "database from a backup"));

    logInThroughTheWindow();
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
