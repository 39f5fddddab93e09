/*
 * Runs the conversion from version 1 files on disk to a logged-in session. A test describes the
 * account databases and the master database as rows, writes them into the set folder, queues the
 * message boxes in the order of the master's rows, converts, and then compares the new accounts
 * with the rows it started from. The fixture registers the conversion as a service and afterwards
 * undoes session, windows and registrations, since these are global. Between two accounts a test
 * must close the database and reset the session state before the next login.
 */
#include "V1Fixtures.h"

#include "base/ProgramFolder.h"
#include "formfill/FieldValues.h"
#include "formfill/FormFillerForms.h"
#include "formfill/frmAutoFiller.h"
#include "maintenance/basConvertV1toV2.h"
#include "platform/desktop/MsgBox.h"
#include "shell/MaintenanceServices.h"
#include "shell/SessionState.h"
#include "shell/ShellFixture.h"
#include "shell/VerifyLogin.h"
#include "storage/basFileHandling.h"
#include "storage/modEncryptionFunctions.h"
#include "storage/modMasterDBDataAccess.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/FormFillerRecord.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

#include <QDir>
#include <QFile>

namespace {

// One version 1 account as the test writes it and later expects it back. The rows are positional:
// in services the name is at index 0, and misc row i belongs to identity i. Rows may stop early;
// the columns left out are expected back as empty text.
struct V1Account {
    QString name;
    QString password;
    QString fileName;
    QString filePassword;
    bool encrypted;
    QList<jet3::Row> services;
    QList<jet3::Row> identities;
    QList<jet3::Row> cards;
    QList<jet3::Row> misc;
};

// Between them the accounts cover a plain file, an encrypted one whose file password needs code
// page 1252, and a user whose password equals the name, who has a Null service column and holds no
// identities or cards.
const QList<V1Account>& accounts() {
    static const QList<V1Account> list = {
        {QStringLiteral("anna"),
         QStringLiteral("anna-V1-pass"),
         QStringLiteral("anna.mdb"),
         QStringLiteral("fp-anna"),
         false,
         {{QStringLiteral("Web mail"), QStringLiteral("https://mail.example"), QStringLiteral("anna"),
           QStringLiteral("s3cret!")},
          {QStringLiteral("Bank"), QStringLiteral("https://bank.example"), QStringLiteral("anna.b"),
           QStringLiteral("b4nk")}},
         {{1, QStringLiteral("Anna Smith"), QStringLiteral("anna@example.org")}},
         {{1, QStringLiteral("First Bank"), QStringLiteral("Visa"), QStringLiteral("A SMITH"),
           QStringLiteral("4111111111111111")}},
         {{1, QStringLiteral("prefers email")}}},
        {QStringLiteral("bert"),
         QStringLiteral("Bert's \u20ac pw"),
         QStringLiteral("bert.mdb"),
         QStringLiteral("fp-\u20acbert"), // code page 1252 has the euro sign, Latin-1 does not
         true,
         {{QStringLiteral("Forum"), QStringLiteral("https://forum.example"), QStringLiteral("bertie"),
           QStringLiteral("pa55")}},
         {{1, QStringLiteral("Bert Jones")}, {2, QStringLiteral("Bert at work")}},
         {{1, QStringLiteral("Second Bank"), QStringLiteral("Amex")}, {2, QStringLiteral("Third Bank")}},
         {{1}, {2, QStringLiteral("work")}}},
        {QStringLiteral("cleo"),
         QStringLiteral("cleo"),
         QStringLiteral("cleo.mdb"),
         QStringLiteral("fp-cleo"),
         false,
         {{QStringLiteral("Shop"), QVariant(), QStringLiteral("cleo"), QStringLiteral("shop-pw")}},
         {},
         {},
         {}},
    };
    return list;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class ConversionEndToEndTest : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        // The tests here call the conversion through the service registered by this line, whereas
        // ConvertV1Test calls basConvertV1toV2 directly.
        RegisterConvertV1toV2();
    }
    // Registrations, the login window and the session go first and the base fixture last, the
    // reverse of SetUp, so that no global state of this test reaches the next. Deleting a null
    // login window does nothing.
    void TearDown() override {
        RegisterConvertV1DatabasesToV2(nullptr);
        RegisterMainFormFactory(MainWindowId::FormFiller, nullptr);
        delete LoginWindowIfLoaded();
        ResetSessionState(false);
        ConversionTest::TearDown();
    }

    // Needs setFolder() to end in a separator, since the name is appended to it as it is.
    QString localSetFile(const QString& name) const { return toLocalPath(setFolder() + name); }

