/*
 * Covers opening, closing and changing the password of the user database, along with the
 * recordsets that depend on it. The session lives in globals: gUserDB owns the open database, and
 * the gRs pointers hold recordsets that must be gone once it closes. The tests begin with the
 * database already open, so those that need the file free call closeSession first.
 * OpenUserDatabase is expected to return 0 when opened, 1 when the file is missing, 3 when it is
 * in use, 5 for a wrong password and 6 for a file that is not a database.
 */
#include "UserDbFixture.h"

#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/UserDatabaseSession.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

class UserDatabaseSessionTest : public UserDbTest {
protected:
    // Frees the file so the test can open it again.
    void closeSession() {
        CloseUserDatabase();
        ASSERT_FALSE(gUserDB);
    }
};

// One way an open can end. The preparation runs just before the open, so it can queue answers for
// the boxes and arrange the files for its own case.
struct OpenOutcome {
    const char* name;
    // Prepares the case and gives the file name and password to open with.
    std::function<std::pair<QString, QString>(UserDatabaseSessionTest&, ScriptedDesktop&)> prepare;
    qint32 result;
};

TEST_F(UserDatabaseSessionTest, OpenTellsItsFiveOutcomesApart) {
    // Holds the database for the "in use" case. It is declared before the cases because their
    // functions refer to it.
    std::unique_ptr<jet::Database> otherHolder;
    const OpenOutcome cases[] = {
        {"opened", [](auto&, auto&) { return std::pair(FileName, Password); }, 0},
        {"wrong password", [](auto&, auto&) { return std::pair(FileName, QStringLiteral("not-it")); }, 5},
        {"missing",
         [](auto&, ScriptedDesktop& desktop) {
             desktop.answerNextBox(mb::OK, QStringLiteral("Cannot locate User Database at specified location!"));
             return std::pair(QStringLiteral("TVKV200nobody.eud"), Password);
         },
         1},
        {"in use",
         [&](auto&, ScriptedDesktop& desktop) {
             EXPECT_EQ(OpenUserDatabase(folder(), FileName, Password, true), 0);
             // Moving the pointer out leaves the session without a database while the file stays
             // open, which looks to the next open like another process holding it.
             otherHolder = std::move(gUserDB);
             desktop.answerNextBox(mb::OK, QStringLiteral("appears to already be open by another process."));
             return std::pair(FileName, Password);
         },
         3},
        {"not a database",
         [&](auto&, ScriptedDesktop& desktop) {
             QFile junk(toLocalPath(folder() + QStringLiteral("junk.eud")));
             EXPECT_TRUE(junk.open(QIODevice::WriteOnly));
             junk.write(QByteArray(1000, 'x'));
             junk.close();
             // An unreadable file shows two boxes, first the database engine's message and then
             // the session's own, so the answers are queued in that order.
             desktop.answerNextBox(mb::OK, QStringLiteral("This is an unrecognised file format"));
             desktop.answerNextBox(mb::OK, QStringLiteral("Error Opening User Database!"));
             return std::pair(QStringLiteral("junk.eud"), Password);
         },
         6},
    };
    closeSession();
    for (const auto& outcome : cases) {
        SCOPED_TRACE(outcome.name);
        const auto [file, password] = outcome.prepare(*this, desktop);
        EXPECT_EQ(OpenUserDatabase(folder(), file, password, true), outcome.result);
        // Every result other than 0 must leave the session without a database.
        EXPECT_EQ(bool(gUserDB), outcome.result == 0);
        CloseUserDatabase();
        // Lets go of the file held by the "in use" case, so that the next case starts with nothing
        // open.
        otherHolder.reset();
        // An answer left over would mean that an expected box was never shown.
        EXPECT_TRUE(desktop.allAnswersUsed());
    }
}

