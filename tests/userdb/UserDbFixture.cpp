/*
 * Builds a real user database in a temporary program folder before each test and takes the session
 * down again afterwards. SetUp creates the file, opens it as gUserDB and sets the data key. The
 * row helpers then write through recordsets of their own on that same connection, so a test can
 * prepare tables without calling the code it checks. The reading helpers open a new recordset for
 * each call, which lets a test see what was stored and not what some cached record holds.
 */
#include "UserDbFixture.h"

#include "base/ProgramFolder.h"
#include "storage/modCreateDBs.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/FormFillerRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <QDir>

const QString UserDbTest::Password = QStringLiteral("s3cret!");
const QString UserDbTest::FileName = QStringLiteral("TVKV200tester.eud");

namespace {

const QString DataKey = QStringLiteral("Q7m!pZ2x#Rt9vL4k");

// The header a new account's database gets, with a recognisable wrapped key.
UserDBHeader newHeader() {
    UserDBHeader header;
    header.Username = QStringLiteral("tester");
    header.Date_Created = 45000.5;
    header.Actual_Pwd = QStringLiteral("wrapped-key-text");
    header.Version = QStringLiteral("200A");
    return header;
}

} // namespace

// The recordset globals are dropped before gUserDB, so none of them is still held when the
// database goes. The flag and the two current records are set back as well, because they are
// globals and would otherwise carry one test's state into the next.
void resetUserDbSession() {
    for (auto* rs : {&gRsISPDetails, &gRsISPDetails2, &gRsPersonalDetails, &gRsCreditCardDetails, &gRsMiscDetails})
        rs->reset();
    gUserDB.reset();
    gSkipRecordsetClose = false;
    gCurrentServiceRecord = ServiceRecord();
    gFormFillerRecord = FormFillerRecord();
}

void UserDbTest::SetUp() {
    // The folder has to exist before the database file can be created in it, and the file before
    // it can be opened. A failed ASSERT leaves SetUp at once, so the key is set only when the
    // database is open.
    QDir(programFolder.path()).mkpath(QStringLiteral("db"));
    UserDBHeader header = newHeader();
    ASSERT_TRUE(CreateUserDatabase(folder(), FileName, UserDatabasePassword(Password), header));
    ASSERT_EQ(OpenUserDatabase(folder(), FileName, Password, true), 0);
    SetEncryptionKey(ENC_BLOWFISH, DataKey);
}

void UserDbTest::TearDown() {
    // The session is closed first, so the key is still set while the recordsets and the database
    // are released.
    resetUserDbSession();
    ClearEncryptionKey(ENC_BLOWFISH);
}

QString UserDbTest::folder() const {
    return programFolder.path() + QStringLiteral("/db/");
}

ServiceRecord UserDbTest::serviceNamed(const QString& name, const QString& username, const QString& password) {
    ServiceRecord rec;
    SetServiceFieldEncrypted(rec, 0, name, ENC_BLOWFISH);
    // Every field after the name first gets an encrypted empty text, so no field is left unset.
    // Fields 2 and 3 are then written over, which is why this loop must come before them.
    for (qint16 index = 1; index < ServiceRecord::FieldCount; ++index)
        SetServiceFieldEncrypted(rec, index, QString(), ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, 2, username, ENC_BLOWFISH);
    SetServiceFieldEncrypted(rec, 3, password, ENC_BLOWFISH);
    return rec;
}

void UserDbTest::addService(const QString& name, const QString& username, const QString& password) {
    addServiceRecord(serviceNamed(name, username, password));
}

void UserDbTest::addServiceRecord(const ServiceRecord& rec) {
    auto details = gUserDB->OpenRecordset(QStringLiteral("ISPDetails"));
    details->AddNew();
    // One service is split over two tables. Fields 0 to 24 go into the columns of ISPDetails with
    // the same numbers.
    for (int n = 0; n < 25; ++n)
        details->SetField(n, rec.field(n));
    details->Update();
    auto details2 = gUserDB->OpenRecordset(QStringLiteral("ISPDetails2"));
    details2->AddNew();
    // The second half repeats the stored name in column 0, which ties the two rows together.
    details2->SetField(0, rec.isp_name);
    // Columns 1 to 10 take fields 25 to 34: n = 1 reads field 25 and n = 10 reads field 34.
    for (int n = 1; n <= 10; ++n)
        details2->SetField(n, rec.field(24 + n));
    for (int n = 11; n <= 13; ++n)
        details2->SetField(n, 0);
    details2->Update();
}

void UserDbTest::addServiceFirstHalfOnly(const QString& name) {
    // No ISPDetails2 row is added, so the service lacks its second half. The name is stored just
    // as it is passed in.
    auto details = gUserDB->OpenRecordset(QStringLiteral("ISPDetails"));
    details->AddNew();
    details->SetField(QStringLiteral("isp_name"), name);
    details->Update();
}

void UserDbTest::addStep(const QString& service, int position, const QString& element, const QString& type, int field,
                         const QString& value) {
    auto rs = gUserDB->OpenRecordset(QStringLiteral("AutoFillFields"));
    rs->AddNew();
    rs->SetField(QStringLiteral("Service_Name"), service);
    rs->SetField(QStringLiteral("Associated_Field"), field);
    rs->SetField(QStringLiteral("Event_Order_Position"), position);
    rs->SetField(QStringLiteral("Field_ID"), QStringLiteral("id%1").arg(position));
    rs->SetField(QStringLiteral("Field_Name"), QStringLiteral("name%1").arg(position));
    rs->SetField(QStringLiteral("Field_Type"), type);
    rs->SetField(QStringLiteral("Field_Element"), element);
    // Only a null value gets the made-up text, so position 3 stores "stored3" beside "id3" and
    // "name3". An empty but non-null string is stored as empty.
    rs->SetField(QStringLiteral("Value_To_Set"), value.isNull() ? QStringLiteral("stored%1").arg(position) : value);
    rs->SetField(QStringLiteral("Checkbox_Value"), false);
    rs->SetField(QStringLiteral("Dropdown_Index"), 0);
    rs->SetField(QStringLiteral("Parent_Frame_Number"), 0);
    for (const char* text :
         {"Image_Source", "Image_Alternative", "Parent_Form_Name", "Parent_Form_ID", "Parent_Form_Action"})
        rs->SetField(QString::fromLatin1(text), QString());
    rs->SetField(QStringLiteral("Page_Number"), 1);
    rs->SetField(QStringLiteral("Window_Frame_Number"), 0);
    rs->Update();
}

QStringList UserDbTest::column(const QString& table, const QString& name) const {
    QStringList values;
    auto rs = gUserDB->OpenRecordset(table);
    for (int i = 0; i < rs->RecordCount(); ++i) {
        rs->SetAbsolutePosition(i);
        const jet::Value value = rs->Field(name);
        values << (value.isNull() ? QStringLiteral("(null)") : value.toText());
    }
    return values;
}

QStringList UserDbTest::decrypted(const QString& table, const QString& name) const {
    QStringList values = column(table, name);
    for (QString& value : values)
        value = DecryptString(value, ENC_BLOWFISH);
    return values;
}

void UserDbTest::execute(const QString& sql) const {
    gUserDB->Execute(sql);
}
