/*
 * Imports copies of a donor account's database through the import dialog and checks the row each
 * one gets in the master database. A successful import is verified by reading that row back and
 * opening the account under its new name with the donor's password. The refusal test counts the
 * accounts after every attempt, so that a row added despite an error message would be noticed.
 */
#include "MaintenanceFixture.h"

#include "base/DayCount.h"
#include "maintenance/frmImportDB.h"
#include "platform/desktop/MsgBox.h"
#include "storage/modMasterDBDataAccess.h"

#include <QFile>

namespace {

class ImportUserDBTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAccount(Donor);
    }

    // A copy of the donor's database at a path in the program folder.
    void copyDonorTo(const QString& relative) {
        const QString target = local(relative);
        makeFolder(target.left(target.lastIndexOf(u'/')));
        // QFile::copy does not overwrite, so each target path can be used only once per test. A
        // failed assertion returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(QFile::copy(databaseFileOf(Donor.name), target));
    }

    const TestAccount Donor{QStringLiteral("donor"), QStringLiteral("Donor-pw1"), {QStringLiteral("bank")}};
    // What readServices must return for an account made from the donor's file, whatever name it
    // was imported under.
    const QStringList DonorServices{QStringLiteral("bank/donor-user/bank-pw")};
};

} // namespace

TEST_F(ImportUserDBTest, StoresTheFileWhereItLiesRelativeToTheMasterDatabaseOrInFull) {
    struct Case {
        QString file;
        qint32 option;
        QString expectedLocation; // "" for the file's own absolute folder
    };
    // Relative locations start at databasesV2, where the master database lies: a file beside it
    // gives ".\", one in sub gives ".\sub\", and one in sibling first goes up, ".\..\sibling\".
    // Option 1 stores the absolute folder instead.
    const QList<Case> cases = {
        {QStringLiteral("databasesV2/imported1.eud"), 0, QStringLiteral(".\\")},
        {QStringLiteral("databasesV2/sub/imported2.eud"), 0, QStringLiteral(".\\sub\\")},
        {QStringLiteral("sibling/imported3.eud"), 0, QStringLiteral(".\\..\\sibling\\")},
        {QStringLiteral("absolute/imported4.eud"), 1, QString()},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The imports accumulate in one master database, so each needs its own name, carol1 to
        // carol4.
        const QString name = QStringLiteral("carol%1").arg(++run);
        copyDonorTo(c.file);
        frmImportDB dialog;
        dialog.setImportUsedDBInsteadofMasterDB(true);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tarvik - Import User Database"));
        dialog.txtImportLocation->setText(local(c.file));
        dialog.txtUsername->setText(name);
        dialog.optRelativeOrAbsolute[c.option]->setChecked(true);
        user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to import,\r\n\r\n") + local(c.file));
        user.answerNextBox(mb::OK, QStringLiteral("User Database imported into Master Database successfully!"));
        // Taken just before the click, as a lower bound for the date the import stores.
        const double before = toDayCount(QDateTime::currentDateTime());
        dialog.cmdImport_Click();

        UserAccountRecord row;
        row.USERNAME = name;
        // USERNAME selects the row, and the call fills in the other fields. The test stops here if
        // that fails, since the checks below would read an unfilled record.
        ASSERT_EQ(GetUserRow(row), RowDone);
        // The +1 keeps the final slash, so an absolute location ends in a separator just as the
        // relative ones do.
        const QString absoluteFolder = local(c.file).left(local(c.file).lastIndexOf(u'/') + 1);
        EXPECT_EQ(row.Main_File_Location, c.expectedLocation.isEmpty() ? absoluteFolder : c.expectedLocation);
        EXPECT_EQ(row.Main_File_Name, c.file.mid(c.file.lastIndexOf(u'/') + 1));
        EXPECT_TRUE(row.Imported);
        EXPECT_GE(row.Date_Created_or_Imported, before);
        EXPECT_TRUE(row.Raw_Password.isEmpty());
        // The import stores no password, yet the donor's own password opens the account under its
        // new name.
        EXPECT_EQ(readServices(name, Donor.password), DonorServices);
    }
    expectAccountsRead({Donor});
}

TEST_F(ImportUserDBTest, RefusesWhatCannotBeImportedAndAddsNoAccount) {
    // A valid, unused database, so the cases that use it fail only on the username. Its folder
    // doubles as the path that exists but is not a file.
    copyDonorTo(QStringLiteral("spare/spare.eud"));
    writeFile(local(QStringLiteral("notes.eud")), "just some notes, no database at all");
    const QString spare = local(QStringLiteral("spare/spare.eud"));
    struct Case {
        QString path;
        QString name;
        QString message;
    };
    // "DONOR" is refused although the account is "donor": this check ignores case. The last three
    // files do exist and are refused for what they are: a database already in use, the master
    // database, and plain text.
    const QList<Case> cases = {
        {QString(), QStringLiteral("x"),
         QStringLiteral("You have not enetered the location of a file to be imported.")},
        {spare, QString(), QStringLiteral("You have not enetered a valid username")},
        {local(QStringLiteral("nothing.eud")), QStringLiteral("x"),
         QStringLiteral("The path and file name you have provided is not valid.")},
        {local(QStringLiteral("spare")), QStringLiteral("x"),
         QStringLiteral("The path and file name you have provided is not valid.")},
        {spare, QStringLiteral("DONOR"),
         QStringLiteral("This username already exists in the current Master Database.")},
        {databaseFileOf(QStringLiteral("donor")), QStringLiteral("x"),
         QStringLiteral("already in use as the database of:\r\ndonor")},
        {local(QStringLiteral("databasesV2/TVKV2MasterDB.emd")), QStringLiteral("x"),
         QStringLiteral("(the Master Database itself)")},
        {local(QStringLiteral("notes.eud")), QStringLiteral("x"), QStringLiteral("is not a valid Tarvik Database.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        frmImportDB dialog;
        dialog.txtImportLocation->setText(c.path);
        dialog.txtUsername->setText(c.name);
        user.answerNextBox(mb::OK, c.message);
        dialog.cmdImport_Click();
        EXPECT_TRUE(user.allAnswersUsed());
        // The donor remains the only account after each refusal.
        EXPECT_EQ(GetUsersRecordCount(), 1);
    }

    frmImportDB dialog;
    dialog.txtImportLocation->setText(spare);
    dialog.txtUsername->setText(QStringLiteral("x"));
    // With valid entries only the user's No stops the import, so two boxes come up: the question
    // and the notice that it was aborted.
    user.answerNextBox(mb::No, QStringLiteral("into the Master Database?"));
    user.answerNextBox(mb::OK, QStringLiteral("Import aborted!"));
    dialog.cmdImport_Click();
    EXPECT_EQ(GetUsersRecordCount(), 1);
    expectAccountsRead({Donor});
}