TEST_F(UserDatabaseSessionTest, InUseBoxHasItsThreeLines) {
    // Taking the database out of the global keeps the file held, while the session believes that
    // nothing is open.
    auto holder = std::move(gUserDB);
    desktop.answerNextBox(mb::OK);
    EXPECT_EQ(OpenUserDatabase(folder(), FileName, Password, true), 3);
    ASSERT_EQ(desktop.boxes().size(), 1);
    EXPECT_EQ(desktop.boxes()[0].prompt,
              QStringLiteral("The associated Database for this user appears to already be open by another process.\r\n"
                             "For this user to log, you will need to close the application using the Database!\r\n"
                             "Are you sure you do not have another instance of Tarvik running?"));
    EXPECT_EQ(desktop.boxes()[0].style, mb::Exclamation);
}

// The last argument says whether the password still has to be derived. Passing an already derived
// one with true derives it a second time, which gives a different password and the result 5.
TEST_F(UserDatabaseSessionTest, DerivedPasswordOpensWithoutDerivingAgain) {
    closeSession();
    EXPECT_EQ(OpenUserDatabase(folder(), FileName, UserDatabasePassword(Password), false), 0);
    closeSession();
    EXPECT_EQ(OpenUserDatabase(folder(), FileName, UserDatabasePassword(Password), true), 5);
}

TEST_F(UserDatabaseSessionTest, RelativeFolderResolvesAgainstTheMasterDatabaseFolder) {
    QString masterFolder = programFolder.path() + QStringLiteral("/");
    // The folder of the master database becomes the base for relative paths.
    ASSERT_EQ(SetMasterDBLocation(LocMasterDB, masterFolder, QStringLiteral("TVKV2Master.mdb"), true), 0);
    closeSession();
    // The leading blanks are ignored, and the path leads to the db folder below the master
    // database's folder, where the user's file lies.
    EXPECT_EQ(OpenUserDatabase(QStringLiteral("  .\\db\\"), FileName, Password, true), 0);
}

TEST_F(UserDatabaseSessionTest, ClosingTwiceIsSilent) {
    CloseUserDatabase();
    CloseUserDatabase();
    EXPECT_FALSE(gUserDB);
    EXPECT_TRUE(desktop.boxes().isEmpty());
}

// Both passwords go to ChangeUserDatabasePassword in derived form. The new one is therefore opened
// with false afterwards, while the plain old one is opened with true.
TEST_F(UserDatabaseSessionTest, ChangedPasswordOpensAndTheOldOneNoLonger) {
    const QString newPassword = UserDatabasePassword(QStringLiteral("n3w-one"));
    ASSERT_TRUE(ChangeUserDatabasePassword(UserDatabasePassword(Password), newPassword));
    closeSession();
    EXPECT_EQ(OpenUserDatabase(folder(), FileName, Password, true), 5);
    EXPECT_EQ(OpenUserDatabase(folder(), FileName, newPassword, false), 0);
}

TEST_F(UserDatabaseSessionTest, WrongOldPasswordIsReportedAndChangesNothing) {
    desktop.answerNextBox(mb::OK, QStringLiteral("Error Changing User Database Password!"));
    EXPECT_FALSE(ChangeUserDatabasePassword(QStringLiteral("wrong"), QStringLiteral("whatever")));
    closeSession();
    // The original password still opens the file, so the refused change left it as it was.
    EXPECT_EQ(OpenUserDatabase(folder(), FileName, Password, true), 0);
}

// Without a database both functions return 1, and each shows a box with its own number, so the
// answers are queued one call at a time. The recordset pointers stay null.
TEST_F(UserDatabaseSessionTest, RecordsetsNeedAnOpenDatabase) {
    closeSession();
    desktop.answerNextBox(mb::OK, QStringLiteral("DB Not Set 26275733!"));
    EXPECT_EQ(OpenServiceRecordsets(), 1);
    desktop.answerNextBox(mb::OK, QStringLiteral("DB Not Set 262757332!"));
    EXPECT_EQ(OpenFormFillerRecordsets(), 1);
    EXPECT_FALSE(gRsISPDetails);
    EXPECT_FALSE(gRsPersonalDetails);
    EXPECT_EQ(desktop.boxes()[0].style, mb::Critical);
}

