#include "NextStart.h"
#include "V1Fixtures.h"

#include "base/ProgramFolder.h"
#include "maintenance/RecoverUnfinishedWork.h"
#include "maintenance/basConvertV1toV2.h"
#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "shell/SessionState.h"
#include "shell/VerifyLogin.h"
#include "shell/frmNewUser.h"
#include "storage/basFileHandling.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "support/UserInput.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>

// A version-1 conversion killed while it makes an account leaves no half-made account behind: the next
// start removes its row and its file, and converting again gives the account its own name.

namespace {

QStringList accountNames() {
    QStringList names;
    for (const UsernameLocationEntry& entry : GetUsernameLocationList())
        names.append(entry.USERNAME);
    return names;
}

// Creates the account in the new account window, typed as the user types it.
void createAccountInItsWindow(ScriptedDesktop& user, const QString& name, const QString& password) {
    frmNewUser window;
    userinput::activate(window);
    ASSERT_EQ(QApplication::focusWidget(), window.txtUsername);
    userinput::type(name);
    userinput::press(Qt::Key_Tab);
    userinput::type(password);
    userinput::press(Qt::Key_Tab);
    userinput::type(password);
    user.answerNextBox(mb::OK, QStringLiteral("New User account Created! Now log in with this new empty account."));
    userinput::press(Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
}

bool logsIn(const QString& name, const QString& password) {
    QString typedName = name;
    QString typedPassword = password;
    const bool opened = VerifyLoginAndOpenUserDB(typedName, typedPassword) == LoginDone;
    CloseUserDatabase();
    ClearEncryptionKey(ENC_BLOWFISH);
    ResetSessionState(false);
    return opened;
}

} // namespace

TEST_F(ConversionTest, AnAccountWhoseConversionWasKilledIsRemovedWholeAndConvertsAgainUnderItsOwnName) {
    FakeV1Files files;
    files.add(QString::fromLatin1(V1MasterFileName), QString::fromLatin1(V1MasterPassword),
              {v1::usersTable({v1::userRow("ann", "ann-pw", "ann.mdb", "apw")})});
    files.add(QStringLiteral("ann.mdb"), QStringLiteral("apw"), v1::userDatabase({}));
    const FileCallPoint points[] = {
        {"renameat2", "/TVKV200ann.eud", true}, // the account's file made, its row not yet
        {"open", "/TVKV200ann.eud", false},     // its row made, its records not yet
    };
    const QString databases = toLocalPath(DefaultDatabaseFolder());
    for (const FileCallPoint& point : points) {
        SCOPED_TRACE(std::string(point.call));
        ASSERT_TRUE(killedRunThenNextStart(point, [this] {
            expectStart();
            QString folder = setFolder();
            basConvertV1toV2::ConvertV1DatabasesToV2(folder);
        })) << "the conversion never reached that point";
        EXPECT_EQ(accountNames(), QStringList());
        EXPECT_EQ(QDir(databases).entryList(QDir::Files), QStringList{QString::fromLatin1(MasterDBFileName)});
        EXPECT_EQ(unfinishedWorkLeftIn(folder.path()), QStringList());
    }

    expectStart();
    user.answerNextBox(mb::OK,
                       QStringLiteral("User >ann< from Version 1 Database successfully imported to current Version 2 "
                                      "Database."));
    expectCompletion();
    QString folderText = setFolder();
    ASSERT_EQ(basConvertV1toV2::ConvertV1DatabasesToV2(folderText), 0);
    EXPECT_EQ(accountNames(), QStringList{QStringLiteral("ann")});
}

// A conversion killed before its account had a row, then a start that cannot reach the master database and
// keeps the journal: the accounts the user makes after that start, one of the converted name and one whose name
// begins with it, are not the conversion's to undo at the start that settles it.
TEST_F(ConversionTest, AKeptJournalOfAKilledConversionLeavesTheAccountsMadeAfterIt) {
    FakeV1Files files;
    files.add(QString::fromLatin1(V1MasterFileName), QString::fromLatin1(V1MasterPassword),
              {v1::usersTable({v1::userRow("ann", "ann-pw", "ann.mdb", "apw")})});
    files.add(QStringLiteral("ann.mdb"), QStringLiteral("apw"), v1::userDatabase({}));
    const struct {
        FileCallPoint point;
        QString annFile; // the name the user's "ann" gets
    } cases[] = {
        {{"renameat2", "/TVKV200ann.eud", false}, QStringLiteral("TVKV200ann.eud")},    // built, not yet named
        {{"renameat2", "/TVKV200ann.eud", true}, QStringLiteral("TVKV200ann-001.eud")}, // named, no row yet
    };
    const QString databases = toLocalPath(DefaultDatabaseFolder());
    const QString master = recordedMasterDB();
    const struct {
        QString name;
        QString password;
    } made[] = {{QStringLiteral("ann"), QStringLiteral("ann-new1")},
                {QStringLiteral("anne"), QStringLiteral("anne-pw2")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.point.after ? "after " : "before ") + c.point.call);
        gRsUsers.reset();
        gMasterDB.reset();
        ASSERT_TRUE(runKilledAt(c.point, [this] {
            reopenMasterDBAsAtStart();
            expectStart();
            QString v1Folder = setFolder();
            basConvertV1toV2::ConvertV1DatabasesToV2(v1Folder);
        })) << "the conversion never reached that point";

        // The drive of the master database is not mounted at this start.
        ASSERT_TRUE(QFile::rename(master, master + QStringLiteral(".away")));
        user.answerNextBox(mb::OK, QStringLiteral("The conversion of the version 1 account ann"));
        RecoverUnfinishedWork();
        ASSERT_TRUE(QFile::rename(master + QStringLiteral(".away"), master));
        reopenMasterDBAsAtStart();

        for (const auto& account : made)
            createAccountInItsWindow(user, account.name, account.password);

        startAgain();
        EXPECT_EQ(accountNames(), QStringList({QStringLiteral("ann"), QStringLiteral("anne")}));
        QStringList expected{QString::fromLatin1(MasterDBFileName), c.annFile, QStringLiteral("TVKV200anne.eud")};
        expected.sort();
        EXPECT_EQ(QDir(databases).entryList(QDir::Files), expected);
        EXPECT_EQ(unfinishedWorkLeftIn(folder.path()), QStringList());
        for (const auto& account : made)
            EXPECT_TRUE(logsIn(account.name, account.password)) << account.name.toStdString();

        // The next case begins with the master database alone.
        for (const auto& account : made)
            RemoveUserRow(account.name);
        for (const QString& name : QDir(databases).entryList(QDir::Files))
            if (name != QString::fromLatin1(MasterDBFileName))
                jet::Database::Remove(databases + u'/' + name);
    }
}