    // Writes the user database of a version-1 user who holds one identity and one card and whose form filler
    // alone opens at start-up; the user's row of the master database.
    jet3::Row writeFormFillerUser(const QString& name, const QString& password, const jet3::Row& identity,
                                  const jet3::Row& card) const {
        constexpr int PwdReqLevel = 6;
        const QString fileName = name + QStringLiteral(".mdb");
        jet3::Row row = v1::userRow(name, password, fileName, QStringLiteral("fp"));
        // Start-up level 3 becomes WINDOWS_AT_STARTUP 1 in the conversion, as the settings test in
        // ConvertV1Test shows; logInToFormFiller depends on the form filler being what opens.
        row[PwdReqLevel] = 3;
        const jet3::File file{v1::userDatabase({}, {identity}, {card}, {{1}}), QStringLiteral("fp"), false};
        EXPECT_TRUE(jet3::write(localSetFile(fileName), file)) << name.toStdString();
        return row;
    }

    bool writeMasterDatabase(const QList<jet3::Row>& users) const {
        return jet3::write(localSetFile(QString::fromLatin1(V1MasterFileName)),
                           {{v1::usersTable(users)}, QString::fromLatin1(V1MasterPassword), true});
    }

    // Converts the folder, telling the user of each of these users' import.
    void convertImporting(const QStringList& names) {
        // The boxes are queued in the order they appear: start, one per user in the order of the
        // master's rows, completion. The names must therefore be passed in row order.
        expectStart();
        for (const QString& name : names)
            user.answerNextBox(mb::OK,
                               QStringLiteral("User >%1< from Version 1 Database successfully imported").arg(name));
        expectCompletion();
        QString folder = setFolder();
        // A failed ASSERT returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(ConvertV1DatabasesToV2(folder), 0);
    }

    // Logs in through the login window to a converted account that opens on the form filler; null when the form
    // filler is not shown.
    static frmAutoFiller* logInToFormFiller(const QString& name, const QString& password) {
        ShellTest::logInThroughTheWindow(name, password);
        // The name is checked before the window is fetched, so a refused login returns null.
        if (gLoggedInUserName != name)
            return nullptr;
        auto& formFiller = dynamic_cast<frmAutoFiller&>(MainWindow(MainWindowId::FormFiller));
        return formFiller.isVisible() ? &formFiller : nullptr;
    }
};

TEST_F(ConversionEndToEndTest, ConvertedAccountsLogInWithTheirOldPasswordsAndShowTheirRecords) {
    // The reserved row is left out of the names below, so no box is queued for it: the conversion
    // has to pass it over in silence.
    QList<jet3::Row> users{v1::userRow(QString::fromLatin1(V1ReservedUsername), "x", "none", "x")};
    for (const V1Account& a : accounts()) {
        users.append(v1::userRow(a.name, a.password, a.fileName, a.filePassword));
        jet3::File file{v1::userDatabase(a.services, a.identities, a.cards, a.misc), a.filePassword, a.encrypted};
        ASSERT_TRUE(jet3::write(localSetFile(a.fileName), file));
    }
    ASSERT_TRUE(writeMasterDatabase(users));
    // Taken after the last file is written and before the conversion, so that the comparison below
    // shows whether the conversion wrote to its source.
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(toLocalPath(setFolder())).entryList(QDir::Files))
        before.insert(name, contents(localSetFile(name)));

    QStringList names;
    for (const V1Account& a : accounts())
        names.append(a.name);
    ASSERT_NO_FATAL_FAILURE(convertImporting(names));

    for (const QString& name : before.keys())
        EXPECT_EQ(contents(localSetFile(name)), before[name]) << "a version-1 file changed: " << name.toStdString();

    for (const V1Account& a : accounts()) {
        SCOPED_TRACE(a.name.toStdString());
        QString name = a.name;
        QString password = a.password;
        ASSERT_EQ(VerifyLoginAndOpenUserDB(name, password), LoginDone);
        ASSERT_EQ(OpenServiceRecordsets(), 0);
        ASSERT_EQ(OpenFormFillerRecordsets(), 0);

        ASSERT_EQ(GetServiceRecordCount(), a.services.size());
        for (int i = 0; i < a.services.size(); ++i) {
            ServiceRecord rec;
            // Record positions start at 1, so row 0 is read from position 1.
            ASSERT_EQ(MoveToServiceRecordPosition(rec, qint16(i + 1)), 0);
            EXPECT_EQ(rec.isp_name, a.services[i][0].toString());
            // Fields 1 to 3 come back through decryption. Cleo's field 1 was Null in version 1 and
            // must read as empty text.
            for (int field = 1; field <= 3; ++field)
                EXPECT_EQ(GetServiceFieldDecrypted(rec, qint16(field), ENC_BLOWFISH),
                          a.services[i].value(field).toString());
        }

        FormFillerRecord ff;
        ff.NumberOfRecords = GetPersonalRecordCount();
        ff.NumberOfCCRecords = GetCreditCardRecordCount();
        ASSERT_EQ(ff.NumberOfRecords, a.identities.size());
        ASSERT_EQ(ff.NumberOfCCRecords, a.cards.size());
        for (int i = 0; i < a.identities.size(); ++i) {
            MoveToPersonalRecordNumber(ff, qint16(i + 1));
            EXPECT_EQ(ff.PersonalDetails.First_Name, a.identities[i][1].toString());
            EXPECT_EQ(ff.PersonalDetails.email, a.identities[i].value(2).toString());
            // Moving to an identity also loads its misc row. Bert's first one is just {1}, so
            // value(1) yields an empty QVariant and an empty comment is expected.
            EXPECT_EQ(ff.MiscDeatils.Comments, a.misc[i].value(1).toString());
        }
        for (int i = 0; i < a.cards.size(); ++i) {
            MoveToCreditCardRecordNumber(ff, qint16(i + 1));
            EXPECT_EQ(ff.CreditCardDetails.Issuing_Bank, a.cards[i][1].toString());
            EXPECT_EQ(ff.CreditCardDetails.Card_Type, a.cards[i].value(2).toString());
            EXPECT_EQ(ff.CreditCardDetails.Card_Number, a.cards[i].value(4).toString());
        }
        // Closed in the reverse order of opening, recordsets before their database, so that the
        // next account can log in.
        CloseFormFillerRecordsets();
        CloseServiceRecordsets();
        CloseUserDatabase();
        ResetSessionState(false);
    }
}