TEST_F(UserDatabaseSessionTest, RecordsetsOpenOnTheFirstRowAndClose) {
    addService(QStringLiteral("Alpha"));
    addService(QStringLiteral("Beta"));
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    ASSERT_EQ(OpenFormFillerRecordsets(), 0);
    // Position 0 is the first row, the one a load right after opening would read.
    EXPECT_EQ(gRsISPDetails->AbsolutePosition(), 0);
    EXPECT_EQ(gRsISPDetails2->RecordCount(), 2);
    CloseServiceRecordsets();
    CloseFormFillerRecordsets();
    // The expression is true if even one of the five pointers is still set.
    EXPECT_FALSE(gRsISPDetails || gRsISPDetails2 || gRsPersonalDetails || gRsCreditCardDetails || gRsMiscDetails);
    EXPECT_TRUE(desktop.boxes().isEmpty());
}

// Runs once with the file that is already open and once with another. Reopening the same file
// works only if the session lets go of it first; otherwise it would count as in use.
TEST_F(UserDatabaseSessionTest, OpeningWhileADatabaseIsOpenClosesItAndItsRecordsetsFirst) {
    const QString second = QStringLiteral("TVKV200second.eud");
    UserDBHeader header;
    header.Username = QStringLiteral("second");
    // The second database gets the same password, so both rounds can use the same call to open.
    ASSERT_TRUE(CreateUserDatabase(folder(), second, UserDatabasePassword(Password), header));
    for (const QString& next : {FileName, second}) {
        SCOPED_TRACE(next.toStdString());
        closeSession();
        ASSERT_EQ(OpenUserDatabase(folder(), FileName, Password, true), 0);
        ASSERT_EQ(OpenServiceRecordsets(), 0);
        ASSERT_EQ(OpenFormFillerRecordsets(), 0);

        EXPECT_EQ(OpenUserDatabase(folder(), next, Password, true), 0);

        ASSERT_TRUE(gUserDB);
        EXPECT_EQ(QFileInfo(gUserDB->Name()).fileName(), next);
        // The old recordsets belong to the closed database and must not survive into the new
        // session.
        EXPECT_FALSE(gRsISPDetails || gRsISPDetails2 || gRsPersonalDetails || gRsCreditCardDetails || gRsMiscDetails);
        closeSession();
        // Nothing of this process holds either file any more.
        for (const QString& file : {FileName, second}) {
            // Opens each file directly, past the session, with the derived password in the connect
            // string. The database returned is dropped at once, so it does not hold the file for
            // the next round.
            EXPECT_NO_THROW(jet::Database::Open(toLocalPath(folder() + file), true, false,
                                                QStringLiteral(";PWD=") + UserDatabasePassword(Password)));
        }
    }
    EXPECT_TRUE(desktop.boxes().isEmpty());
}

// Removing an account closes its database before the windows drop their record sets.
TEST_F(UserDatabaseSessionTest, RecordsetsOfAClosedDatabaseAreDroppedWithoutAReport) {
    // The outcome must be the same with the skip flag on or off. The round with false comes last
    // and so leaves the global flag off.
    for (const bool skipClose : {true, false}) {
        SCOPED_TRACE(skipClose);
        closeSession();
        ASSERT_EQ(OpenUserDatabase(folder(), FileName, Password, true), 0);
        ASSERT_EQ(OpenServiceRecordsets(), 0);
        ASSERT_EQ(OpenFormFillerRecordsets(), 0);
        gSkipRecordsetClose = skipClose;

        // The database goes first here, the reverse of the usual order. The two calls after it
        // then meet recordsets whose database is gone, and must still leave every pointer null
        // without showing a box.
        CloseUserDatabase();
        CloseServiceRecordsets();
        CloseFormFillerRecordsets();

        EXPECT_FALSE(gRsISPDetails || gRsISPDetails2 || gRsPersonalDetails || gRsCreditCardDetails || gRsMiscDetails);
    }
    EXPECT_TRUE(desktop.boxes().isEmpty());
}

} // namespace
