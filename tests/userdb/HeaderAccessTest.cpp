/*
 * Checks that the Header row of a user database can be saved, loaded and asked for its key without
 * loss. The tests put the table into a chosen state with plain SQL, call SaveUserDBHeader,
 * LoadUserDBHeader or GetHeaderActualPwd, and compare the outcome with raw column values. Load and
 * save are expected to return 0 on success, 4 when there is no row and 6 when a value can't be
 * read or written. A message box that a call will raise has to be queued on desktop before that
 * call.
 */
#include "UserDbFixture.h"

#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "userdb/HeaderAccess.h"
#include "userdb/UserDatabaseSession.h"

namespace {

class HeaderAccessTest : public UserDbTest {
protected:
    // A wrapped key as cipher text can be: byte 0, bytes above 127, 255 characters at most.
    static QString awkwardKey() {
        QString key;
        // Appending one QChar per code keeps the zeros at indexes 0, 4 and 10, where a
        // zero-terminated string would end early.
        for (ushort code :
             {0x00, 0x41, 0x80, 0xFF, 0x00, 0x9D, 0x7F, 0x01, 0xC3, 0xA9, 0x00, 0x20, 0xFE, 0x10, 0x0D, 0x0A})
            key.append(QChar(code));
        return key;
    }

    // The fields set here all get different, non-blank values, so two columns swapped on save or
    // load show up as a mismatch.
    UserDBHeader filledHeader() const {
        UserDBHeader h;
        h.Username = QStringLiteral("tester");
        h.Which_OWH_Used = 32;
        h.Main_Encryption_Method_used = 1;
        h.Date_Created = 45123.25;
        h.Actual_Name = QStringLiteral("Test Er");
        h.Short_Description = QStringLiteral("desc");
        h.Last_Date_Changed = 45200.5;
        h.Last_Known_Backup_Date = 45100;
        h.Checksum = QStringLiteral("sum");
        h.Last_Recorded_backup_Location = QStringLiteral("C:\\backups\\");
        h.Actual_Pwd = awkwardKey();
        h.Version = QStringLiteral("200A");
        h.Spare1 = QStringLiteral("s1");
        h.Spare2 = QStringLiteral("s2");
        h.Spare3 = QStringLiteral("s3");
        h.Spare4 = QStringLiteral("s4");
        return h;
    }
};

// EXPECT rather than ASSERT lets one run report each field that differs. QString treats null and
// empty as equal, so this can't tell those two apart.
void expectSameHeader(const UserDBHeader& a, const UserDBHeader& b) {
    EXPECT_EQ(a.Username, b.Username);
    EXPECT_EQ(a.Which_OWH_Used, b.Which_OWH_Used);
    EXPECT_EQ(a.Main_Encryption_Method_used, b.Main_Encryption_Method_used);
    EXPECT_DOUBLE_EQ(a.Date_Created, b.Date_Created);
    EXPECT_EQ(a.Actual_Name, b.Actual_Name);
    EXPECT_EQ(a.Short_Description, b.Short_Description);
    EXPECT_DOUBLE_EQ(a.Last_Date_Changed, b.Last_Date_Changed);
    EXPECT_DOUBLE_EQ(a.Last_Known_Backup_Date, b.Last_Known_Backup_Date);
    EXPECT_EQ(a.Checksum, b.Checksum);
    EXPECT_EQ(a.Last_Recorded_backup_Location, b.Last_Recorded_backup_Location);
    EXPECT_EQ(a.Actual_Pwd, b.Actual_Pwd);
    EXPECT_EQ(a.Version, b.Version);
    EXPECT_EQ(a.Spare1, b.Spare1);
    EXPECT_EQ(a.Spare2, b.Spare2);
    EXPECT_EQ(a.Spare3, b.Spare3);
    EXPECT_EQ(a.Spare4, b.Spare4);
}

TEST_F(HeaderAccessTest, RoundTripKeepsAWrappedKeyWithZeroAndHighBytes) {
    // filledHeader sets neither of these columns, so the save has to leave the 7 and the -3 in
    // place.
    execute(QStringLiteral("UPDATE Header SET SpareInt1 = 7, SpareInt2 = -3"));
    const UserDBHeader saved = filledHeader();
    ASSERT_EQ(SaveUserDBHeader(saved), 0);
    UserDBHeader loaded;
    ASSERT_EQ(LoadUserDBHeader(loaded), 0);
    expectSameHeader(loaded, saved);
    EXPECT_EQ(GetHeaderActualPwd(), awkwardKey());
    EXPECT_EQ(column(QStringLiteral("Header"), QStringLiteral("SpareInt1")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(column(QStringLiteral("Header"), QStringLiteral("SpareInt2")), QStringList{QStringLiteral("-3")});
}

TEST_F(HeaderAccessTest, LoadThenSaveLeavesTheRowAsItWas) {
    UserDBHeader loaded;
    ASSERT_EQ(LoadUserDBHeader(loaded), 0);
    EXPECT_EQ(loaded.Actual_Pwd, QStringLiteral("wrapped-key-text"));
    EXPECT_EQ(loaded.Version, QStringLiteral("200A"));
    // The raw column is compared as well, because EXPECT_DOUBLE_EQ would let a tiny change in the
    // stored date pass.
    const QStringList before = column(QStringLiteral("Header"), QStringLiteral("Date_Created"));
    ASSERT_EQ(SaveUserDBHeader(loaded), 0);
    EXPECT_EQ(column(QStringLiteral("Header"), QStringLiteral("Date_Created")), before);
    UserDBHeader again;
    ASSERT_EQ(LoadUserDBHeader(again), 0);
    expectSameHeader(again, loaded);
}

TEST_F(HeaderAccessTest, OnlyTheFirstRowIsReadAndWritten) {
    execute(QStringLiteral("INSERT INTO Header (Username, Actual_Pwd) VALUES ('second', 'other-key')"));
    EXPECT_EQ(GetHeaderActualPwd(), QStringLiteral("wrapped-key-text"));
    UserDBHeader h = filledHeader();
    ASSERT_EQ(SaveUserDBHeader(h), 0);
    EXPECT_EQ(column(QStringLiteral("Header"), QStringLiteral("Actual_Pwd")).last(), QStringLiteral("other-key"));
}

TEST_F(HeaderAccessTest, NoRowIsReportedAndLeavesABlankHeader) {
    execute(QStringLiteral("DELETE FROM Header"));
    // Starting from a filled header proves that the load clears it; an untouched argument would
    // fail the comparison with UserDBHeader().
    UserDBHeader h = filledHeader();
    desktop.answerNextBox(mb::OK, QStringLiteral("Error - 24463. No Header Records"));
    EXPECT_EQ(LoadUserDBHeader(h), 4);
    expectSameHeader(h, UserDBHeader());
    desktop.answerNextBox(mb::OK, QStringLiteral("Error - 24463. No Header Records"));
    EXPECT_EQ(SaveUserDBHeader(filledHeader()), 4);
    desktop.answerNextBox(mb::OK, QStringLiteral("Error - 24463. No Header Records"));
    EXPECT_EQ(GetHeaderActualPwd(), QString());
    // A save without a row must fail rather than insert one.
    EXPECT_TRUE(column(QStringLiteral("Header"), QStringLiteral("Username")).isEmpty());
    EXPECT_EQ(desktop.boxes()[0].style, mb::OKOnly);
}

TEST_F(HeaderAccessTest, ANullIsReportedAndLeavesABlankHeaderNeverThePreviousOne) {
    // One NULL is enough to fail the whole load, and the fields that could be read must not be
    // left in the header.
    execute(QStringLiteral("UPDATE Header SET Checksum = NULL"));
    UserDBHeader h = filledHeader();
    desktop.answerNextBox(mb::OK, QStringLiteral("Error Loading up Header Table!"));
    EXPECT_EQ(LoadUserDBHeader(h), 6);
    expectSameHeader(h, UserDBHeader());
}

TEST_F(HeaderAccessTest, AFailedSaveWritesNothing) {
    UserDBHeader h = filledHeader();
    // This 41-character name is the only difference from the header that other tests save, so its
    // length is what causes result 6.
    h.Username = QString(41, QLatin1Char('u'));
    desktop.answerNextBox(mb::OK, QStringLiteral("Error Loading up Header Table!"));
    EXPECT_EQ(SaveUserDBHeader(h), 6);
    // Had part of the row been written, the key here could be awkwardKey() instead.
    EXPECT_EQ(GetHeaderActualPwd(), QStringLiteral("wrapped-key-text"));
}

} // namespace