// What a page's field of that kind receives from the identity the form filler shows.
QString pageValue(FieldTypeCode code) {
    clsFormFillerDataItem item;
    // The cast picks the base part of the item's details, so the record's values are copied into
    // that part and whatever the derived type adds keeps its default.
    static_cast<FormFillerPersonalDetails&>(item.PersonalDetails) = gFormFillerRecord.PersonalDetails;
    return GetFieldValue(code, item, {});
}

TEST_F(ConversionEndToEndTest, ConvertedAccountsOpenWithTheirWholePasswordAndHoldTheirValuesInOrder) {
    // The passwords are 15, 16, 21 and 50 characters long and hold two characters outside ASCII,
    // so a cut or a wrong encoding on the way would keep the account shut. The post codes are
    // divided by a blank, by a hyphen or by both.
    const struct {
        QString name;
        QString password;
        QString postcode;
    } cases[] = {
        {QStringLiteral("fifteen"), QStringLiteral("fifteen \u00e9\u00a3 char"), QStringLiteral("AB1 2CD")},
        {QStringLiteral("sixteen"), QStringLiteral("sixteen \u00e9\u00a3 chars"), QStringLiteral("SW1A 1AA")},
        {QStringLiteral("twentyone"), QStringLiteral("twenty-one \u00e9\u00a3 letters"), QStringLiteral("12345-6789")},
        {QStringLiteral("fifty"), QStringLiteral("Fifty characters: \u00e9 and \u00a3 both typed, all kept ok!"),
         QStringLiteral("1234 AB-5678")},
    };
    QList<jet3::Row> users;
    QStringList names;
    for (const auto& c : cases) {
        // An identity with a post code and no fax number.
        const jet3::Row identity{1, QStringLiteral("Holder"), {}, {}, {}, {}, {}, {}, {}, {}, c.postcode};
        // The post code is at index 10 of the identity row, after eight empty columns.
        users.append(writeFormFillerUser(c.name, c.password, identity, {1, QStringLiteral("Bank")}));
        names.append(c.name);
    }
    ASSERT_TRUE(writeMasterDatabase(users));
    ASSERT_NO_FATAL_FAILURE(convertImporting(names));
    // The user is told that a password longer than new ones may be still opens the account.
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Box 0 is the start question, so the box of case i is i + 1. The limit for new passwords
        // is 15 characters: the first case stays within it and is not told, the other three are.
        const QString& prompt = user.boxes()[qsizetype(i) + 1].prompt;
        const bool told =
            prompt.contains(QStringLiteral("password is %1 characters long").arg(cases[i].password.size()));
        EXPECT_EQ(told, cases[i].password.size() > 15) << prompt.toStdString();
    }

    RegisterFormFillerForms();
    LoginWindow().RefreshLoginScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const frmAutoFiller* formFiller = logInToFormFiller(c.name, c.password);
        ASSERT_NE(formFiller, nullptr);

        EXPECT_EQ(pageValue(ffc::Postcode), c.postcode);
        QString shown = formFiller->txtInfo.at(10)->text();
        // The parts may be shown with blanks between them, so blanks are dropped on both sides;
        // the order of the characters still counts.
        EXPECT_EQ(shown.remove(u' '), QString(c.postcode).remove(u' ')) << "the post code's parts out of order";
        EXPECT_EQ(pageValue(ffc::FaxPhone), QString());
        EXPECT_EQ(formFiller->txtInfo.at(20)->text().trimmed(), QString()) << "a fax number it never had";
        ShellTest::closeSession();
        ResetSessionState(false);
    }
}

