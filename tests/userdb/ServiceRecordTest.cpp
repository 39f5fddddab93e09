/*
 * Checks how a service record is addressed by number, how its fields are encrypted and decrypted,
 * and how it is filled from the two tables ISPDetails and ISPDetails2. Field indexes run from 0 to
 * 34 in the record, while GetServiceFieldRaw takes column codes that give the second table's
 * fields numbers above 100. The loading tests start from a record that already holds another
 * service's values, so anything LoadCurrentServiceRecord fails to overwrite shows up.
 */
#include "UserDbFixture.h"

#include "platform/desktop/MsgBox.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

namespace {

class ServiceRecordTest : public UserDbTest {};

// Compares addresses, not values, since in a new record every text is empty and a wrong member
// would look equal. Indexes 24 and 25 are checked as neighbours because the second table's fields
// begin at 25.
TEST_F(ServiceRecordTest, FieldIndexAddressesTheColumnMembers) {
    ServiceRecord rec;
    EXPECT_EQ(&rec.field(0), &rec.isp_name);
    EXPECT_EQ(&rec.field(3), &rec.password);
    EXPECT_EQ(&rec.field(24), &rec.free_url_address);
    EXPECT_EQ(&rec.field(25), &rec.Question_Asked);
    EXPECT_EQ(&rec.field(34), &rec.Expires);
}

TEST_F(ServiceRecordTest, ColumnCodesGiveTheStoredFields) {
    ServiceRecord rec;
    // Every field holds its own index as text, so a result shows which field was read.
    for (int index = 0; index < ServiceRecord::FieldCount; ++index)
        rec.field(index) = QStringLiteral("f%1").arg(index);
    // Codes 0 to 24 are the field index itself. Code 100 gives the name again, and 101 to 110 give
    // fields 25 to 34, that is the code less 76: 110 gives f34. Codes in the gap, past the end or
    // below zero give an empty text.
    const struct {
        qint16 code;
        const char* expected;
    } cases[] = {{0, "f0"},    {24, "f24"},  {25, ""},  {99, ""}, {100, "f0"},
                 {101, "f25"}, {110, "f34"}, {111, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetServiceFieldRaw(rec, c.code), QString::fromLatin1(c.expected)) << c.code;
}

// The name is stored as plain text, while the password and the field from the second table go
// through the cipher. Reading decrypts with the same method and leaves the name as it is.
TEST_F(ServiceRecordTest, SetterEncryptsAndGetterDecryptsExceptTheName) {
    ServiceRecord rec;
    SetServiceFieldEncrypted(rec, 0, QStringLiteral("My Bank"), ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, 3, QStringLiteral("pa55word"), ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, 34, QStringLiteral("2031"), ENC_BLOWFISH);
    EXPECT_EQ(rec.isp_name, QStringLiteral("My Bank"));
    EXPECT_NE(rec.password, QStringLiteral("pa55word"));
    // The eight characters of the password are still eight when encrypted.
    EXPECT_EQ(rec.password.size(), 8);
    EXPECT_EQ(GetServiceFieldDecrypted(rec, 0, ENC_BLOWFISH), QStringLiteral("My Bank"));
    EXPECT_EQ(GetServiceFieldDecrypted(rec, 3, ENC_BLOWFISH), QStringLiteral("pa55word"));
    EXPECT_EQ(GetServiceFieldDecrypted(rec, 34, ENC_BLOWFISH), QStringLiteral("2031"));
}

// Index 35 is the first past the end. Reading outside the range is silent, while writing shows an
// error box.
TEST_F(ServiceRecordTest, IndexesOutsideTheRecordReadEmptyAndAreRefusedOnWrite) {
    ServiceRecord rec;
    EXPECT_EQ(GetServiceFieldDecrypted(rec, 35, ENC_BLOWFISH), QString());
    EXPECT_EQ(GetServiceFieldDecrypted(rec, -1, ENC_BLOWFISH), QString());
    EXPECT_TRUE(desktop.boxes().isEmpty());
    for (qint16 index : {qint16(35), qint16(-1)}) {
        // One answer is queued for each refused write, as each shows its own box.
        desktop.answerNextBox(mb::OK, QStringLiteral("Internal Error setting data!"));
        SetServiceFieldEncrypted(rec, index, QStringLiteral("x"), ENC_BLOWFISH);
    }
    // Looks at the first box, the one shown for index 35.
    EXPECT_TRUE(desktop.boxes()[0].prompt.contains(QStringLiteral(" 2030")));
}

// The loop starts at 0, so the name must be emptied along with the other fields. The three numbers
// add up to 7 before the call and to 0 after it.
TEST_F(ServiceRecordTest, BlankingEmptiesEveryField) {
    ServiceRecord rec = serviceNamed(QStringLiteral("Bank"), QStringLiteral("me"), QStringLiteral("pw"));
    rec.AutoFillStatus = 1;
    rec.AutoFillBrowserOption = 2;
    rec.AutoFillFillLevel = 4;
    BlankServiceStructure(rec);
    for (int index = 0; index < ServiceRecord::FieldCount; ++index)
        EXPECT_EQ(rec.field(index), QString()) << index;
    EXPECT_EQ(rec.AutoFillStatus + rec.AutoFillBrowserOption + rec.AutoFillFillLevel, 0);
}

// Both rows exist here, but the columns left out of the insert are null. They must replace the old
// user name, password and status instead of leaving them in the record.
TEST_F(ServiceRecordTest, NullColumnsLoadAsEmptyTextsAndZeros) {
    addServiceFirstHalfOnly(QStringLiteral("Sparse"));
    execute(QStringLiteral("INSERT INTO ISPDetails2 (isp_name) VALUES ('Sparse')"));
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    ServiceRecord rec = serviceNamed(QStringLiteral("Old"), QStringLiteral("u"), QStringLiteral("p"));
    rec.AutoFillStatus = 4;
    LoadCurrentServiceRecord(rec);
    EXPECT_EQ(rec.isp_name, QStringLiteral("Sparse"));
    // Starts at 1 because the name is the one field with a value.
    for (int index = 1; index < ServiceRecord::FieldCount; ++index)
        EXPECT_EQ(rec.field(index), QString()) << index;
    EXPECT_EQ(rec.AutoFillStatus, 0);
}

// The first half of the service is loaded although its row in the second table is missing, and an
// error box reports the gap. The second half must be blanked, or the answer of the previous
// service would appear under the new name.
TEST_F(ServiceRecordTest, MissingSecondHalfLoadsBlankNeverThePreviousService) {
    addServiceFirstHalfOnly(QStringLiteral("Half"));
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    ServiceRecord rec = serviceNamed(QStringLiteral("Previous"));
    SetServiceFieldEncrypted(rec, 26, QStringLiteral("previous answer"), ENC_BLOWFISH);
    rec.AutoFillStatus = 1;
    desktop.answerNextBox(mb::OK, QStringLiteral("Database Syncronisation Error 297840!"));
    LoadCurrentServiceRecord(rec);
    EXPECT_EQ(rec.isp_name, QStringLiteral("Half"));
    for (int index = ServiceRecord::FirstSecondTableField; index < ServiceRecord::FieldCount; ++index)
        EXPECT_EQ(rec.field(index), QString()) << index;
    EXPECT_EQ(rec.AutoFillStatus, 0);
}

// With no rows there is no current service, and the load clears the old values without showing a
// box.
TEST_F(ServiceRecordTest, EmptyTableLoadsABlankRecordSilently) {
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    ServiceRecord rec = serviceNamed(QStringLiteral("Old"), QStringLiteral("u"));
    LoadCurrentServiceRecord(rec);
    EXPECT_EQ(rec.isp_name, QString());
    EXPECT_EQ(rec.username, QString());
}

} // namespace
