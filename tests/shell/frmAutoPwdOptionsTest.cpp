/*
 * Opens the password generator's options window, works its boxes and buttons, and then compares
 * the box itself, the session's gCurrentUser and the preferences read back from storage. Answers
 * to message boxes are queued before the call that shows them, which for an unset length is open()
 * itself. The button handlers are called directly, except where it matters which mouse button was
 * used. Tests of a refusal or a cancel expect the starting length of 10 to be left in both places.
 */
#include "PrefsSession.h"

#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/frmAutoPwdOptions.h"
#include "storage/PasswordGenerator.h"
#include "storage/UserDBTables.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

#include <QTest>
#include <memory>

namespace {

class GeneratorOptions : public PrefsSession {
protected:
    // The window lives as long as the returned pointer, so a test can still ask for its visibility
    // after OK or Cancel has hidden it.
    std::unique_ptr<frmAutoPwdOptions> open() {
        auto window = std::make_unique<frmAutoPwdOptions>();
        window->show();
        return window;
    }
};

TEST_F(GeneratorOptions, AnUnsetLengthIsProposedAsEightAndStoredOnOK) {
    gCurrentUser.AUTO_PWD_LENGTH = 0;
    user.answerNextBox(mb::OK, "Warning -Auto Password Length is null!");
    auto window = open();
    EXPECT_EQ(user.boxes().last().style, mb::OKOnly);
    EXPECT_EQ(window->mtxAutoPwdNumChars->text(), "8");
    window->OKButton_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(gCurrentUser.AUTO_PWD_LENGTH, 8);
    EXPECT_EQ(storedPreferences().AUTO_PWD_LENGTH, 8);
}

TEST_F(GeneratorOptions, OKStoresTheLengthAndClassesAtOnce) {
    auto window = open();
    window->mtxAutoPwdNumChars->setText(QStringLiteral("12"));
    window->chkLowerCaseAlpha->setChecked(false);
    window->OKButton_Click();
    EXPECT_FALSE(window->isVisible());
    const UserPreferences stored = storedPreferences();
    EXPECT_EQ(stored.AUTO_PWD_LENGTH, 12);
    EXPECT_FALSE(stored.AUTO_PWD_LOWERCASE);
    EXPECT_TRUE(stored.AUTO_PWD_UPPERCASE);
    EXPECT_TRUE(stored.AUTO_PWD_NUMERIC);
    EXPECT_FALSE(gCurrentUser.AUTO_PWD_LOWERCASE);
}

// An empty box is stored as 0, the same value as an unset length, which is why the next opening
// warns and proposes 8 again.
TEST_F(GeneratorOptions, AClearedBoxStoresZeroAndWarnsNextTime) {
    auto window = open();
    window->mtxAutoPwdNumChars->clear();
    window->OKButton_Click();
    EXPECT_EQ(storedPreferences().AUTO_PWD_LENGTH, 0);
    user.answerNextBox(mb::OK, "Warning -Auto Password Length is null!");
    EXPECT_EQ(open()->mtxAutoPwdNumChars->text(), "8");
}

TEST_F(GeneratorOptions, LengthSpinButtonsStepByTheMouseButtonWithinZeroToFifty) {
    // The left button steps by one. The right one takes a larger step that stops at the bounds, so
    // 3 goes down to 0. A number beyond the upper bound is not pulled back to it: 75 goes down to
    // 74, not to 50.
    const struct {
        bool up;
        Qt::MouseButton button;
        const char* before;
        const char* after;
    } cases[] = {{true, Qt::RightButton, "45", "50"},
                 {true, Qt::RightButton, "50", "50"},
                 {true, Qt::LeftButton, "8", "9"},
                 {false, Qt::RightButton, "3", "0"},
                 {false, Qt::LeftButton, "75", "74"}};
    auto window = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.up ? "up from " : "down from ") + c.before);
        window->mtxAutoPwdNumChars->setText(c.before);
        QTest::mouseClick(c.up ? window->cmdIncreasePwdCharCount : window->cmdDecreasePwdCharCount, c.button);
        EXPECT_EQ(window->mtxAutoPwdNumChars->text(), c.after);
    }
}