TEST_F(ConversionEndToEndTest, ConvertedDatesAndPhonesAreSplitWhereTheirPartsAreSetApart) {
    // Dates split at their separators, and a year in front moves to the end: 1970-11-05 gives 05,
    // 11, 1970. A missing part stays empty and keeps its place, so 05//1970 has no month and Nov
    // 1970 no day; 5th loses its ending. An expiry date keeps month and year, so Sept. 20 2020
    // drops the 20, while 092020 has no separator and goes whole into the year box. A phone number
    // splits at its first blank; without one the area code is empty.
    const struct {
        QString name;
        QString dateOfBirth;
        QStringList dayMonthYear;
        QString expiry;
        QStringList monthYear;
        QString phone;
        QStringList areaCodeNumber;
    } cases[] = {
        {QStringLiteral("slashes"),
         QStringLiteral("05/11/1970"),
         {"05", "11", "1970"},
         QStringLiteral("09/2020"),
         {"09", "2020"},
         QStringLiteral("0121 496 0000 ext 12"),
         {"0121", "496 0000 ext 12"}},
        {QStringLiteral("yearfirst"),
         QStringLiteral("1970-11-05"),
         {"05", "11", "1970"},
         QStringLiteral("September 2020"),
         {"September", "2020"},
         QStringLiteral("01214960000"),
         {"", "01214960000"}},
        {QStringLiteral("words"),
         QStringLiteral("5th November 1970"),
         {"5", "November", "1970"},
         QStringLiteral("2020-09"),
         {"09", "2020"},
         QStringLiteral("+44 121 496 0000 x2"),
         {"+44", "121 496 0000 x2"}},
        {QStringLiteral("gap"),
         QStringLiteral("05//1970"),
         {"05", "", "1970"},
         QStringLiteral("Sept. 20 2020"),
         {"Sept", "2020"},
         {},
         {"", ""}},
        {QStringLiteral("short"),
         QStringLiteral("Nov 1970"),
         {"", "Nov", "1970"},
         QStringLiteral("092020"),
         {"", "092020"},
         {},
         {"", ""}},
    };
    QList<jet3::Row> users;
    QStringList names;
    for (const auto& c : cases) {
        // The phone is at index 3 and the date of birth at 13; in the card row below, the card
        // number is at 4 and the expiry date at 7.
        const jet3::Row identity{
            1, QStringLiteral("Holder"), {}, c.phone, {}, {}, {}, {}, {}, {}, {}, {}, {}, c.dateOfBirth};
        const jet3::Row card{1, QStringLiteral("Bank"), {}, {}, QStringLiteral("4111"), {}, {}, c.expiry};
        users.append(writeFormFillerUser(c.name, QStringLiteral("pw"), identity, card));
        names.append(c.name);
    }
    ASSERT_TRUE(writeMasterDatabase(users));
    ASSERT_NO_FATAL_FAILURE(convertImporting(names));

    RegisterFormFillerForms();
    LoginWindow().RefreshLoginScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const frmAutoFiller* formFiller = logInToFormFiller(c.name, QStringLiteral("pw"));
        ASSERT_NE(formFiller, nullptr);
        const QStringList shownDate{formFiller->txtInfo.at(501)->text(), formFiller->txtInfo.at(502)->text(),
                                    formFiller->txtInfo.at(503)->text()};
        EXPECT_EQ(shownDate, c.dayMonthYear);
        // A page gets the parts that are there, joined with slashes: 05, empty, 1970 becomes
        // 05/1970, with no doubled slash.
        QStringList partsHeld = c.dayMonthYear;
        partsHeld.removeAll(QString());
        EXPECT_EQ(pageValue(ffc::DateOfBirth), partsHeld.join(u'/'));
        const QStringList shownExpiry{formFiller->txtInfo.at(107)->text(), formFiller->txtInfo.at(507)->text()};
        EXPECT_EQ(shownExpiry, c.monthYear);
        EXPECT_EQ(QStringList({pageValue(ffc::HomeAreaCode), pageValue(ffc::HomeNumberPart)}), c.areaCodeNumber);
        ShellTest::closeSession();
        ResetSessionState(false);
    }
}