// A journal the earlier version wrote names no file: what its conversion made is known by the names account
// creation gives that were not there before, and, once a start has kept the journal, by their being unchanged
// since.
TEST_F(ConversionTest, AJournalOfTheEarlierVersionSettlesOnlyWhatItsConversionCouldHaveMade) {
    const QString databases = toLocalPath(DefaultDatabaseFolder());
    const QString leftover = databases + QStringLiteral("/TVKV200ann.eud");
    const auto write = [](const QString& path, const QByteArray& contents) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    };
    const struct {
        const char* what;
        QString journal;
        QStringList madeBefore; // accounts; the earlier version listed every file beginning with the name
        QStringList madeAfter;
        QStringList files;
    } cases[] = {
        {"settled at the next start",
         QStringLiteral("Unfinished-Ab12Cd.journal"),
         {QStringLiteral("anne")},
         {},
         {QStringLiteral("TVKV200anne.eud")}},
        {"kept at an earlier start",
         QStringLiteral("Unfinished-Ef34Gh.told.journal"),
         {},
         {QStringLiteral("ann"), QStringLiteral("anne")},
         {QStringLiteral("TVKV200ann-001.eud"), QStringLiteral("TVKV200anne.eud")}},
    };
    const QString password = QStringLiteral("pw-of-%1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString existing;
        for (const QString& name : c.madeBefore) {
            createAccountInItsWindow(user, name, password.arg(name));
            existing += (existing.isEmpty() ? "\"" : ",\"") + QStringLiteral("TVKV200") + name + ".eud\"";
        }
        write(leftover, "half a database");
        write(leftover + QStringLiteral(".tmp"), "half a database");
        write(folder.file(c.journal), R"({"account":"ann","existing":[)" + existing.toUtf8() + R"(],"folder":")" +
                                          databases.toUtf8() + R"(/","kind":"account-conversion","rowExisted":false})");
        for (const QString& name : c.madeAfter)
            createAccountInItsWindow(user, name, password.arg(name));

        startAgain();
        EXPECT_EQ(accountNames(), c.madeBefore + c.madeAfter);
        EXPECT_EQ(QDir(databases).entryList(QDir::Files), c.files + QStringList{QString::fromLatin1(MasterDBFileName)});
        EXPECT_EQ(unfinishedWorkLeftIn(folder.path()), QStringList());
        for (const QString& name : c.madeBefore + c.madeAfter) {
            EXPECT_TRUE(logsIn(name, password.arg(name))) << name.toStdString();
            RemoveUserRow(name);
        }
        for (const QString& file : c.files)
            jet::Database::Remove(databases + u'/' + file);
    }
}
