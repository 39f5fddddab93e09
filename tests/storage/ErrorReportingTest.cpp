/*
 * Checks the text, style and title of the message boxes that report errors and warnings. Each test
 * queues an OK answer, makes one reporting call and then splits the recorded prompt at its CRLF
 * line ends, so that every line and its position is compared.
 */
#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "support/ScriptedDesktop.h"

#include <gtest/gtest.h>

namespace {

// A function that returns a value cannot use ASSERT, so a missing box is recorded as a failure and
// an empty list is returned instead of calling first() on an empty one.
QStringList linesOfTheOnlyBox(const ScriptedDesktop& user) {
    EXPECT_EQ(user.boxes().size(), 1);
    return user.boxes().isEmpty() ? QStringList() : user.boxes().first().prompt.split(QStringLiteral("\r\n"));
}

} // namespace

TEST(ShowApplicationError, ComposesTheReportLineByLine) {
    ScriptedDesktop user;
    user.answerNextBox(mb::OK);
    ShowApplicationError("Error Opening V2 Master DB!", 9997,
                         RuntimeError(3343, "Unrecognized database format 'C:\\x.mdb'."), mb::Critical);
    EXPECT_EQ(linesOfTheOnlyBox(user),
              QStringList({"Application Error No: 9997", "Internal Error No: 3343", "Error Opening V2 Master DB!", "",
                           "Unrecognized database format 'C:\\x.mdb'.", "",
                           "Please check if this error has been reported and kindly do so if "
                           "not.",
                           ErrorCodePageAddress}));
    EXPECT_EQ(user.boxes().first().style, mb::Critical);
    EXPECT_EQ(user.boxes().first().title, "Tarvik");
}

TEST(ShowApplicationError, ShowsNegativeNumbersAndNoPendingError) {
    ScriptedDesktop user;
    user.answerNextBox(mb::OK);
    ShowApplicationError("First\r\nSecond", -1, RuntimeError(), mb::Exclamation);
    const QStringList lines = linesOfTheOnlyBox(user);
    // One more line than the eight of the report above, because the message itself brings a line
    // break.
    ASSERT_EQ(lines.size(), 9);
    // A minus sign takes the place of the blank that stands before zero and positive numbers.
    EXPECT_EQ(lines[0], "Application Error No:-1");
    EXPECT_EQ(lines[1], "Internal Error No: 0");
    // After the two message lines come the separating blank line and the empty description of a
    // default RuntimeError.
    EXPECT_EQ(lines.mid(2, 4), QStringList({"First", "Second", "", ""}));
    EXPECT_EQ(user.boxes().first().style, mb::Exclamation);
}

TEST(ShowApplicationWarning, ShowsTheNumberThenTheMessage) {
    ScriptedDesktop user;
    user.answerNextBox(mb::OK);
    ShowApplicationWarning("Record out of range.\r\nMoved to the last record.", 7005, mb::Exclamation);
    EXPECT_EQ(linesOfTheOnlyBox(user),
              QStringList({"Application Warning: 7005", "Record out of range.", "Moved to the last record."}));
    EXPECT_EQ(user.boxes().first().style, mb::Exclamation);
    EXPECT_EQ(user.boxes().first().title, "Tarvik");
}

TEST(ShowApplicationWarningWithError, NamesTheErrorAfterTheMessage) {
    ScriptedDesktop user;
    user.answerNextBox(mb::OK);
    // The warning number leads although it is the third argument. The error's own number and
    // description follow the message, with no blank lines between them.
    ShowApplicationWarningWithError("Synchronisation failed.", RuntimeError(-2147467259, "Unspecified error"), 12353,
                                    mb::Critical);
    EXPECT_EQ(linesOfTheOnlyBox(user), QStringList({"Application Warning: 12353", "Synchronisation failed.",
                                                    "Internal Error No:-2147467259", "Unspecified error"}));
    EXPECT_EQ(user.boxes().first().style, mb::Critical);
}