TEST_F(GeneratorOptions, TheLengthCannotExceedWhatAServicePasswordHolds) {
    const qint16 longest = MaxAutoPasswordLength();
    // The limit lies above the 50 where the spin buttons stop, so the box's text is set directly
    // to reach it.
    ASSERT_GT(longest, 50);
    auto window = open();
    window->mtxAutoPwdNumChars->setText(QString::number(longest + 1));
    const QString refusal = QStringLiteral("The password cannot be longer than %1 characters").arg(longest);
    // Test and OK both refuse with this text, and each refusal uses up one queued answer.
    user.answerNextBox(mb::OK, refusal);
    window->btnTest_Click();
    user.answerNextBox(mb::OK, refusal);
    window->OKButton_Click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(gCurrentUser.AUTO_PWD_LENGTH, 10);
    EXPECT_EQ(storedPreferences().AUTO_PWD_LENGTH, 10);

    window->mtxAutoPwdNumChars->setText(QString::number(longest));
    window->OKButton_Click();
    EXPECT_FALSE(window->isVisible());
    // The limit itself is still accepted, so the refusal begins at exactly one more.
    EXPECT_EQ(storedPreferences().AUTO_PWD_LENGTH, longest);

    // A password of that length is stored and read back whole; one more character would not fit.
    const QString generated = GeneratePassword(longest, -1, -1, -1);
    ASSERT_EQ(generated.size(), longest);
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    ServiceRecord rec;
    rec.isp_name = QStringLiteral("long");
    SetServiceFieldEncrypted(rec, 3, generated, 1);
    ASSERT_EQ(InsertServiceRecord(rec), 0);
    ServiceRecord read;
    ASSERT_EQ(MoveToServiceRecordPosition(read, 1), 0);
    EXPECT_EQ(GetServiceFieldDecrypted(read, 3, 1), generated);
    CloseServiceRecordsets();
    // Ties the index 3 used above to its column, so that a reordered table fails here instead of
    // testing another field.
    const auto column = ISPDetailsTableDef().fields[3];
    ASSERT_EQ(column.name, "password");
    // What has to fit the column is the encrypted text, not the password, so the sizes compared
    // are those after encryption.
    EXPECT_GT(EncryptString(generated + u'x', ENC_BLOWFISH).size(), column.size);
}

TEST_F(GeneratorOptions, WithoutACharacterClassTestShowsTheGeneratorsMessageAndOKRefuses) {
    auto window = open();
    for (QCheckBox* box : {window->chkNumericChars, window->chkUpperCaseAlpha, window->chkLowerCaseAlpha})
        box->setChecked(false);
    // Test and OK each have their own wording for the same refusal, so the two answers are not
    // interchangeable.
    user.answerNextBox(mb::OK, "Must have at least one selected characeter type for generated passwords!");
    window->btnTest_Click();
    user.answerNextBox(mb::OK, "Need at least one Allowable character type for the generated password!");
    window->OKButton_Click();
    EXPECT_EQ(user.boxes().last().style, mb::Exclamation);
    EXPECT_TRUE(window->isVisible());
    // The boxes were cleared in the window alone; a refused OK leaves both the session and the
    // stored row with the old classes.
    EXPECT_TRUE(gCurrentUser.AUTO_PWD_NUMERIC);
    EXPECT_TRUE(storedPreferences().AUTO_PWD_NUMERIC);
}

TEST_F(GeneratorOptions, TestShowsAnExampleOfTheChosenFormAndSavesNothing) {
    auto window = open();
    window->mtxAutoPwdNumChars->setText(QStringLiteral("20"));
    // With digits as the one class left, any other character in the example would show that a
    // cleared box was ignored.
    window->chkUpperCaseAlpha->setChecked(false);
    window->chkLowerCaseAlpha->setChecked(false);
    // The prompt is the generated password, which cannot be known beforehand, so this answer is
    // queued without a text to match.
    user.answerNextBox(mb::OK);
    window->btnTest_Click();
    const auto& box = user.boxes().last();
    EXPECT_EQ(box.title, "Generated Password Example!");
    EXPECT_EQ(box.prompt.size(), 20);
    EXPECT_TRUE(std::all_of(box.prompt.begin(), box.prompt.end(), [](QChar c) { return c.isDigit(); }));
    EXPECT_EQ(storedPreferences().AUTO_PWD_LENGTH, 10);
}

TEST_F(GeneratorOptions, CancelChangesNothing) {
    auto window = open();
    window->mtxAutoPwdNumChars->setText(QStringLiteral("30"));
    window->CancelButton_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(gCurrentUser.AUTO_PWD_LENGTH, 10);
    EXPECT_EQ(storedPreferences().AUTO_PWD_LENGTH, 10);
}

TEST_F(GeneratorOptions, HelpShowsItsTopic) {
    // The window is deleted at the end of this statement; the help it opened has to outlast it to
    // be read on the next line.
    open()->cmdHelp_Click();
    EXPECT_EQ(shownHelpTopicClosingHelp(), 6300);
}

} // namespace
