/*
 * Exercises the window that creates an account, starting from a master database that already holds
 * bob. The tests that press Create fill the three boxes, queue the answer to the message box they
 * expect and call the click handler directly. The answer has to be queued first because the box
 * opens inside that handler. What counts afterwards is whether the window is still visible and
 * what the master database holds. The last test goes through the login window instead, to see its
 * list of names grow.
 */
#include "ShellFixture.h"

#include "shell/frmNewUser.h"
#include "storage/modMasterDBDataAccess.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

namespace {

class NewUserTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // With bob in place the later numbers have a known base: a refused entry leaves one
        // record, and a created account makes two entries in the login list.
        createAccount(QStringLiteral("bob"), QStringLiteral("builder"));
        startUp();
    }

    void fill(const QString& name, const QString& password, const QString& confirmation) {
        window.txtUsername->setText(name);
        window.txtPassword->setText(password);
        window.txtConfirmPassword->setText(confirmation);
    }

    // The window's result: closed or still open with what it holds.
    bool stillOpen() const { return window.isVisible(); }

    frmNewUser window;
};

TEST_F(NewUserTest, CreatesTheAccountAndCloses) {
    window.show();
    // The password has 15 characters, the longest length accepted, so this also covers the upper
    // limit.
    fill(QStringLiteral("carol"), QStringLiteral("123456789012345"), QStringLiteral("123456789012345"));
    user.answerNextBox(mb::OK, QStringLiteral("New User account Created! Now log in with this new empty account."));

    window.cmdCreate_Click();

    EXPECT_FALSE(stillOpen());
    EXPECT_TRUE(UserExists(QStringLiteral("carol")));
    EXPECT_TRUE(QFile::exists(databaseFile(QStringLiteral("carol"))));
}

TEST_F(NewUserTest, RefusedEntriesKeepTheWindowOpenAndCreateNothing) {
    struct Case {
        const char* what;
        QString name;
        QString password;
        QString confirmation;
        QString message;
        // True where the refusal empties both password boxes; the name stays in either case.
        bool passwordsCleared;
    };
    const QString pw = QStringLiteral("secret");
    // The order of the window's checks shows in the last case: "ab" is too short as well, yet the
    // mismatch with "abc" is what gets reported. BOB is refused because names are compared without
    // regard to case.
    const Case cases[] = {
        {"empty name", QString(), pw, pw, QStringLiteral("You must enter a valid username"), false},
        {"a name in another case", QStringLiteral("BOB"), pw, pw,
         QStringLiteral("Username already exists in this Master Database. Please choose another."), false},
        {"a quote", QStringLiteral("a'b"), pw, pw, QStringLiteral("may not contain"), false},
        {"a path separator", QStringLiteral("a/b"), pw, pw, QStringLiteral("may not contain"), false},
        {"two dots", QStringLiteral("a..b"), pw, pw, QStringLiteral("may not contain"), false},
        {"a two-character password", QStringLiteral("dave"), QStringLiteral("ab"), QStringLiteral("ab"),
         QStringLiteral("Password must be between 3 and 15 characters long"), false},
        {"mismatched passwords", QStringLiteral("dave"), QStringLiteral("ab"), QStringLiteral("abc"),
         QStringLiteral("The password and confirm password boxes do not match. Please try again!"), true},
    };
    window.show();
    // The cases share one window, so fill must set all three boxes to replace what the previous
    // refusal left there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(c.name, c.password, c.confirmation);
        user.answerNextBox(mb::OK, c.message);

        window.cmdCreate_Click();

        EXPECT_TRUE(stillOpen());
        EXPECT_EQ(window.txtUsername->text(), c.name);
        EXPECT_EQ(window.txtPassword->text().isEmpty(), c.passwordsCleared);
        EXPECT_EQ(window.txtConfirmPassword->text().isEmpty(), c.passwordsCleared);
        EXPECT_EQ(user.boxes().back().style, mb::Exclamation);
    }
    // Counted once after the loop: bob is still the sole account, so none of the refused entries
    // left a record behind.
    EXPECT_EQ(GetUsersRecordCount(), 1);
}

TEST_F(NewUserTest, ForbiddenCharactersCannotBeTypedButPastedOnesAreCaughtAtCreate) {
    window.show();
    // Key events pass through the box's own filter, which drops ' [ ] * | ? and # and leaves abcd.
    QTest::keyClicks(window.txtUsername, QStringLiteral("a'b[c]*|?#d"));
    EXPECT_EQ(window.txtUsername->text(), QStringLiteral("abcd"));

    QApplication::clipboard()->setText(QStringLiteral("x'y"));
    window.txtUsername->clear();
    window.txtUsername->paste();
    // Pasting gets past that filter. If the quote were missing here, the refusal below would prove
    // nothing about the check made at Create.
    ASSERT_EQ(window.txtUsername->text(), QStringLiteral("x'y"));
    window.txtPassword->setText(QStringLiteral("secret"));
    window.txtConfirmPassword->setText(QStringLiteral("secret"));
    user.answerNextBox(mb::OK, QStringLiteral("may not contain"));
    window.cmdCreate_Click();
    EXPECT_TRUE(stillOpen());
    EXPECT_FALSE(UserExists(QStringLiteral("x'y")));
}

TEST_F(NewUserTest, TheBoxesTakeAtMostFifteenCharacters) {
    for (QLineEdit* box : {window.txtUsername, window.txtPassword, window.txtConfirmPassword})
        EXPECT_EQ(box->maxLength(), 15);
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
}

TEST_F(NewUserTest, TheLoginWindowListsTheNewAccountOnceTheWindowCloses) {
    frmLogin& login = LoginWindow();
    // Queued before the click because the new-user window is modal: the click handler does not
    // return until that window has closed.
    whenModalCreateAccount(QStringLiteral("erin"), QStringLiteral("secret"));
    user.answerNextBox(mb::OK, QStringLiteral("New User account Created!"));

    login.cmdNewAccount_Click();

    EXPECT_EQ(login.cmbUsername->count(), 2);
    // bob holds index 0, so the new name comes second.
    EXPECT_EQ(login.cmbUsername->findText(QStringLiteral("erin")), 1);
}

} // namespace