TEST_F(ConversionEndToEndTest, DamagedFilesFailTheirOwnDatabaseAndTheRestConverts) {
    // Enough services for more than one data page, so one can go missing from the table's usage map.
    QList<jet3::Row> services;
    for (int i = 0; i < 12; ++i)
        services.append({QStringLiteral("Service %1").arg(i), QString(200, u'u')});
    const QByteArray userFile = jet3::build({v1::userDatabase(services), QStringLiteral("fp")});
    ASSERT_TRUE(jet3::writeBytes(localSetFile(QStringLiteral("crash.mdb")), jet3::withEmptyUsageMap(userFile, 0)));
    ASSERT_TRUE(
        jet3::writeBytes(localSetFile(QStringLiteral("short.mdb")), jet3::withLastDataPageUnmapped(userFile, 0)));
    ASSERT_TRUE(
        jet3::writeBytes(localSetFile(QStringLiteral("definition.mdb")), jet3::withDefinitionPageDamaged(userFile, 0)));
    ASSERT_TRUE(jet3::writeBytes(localSetFile(QStringLiteral("good.mdb")), userFile));
    const jet3::File master{
        {v1::usersTable({v1::userRow("crash", "pw", "crash.mdb", "fp"), v1::userRow("short", "pw", "short.mdb", "fp"),
                         v1::userRow("definition", "pw", "definition.mdb", "fp"),
                         v1::userRow("good", "pw", "good.mdb", "fp")})},
        QString::fromLatin1(V1MasterPassword)};
    ASSERT_TRUE(jet3::write(localSetFile(QString::fromLatin1(V1MasterFileName)), master));

    expectStart();
    user.answerNextBox(mb::OK, QStringLiteral("crash.mdb"));
    user.answerNextBox(mb::OK, QStringLiteral("Problem Importing User >crash< from Version 1 Database."));
    user.answerNextBox(mb::OK, QStringLiteral("The table 'ISPDetails' is damaged"));
    user.answerNextBox(mb::OK, QStringLiteral("Problem Importing User >short< from Version 1 Database."));
    // A table whose definition cannot be read is the damaged file's, told as such.
    user.answerNextBox(mb::OK, QStringLiteral("definition.mdb'. It may not be a database that your application "
                                              "recognizes, or the file may be corrupt."));
    user.answerNextBox(mb::OK, QStringLiteral("Problem Importing User >definition< from Version 1 Database."));
    user.answerNextBox(mb::OK, QStringLiteral("User >good< from Version 1 Database successfully imported"));
    expectCompletion();
    QString folder = setFolder();
    // The result is 0 even though three of the four users failed, since such failures are reported
    // per user.
    ASSERT_EQ(ConvertV1DatabasesToV2(folder), 0);
    // Box 0 is the start question; 1 and 2 belong to crash, 3 and 4 to short, 5 and 6 to
    // definition.
    EXPECT_TRUE(user.boxes()[1].prompt.contains(QStringLiteral("Error Opening Version 1 Database.")));
    EXPECT_FALSE(user.boxes()[5].prompt.contains(QStringLiteral("cannot find the input table")));
    ASSERT_EQ(GetUsernameLocationList().size(), 1);
    EXPECT_EQ(GetUsernameLocationList().first().USERNAME, QStringLiteral("good"));

    // A master database that crashes the reader ends the conversion with its message.
    ASSERT_TRUE(jet3::writeBytes(localSetFile(QString::fromLatin1(V1MasterFileName)),
                                 jet3::withEmptyUsageMap(jet3::build(master), 0)));
    expectStart();
    user.answerNextBox(mb::OK, QStringLiteral("Problem opening Version 1 Master Database."));
    // Here the master itself cannot be read, so no user is reached, no completion box is queued
    // and the result is 6.
    EXPECT_EQ(ConvertV1DatabasesToV2(folder), 6);
}

} // namespace
