#include "NextStart.h"
#include "V1Fixtures.h"

#include "base/ProgramFolder.h"
#include "maintenance/basConvertV1toV2.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basFileHandling.h"
#include "storage/modMasterDBDataAccess.h"

// A version-1 conversion killed while it makes an account leaves no half-made account behind: the next
// start removes its row and its file, and converting again gives the account its own name.

namespace {

QStringList accountNames() {
    QStringList names;
    for (const UsernameLocationEntry& entry : GetUsernameLocationList())
        names.append(entry.USERNAME);
    return names;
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
