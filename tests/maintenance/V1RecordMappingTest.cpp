/*
 * Checks how version-1 rows are turned into services, identities and cards of a new account's
 * database. Two plain tests cover the helpers RightSplit and V1RecordIdentifier. The others load
 * tables with useV1Tables, run ImportV1ISPRecords or ImportV1FormFillerRecords, and read the
 * stored rows back through service, identity and card. Where the numbers of identities, cards and
 * miscellaneous rows differ, the form filler import shows a box, so its answer has to be queued
 * before the call. The imports return 0 when done, 2 when there is nothing to copy and 4 when the
 * user answers No.
 */
#include "V1Fixtures.h"

#include "maintenance/V1RecordMapping.h"
#include "platform/desktop/MsgBox.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/FormFillerRecord.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

namespace {

// RightSplit counts from the end: the last n characters become main and whatever stands before
// them becomes prefix. With n = 8, the ten characters of AB12345678 give AB and 12345678, while
// values of up to eight characters leave the prefix empty. The last case shows that the space
// after 0044 stays in the prefix.
TEST(RightSplit, TheLastCharactersAreTheMainPart) {
    const struct {
        QString value;
        int n;
        QString prefix;
        QString main;
    } cases[] = {
        {QString(), 8, QString(), QString()},
        {QStringLiteral("1234567"), 8, QString(), QStringLiteral("1234567")},
        {QStringLiteral("12345678"), 8, QString(), QStringLiteral("12345678")},
        {QStringLiteral("AB12345678"), 8, QStringLiteral("AB"), QStringLiteral("12345678")},
        {QStringLiteral("0044 1234567890123456"), 16, QStringLiteral("0044 "), QStringLiteral("1234567890123456")},
    };
    for (const auto& c : cases) {
        const RightSplitText split = RightSplit(c.value, c.n);
        EXPECT_EQ(split.prefix, c.prefix) << c.value.toStdString();
        EXPECT_EQ(split.main, c.main) << c.value.toStdString();
    }
}

// A number that is not negative gets a leading space where the minus sign would stand, so 12 still
// starts with a space and -4 does not. A Null number counts as 0, and a Null name drops the colon
// too. Apostrophes, brackets and the characters * | ? # each become a hyphen. The whole identifier
// is cut to 56 characters: three for " 7:" leave 53 of the 60 letters.
TEST(V1RecordIdentifier, NumberColonNameCutAndCleaned) {
    const struct {
        jet::Value number;
        jet::Value name;
        QString identifier;
    } cases[] = {
        {3, "O'Brien", QStringLiteral(" 3:O-Brien")},
        {3, jet::Value::null(), QStringLiteral(" 3")},
        {jet::Value::null(), "Bank", QStringLiteral(" 0:Bank")},
        {12, "", QStringLiteral(" 12:")},
        {-4, "[x]*|?#", QStringLiteral("-4:-x-----")},
        {7, QString(60, u'a'), QStringLiteral(" 7:") + QString(53, u'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(V1RecordIdentifier(c.number, c.name), c.identifier) << c.identifier.toStdString();
}

// Field i of a stored service takes column i of the version-1 row, for 1 to 24. Field 8 holds the
// comments and field 27 the extra comments, which have no version-1 column and take what field 8
// can't hold.
TEST_F(MappingTest, ServiceFieldsAreEncryptedAndLongCommentsSplitAt248) {
    jet3::Row full{QStringLiteral("Mail")};
    for (int i = 1; i <= 24; ++i)
        full.append(QStringLiteral("value %1").arg(i));
    // The b is character 248 and the c is character 249, so a split one place too early or too
    // late changes what the two fields are seen to hold.
    const QString c248 = QString(247, u'a') + u'b';
    const QString c249 = c248 + u'c';
    useV1Tables(v1::userDatabase({full,
                                  {QStringLiteral("Nulls")},
                                  {QStringLiteral("Exact"), {}, {}, {}, {}, {}, {}, {}, c248},
                                  {QStringLiteral("Longer"), {}, {}, {}, {}, {}, {}, {}, c249}}));
    ASSERT_EQ(ImportV1ISPRecords(), 0);
    ASSERT_EQ(GetServiceRecordCount(), 4);

    const ServiceRecord mail = service(1);
    EXPECT_EQ(mail.isp_name, QStringLiteral("Mail"));
    // Both checks are needed: the first proves that the raw field is not the plain text, the
    // second that it decrypts to the right column's value under the current key.
    for (int i = 1; i <= 24; ++i) {
        EXPECT_NE(mail.field(i), QStringLiteral("value %1").arg(i)) << "stored plain: field " << i;
        EXPECT_EQ(GetServiceFieldDecrypted(mail, qint16(i), ENC_BLOWFISH), QStringLiteral("value %1").arg(i)) << i;
    }
    EXPECT_EQ(GetServiceFieldDecrypted(mail, 27, ENC_BLOWFISH), QString());

    const struct {
        int position;
        QString comments;
        QString extra;
    } comments[] = {{2, QString(), QString()}, {3, c248, QString()}, {4, c248, QStringLiteral("c")}};
    // At exactly 248 characters nothing spills over; at 249 the single c goes to field 27.
    for (const auto& c : comments) {
        const ServiceRecord rec = service(c.position);
        EXPECT_EQ(GetServiceFieldDecrypted(rec, 8, ENC_BLOWFISH), c.comments) << c.position;
        EXPECT_EQ(GetServiceFieldDecrypted(rec, 27, ENC_BLOWFISH), c.extra) << c.position;
    }
    // Compares the raw fields without decrypting them, so an encrypted empty text would fail here.
    // It starts at 1 because the name is not Null.
    for (int i = 1; i < ServiceRecord::FieldCount; ++i)
        EXPECT_EQ(service(2).field(i), QString()) << "a Null column stores nothing: field " << i;
}

// Names get the same hyphens as identifiers and must differ by more than case. Row 2 equals the
// cleaned row 1 apart from its capital S, so it gains -001. Two names of 60 letters are both cut
// to 56; the second is cut further, to 52, to make room for the four characters of its suffix. A
// Null name becomes Unnamed Service.
TEST_F(MappingTest, ServiceNamesFollowTheNameRules) {
    useV1Tables(v1::userDatabase({{QStringLiteral("Bank's [site]")},
                                  {QStringLiteral("bank-S -site-")},
                                  {QVariant()},
                                  {QString(60, u'n')},
                                  {QString(60, u'n')}}));
    ASSERT_EQ(ImportV1ISPRecords(), 0);
    QStringList names;
    for (int i = 1; i <= 5; ++i)
        names.append(service(i).isp_name);
    EXPECT_EQ(names, QStringList({QStringLiteral("Bank-s -site-"), QStringLiteral("bank-S -site--001"),
                                  QStringLiteral("Unnamed Service"), QString(56, u'n'),
                                  QString(52, u'n') + QStringLiteral("-001")}));
    // A name cut to the 56 characters names hold is kept whole.
    EXPECT_EQ(GetServiceFieldDecrypted(service(4), 27, ENC_BLOWFISH), QStringLiteral("Service: ") + QString(60, u'n'));
    // Swapping characters for hyphens does not count as shortening, so the original spelling is
    // not noted in the extra comments.
    EXPECT_EQ(GetServiceFieldDecrypted(service(1), 27, ENC_BLOWFISH), QString());
}

// Covers values that outgrow one field. Names fill First_Name with 152 characters and then
// Last_Name; phone numbers keep their last 16 digits in the main field and put the rest in the
// area code; post codes are cut after eight characters. Dates of birth without separators are cut
// into pieces of up to eight characters.
TEST_F(MappingTest, IdentityValuesAreCutAsTheNewFieldsHoldThem) {
    // Record_number, Full_Name, email, Phone, Work_Phone, Mobile, Address1, Address2, Town, City, Postcode,
    // Country, Company_Name, Date_of_Birth, Sex, Web_Site
    const QString name200 = QString(152, u'f') + QString(48, u'l');
    useV1Tables(v1::userDatabase(
        {}, {
                {3, QStringLiteral("O'Brien"), QStringLiteral("ob@example.org"), QStringLiteral("1234567890123456"),
                 QStringLiteral("00441234567890123456"), QStringLiteral("555"), QStringLiteral("1 Road"),
                 QStringLiteral("Flat 2"), QStringLiteral("Town"), QStringLiteral("City"), QStringLiteral("AB1 2CD"),
                 QStringLiteral("UK"), QStringLiteral("Co"), QStringLiteral("19700101"), QStringLiteral("M"),
                 QStringLiteral("w.example")},
                {4,
                 name200,
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 QStringLiteral("AB12345678"),
                 {},
                 {},
                 QStringLiteral("DDDDmmmmmmmmYYYYYYYY")},
                {5,
                 QVariant(),
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 QStringLiteral("ddddddddmmmmmmmmyyyyyyyyXXXXXX")},
            }));
    // No cards and no miscellaneous rows: the row counts differ.
    user.answerNextBox(mb::Yes, QStringLiteral("An error has been detected in the Form Filler Version 1 Database."));
    // The answer queued above lets this call go on: three identities stand against no cards and no
    // miscellaneous rows.
    ASSERT_EQ(ImportV1FormFillerRecords(), 0);
    ASSERT_EQ(GetPersonalRecordCount(), 3);

    const FormFillerPersonalDetails first = identity(1).PersonalDetails;
    // The identifier has a hyphen for the apostrophe, while First_Name below keeps the text as it
    // was.
    EXPECT_EQ(first.Personal_Record_Identifier, QStringLiteral(" 3:O-Brien"));
    EXPECT_EQ(first.First_Name, QStringLiteral("O'Brien"));
    EXPECT_EQ(first.Last_Name, QString());
    EXPECT_EQ(first.email, QStringLiteral("ob@example.org"));
    EXPECT_EQ(first.Phone, QStringLiteral("1234567890123456"));
    EXPECT_EQ(first.Phone_AreaCode1, QString());
    // Twenty digits: the last 16 are the number and the first four, 0044, the area code.
    EXPECT_EQ(first.Work_Phone, QStringLiteral("1234567890123456"));
    EXPECT_EQ(first.Work_Phone_AreaCode1, QStringLiteral("0044"));
    EXPECT_EQ(first.Mobile, QStringLiteral("555"));
    EXPECT_EQ(first.Postcode_2, QStringLiteral("AB1 2CD"));
    EXPECT_EQ(first.Postcode, QString());
    // Eight digits with no separator are not read as year, month and day. The split runs from the
    // right, so all eight land in the year field.
    EXPECT_EQ(first.Date_of_Birth_Y, QStringLiteral("19700101"));
    EXPECT_EQ(first.Date_of_Birth_M, QString());
    EXPECT_EQ(first.Date_of_Birth_D, QString());
    EXPECT_EQ(first.Address2, QStringLiteral("Flat 2"));
    EXPECT_EQ(first.Web_Site, QStringLiteral("w.example"));

    const FormFillerPersonalDetails second = identity(2).PersonalDetails;
    EXPECT_EQ(second.First_Name, QString(152, u'f'));
    EXPECT_EQ(second.Last_Name, QString(48, u'l'));
    // Cut from the left, unlike phone numbers: the first eight characters go to Postcode_2 and the
    // remaining 78 to Postcode.
    EXPECT_EQ(second.Postcode_2, QStringLiteral("AB123456"));
    EXPECT_EQ(second.Postcode, QStringLiteral("78"));
    // Twenty characters split from the right: eight for the year, eight for the month, and the
    // four left over for the day.
    EXPECT_EQ(second.Date_of_Birth_D, QStringLiteral("DDDD"));
    EXPECT_EQ(second.Date_of_Birth_M, QStringLiteral("mmmmmmmm"));
    EXPECT_EQ(second.Date_of_Birth_Y, QStringLiteral("YYYYYYYY"));
    EXPECT_EQ(second.Phone, QString());

    // The date of birth has 30 characters, but the three fields hold 24. The first 24 are kept and
    // split, and the six X characters appear in none of them. The Null name leaves an identifier
    // made of the number alone.
    const FormFillerPersonalDetails third = identity(3).PersonalDetails;
    EXPECT_EQ(third.Personal_Record_Identifier, QStringLiteral(" 5"));
    EXPECT_EQ(third.First_Name, QString());
    EXPECT_EQ(third.Date_of_Birth_D, QStringLiteral("dddddddd"));
    EXPECT_EQ(third.Date_of_Birth_M, QStringLiteral("mmmmmmmm"));
    EXPECT_EQ(third.Date_of_Birth_Y, QStringLiteral("yyyyyyyy"));
}

// Postcode_2 followed by Postcode must read as the old value did. For 1234 AB-5678 the first eight
// characters, up to and including the hyphen, go to Postcode_2 and 5678 goes to Postcode.
TEST_F(MappingTest, PostCodesKeepTheirOrderAndIdentitiesHoldNoValueTheyNeverHad) {
    const struct {
        QString v1;
        QString firstPart;
        QString rest;
    } postcodes[] = {
        {QStringLiteral("AB1 2CD"), QStringLiteral("AB1 2CD"), QString()},
        {QStringLiteral("SW1A 1AA"), QStringLiteral("SW1A 1AA"), QString()},
        {QStringLiteral("12345-6789"), QStringLiteral("12345-67"), QStringLiteral("89")},
        {QStringLiteral("1234 AB-5678"), QStringLiteral("1234 AB-"), QStringLiteral("5678")},
    };
    QList<jet3::Row> identities;
    QList<jet3::Row> cards;
    QList<jet3::Row> misc;
    // One card and one miscellaneous row per identity keep the three counts equal, so no box
    // appears and no answer is queued.
    for (int n = 1; n <= int(std::size(postcodes)); ++n) {
        identities.append({n, QStringLiteral("Name%1").arg(n), {}, {}, {}, {}, {}, {}, {}, {}, postcodes[n - 1].v1});
        cards.append({n, QStringLiteral("Bank%1").arg(n)});
        misc.append(jet3::Row{n});
    }
    // Comments longer than their field go on in an identity of their own.
    misc.last().append(QString(300, u'c'));
    useV1Tables(v1::userDatabase({}, identities, cards, misc));
    ASSERT_EQ(ImportV1FormFillerRecords(), 0);
    // The extra identity carries on the last comment: 248 of its 300 characters fit, which leaves
    // 52.
    ASSERT_EQ(GetPersonalRecordCount(), int(std::size(postcodes)) + 1);

    for (int n = 1; n <= int(std::size(postcodes)); ++n) {
        const FormFillerPersonalDetails p = identity(n).PersonalDetails;
        EXPECT_EQ(p.Postcode_2, postcodes[n - 1].firstPart) << n;
        EXPECT_EQ(p.Postcode, postcodes[n - 1].rest) << n;
    }
    // Runs over all stored identities, the continuation included, since that one is made without a
    // version-1 identity row behind it. Fax numbers and age have no version-1 column, so they must
    // stay empty and 0.
    for (int n = 1; n <= GetPersonalRecordCount(); ++n) {
        const FormFillerPersonalDetails p = identity(n).PersonalDetails;
        EXPECT_EQ(p.Fax_Number_AreaCode2 + p.Fax_Number_AreaCode1 + p.Fax_Number_Main, QString()) << n;
        EXPECT_EQ(p.Age, 0) << n;
    }
}

// Dates in odd shapes: each part is read where it stands, without the words and punctuation around it.
TEST_F(MappingTest, DatesOfOddShapesAreReadPartByPart) {
    // Weekday names and endings such as th are dropped, and points, slashes, hyphens and spaces
    // all separate parts. With two parts the month is found whether the year stands first or last:
    // 11/1970 and 1970/11 give the same result. A lone 2020 is a year, and separators alone give
    // three empty parts.
    const struct {
        QString dateOfBirth;
        QStringList dayMonthYear;
        QString start;
        QStringList monthYear;
    } cases[] = {
        {QStringLiteral("Tue 5th November 1970"),
         {"5", "November", "1970"},
         QStringLiteral("09 / 2020"),
         {"09", "2020"}},
        {QStringLiteral("05.11.1970."), {"05", "11", "1970"}, QStringLiteral("/2020"), {"", "2020"}},
        {QStringLiteral("11/1970"), {"", "11", "1970"}, QStringLiteral("2020"), {"", "2020"}},
        {QStringLiteral("1970/11"), {"", "11", "1970"}, QStringLiteral("1 - 2 - 2020"), {"2", "2020"}},
        {QStringLiteral("//"), {"", "", ""}, QStringLiteral(" 12 2030 "), {"12", "2030"}},
    };
    QList<jet3::Row> identities;
    QList<jet3::Row> cards;
    QList<jet3::Row> misc;
    for (int n = 1; n <= int(std::size(cases)); ++n) {
        identities.append(
            {n, QStringLiteral("Name%1").arg(n), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, cases[n - 1].dateOfBirth});
        cards.append({n, QStringLiteral("Bank%1").arg(n), {}, {}, {}, {}, cases[n - 1].start});
        misc.append(jet3::Row{n});
    }
    useV1Tables(v1::userDatabase({}, identities, cards, misc));
    // Taking the list before the import leaves only this import's records for the check after it.
    TakeV1RecordsWithMovedValues();
    ASSERT_EQ(ImportV1FormFillerRecords(), 0);
    ASSERT_EQ(TakeV1RecordsWithMovedValues(), QStringList()) << "every value fits its fields";
    for (int n = 1; n <= int(std::size(cases)); ++n) {
        SCOPED_TRACE(cases[n - 1].dateOfBirth.toStdString());
        const FormFillerPersonalDetails p = identity(n).PersonalDetails;
        EXPECT_EQ(QStringList({p.Date_of_Birth_D, p.Date_of_Birth_M, p.Date_of_Birth_Y}), cases[n - 1].dayMonthYear);
        // A card date has fields for month and year only, so 1 - 2 - 2020 keeps 2 and 2020. The
        // check above shows that the dropped day does not get the record listed as moved.
        const FormFillerCardDetails c = card(n).CreditCardDetails;
        EXPECT_EQ(QStringList({c.Start_Date, c.Start_Date_Year}), cases[n - 1].monthYear);
    }
}

// There is one row of each kind, so no box appears, although the card is numbered 7 and the
// identity 1: the import compares row counts, not record numbers.
TEST_F(MappingTest, CardsAndMiscellaneousParts) {
    useV1Tables(v1::userDatabase(
        {}, {{1, QStringLiteral("Ann")}},
        {{7, QStringLiteral("Ann's Bank"), QStringLiteral("Visa"), QStringLiteral("ANN"), QStringLiteral("4111"),
          QStringLiteral("2"), QStringLiteral("01/2020"), QStringLiteral("Month 12/2030")}},
        {{1, QString(300, u'c'), QStringLiteral("one"), QVariant(), QStringLiteral("three")}}));
    ASSERT_EQ(ImportV1FormFillerRecords(), 0);
    const FormFillerCardDetails c = card(1).CreditCardDetails;
    EXPECT_EQ(c.Card_Identifier, QStringLiteral(" 7:Ann-s Bank"));
    EXPECT_EQ(c.Issuing_Bank, QStringLiteral("Ann's Bank"));
    EXPECT_EQ(c.Card_Number, QStringLiteral("4111"));
    EXPECT_EQ(c.Start_Date, QStringLiteral("01"));
    EXPECT_EQ(c.Start_Date_Year, QStringLiteral("2020"));
    // A word before the date is no part of it.
    EXPECT_EQ(c.Expiry_Date, QStringLiteral("12"));
    EXPECT_EQ(c.Expiry_Date_Year, QStringLiteral("2030"));
    // The miscellaneous row is stored with the identity, so its values are read through
    // identity(1) and not as a record of their own.
    const FormFillerMiscDetails m = identity(1).MiscDeatils;
    EXPECT_EQ(m.Comments, QString(248, u'c'));
    EXPECT_EQ(m.Misc_1, QStringLiteral("one"));
    EXPECT_EQ(m.Misc_2, QString());
    EXPECT_EQ(m.Misc_3, QStringLiteral("three"));
}

// Runs three imports into the same database. The second adds cards but no identities, which is why
// the identity count after the third is its own three rows.
TEST_F(MappingTest, EveryCardAndMiscellaneousRowIsKeptWithUniqueIdentifiers) {
    useV1Tables(v1::userDatabase({}, {}, {}, {}));
    // With all tables empty both imports return 2. The counts are equal at zero, so no box is
    // shown either.
    EXPECT_EQ(ImportV1ISPRecords(), 2);
    EXPECT_EQ(ImportV1FormFillerRecords(), 2);

    // No identities, three cards, two of them alike.
    useV1Tables(v1::userDatabase(
        {}, {}, {{1, QStringLiteral("Bank")}, {1, QStringLiteral("Bank"), QStringLiteral("Visa")}, {2, QVariant()}},
        {}));
    user.answerNextBox(mb::Yes, QStringLiteral("An error has been detected in the Form Filler Version 1 Database."));
    ASSERT_EQ(ImportV1FormFillerRecords(), 0);
    EXPECT_EQ(GetPersonalRecordCount(), 0);
    ASSERT_EQ(GetCreditCardRecordCount(), 3);
    EXPECT_EQ(card(1).CreditCardDetails.Card_Identifier, QStringLiteral(" 1:Bank"));
    // Number and bank match the first card, so the identifier gets a suffix and both cards stay,
    // each with its own details.
    EXPECT_EQ(card(2).CreditCardDetails.Card_Identifier, QStringLiteral(" 1:Bank-001"));
    EXPECT_EQ(card(2).CreditCardDetails.Card_Type, QStringLiteral("Visa"));
    EXPECT_EQ(card(3).CreditCardDetails.Card_Identifier, QStringLiteral(" 2"));

    // Miscellaneous rows beyond the identities: free-text comments of identities of their own.
    useV1Tables(v1::userDatabase({}, {{1, QStringLiteral("Ann")}}, {},
                                 {{1, QStringLiteral("Ann's note")},
                                  {2, QStringLiteral("second note"), QStringLiteral("misc two")},
                                  {2, QStringLiteral("third note")}}));
    user.answerNextBox(mb::Yes, QStringLiteral("An error has been detected in the Form Filler Version 1 Database."));
    ASSERT_EQ(ImportV1FormFillerRecords(), 0);
    ASSERT_EQ(GetPersonalRecordCount(), 3);
    // The first row joins the only identity. The other two become identities named by their number
    // alone, and as both carry 2, the second of them gets -001.
    const struct {
        QString identifier;
        QString comments;
        QString misc1;
    } identities[] = {{QStringLiteral(" 1:Ann"), QStringLiteral("Ann's note"), QString()},
                      {QStringLiteral(" 2"), QStringLiteral("second note"), QStringLiteral("misc two")},
                      {QStringLiteral(" 2-001"), QStringLiteral("third note"), QString()}};
    for (int i = 0; i < 3; ++i) {
        const FormFillerRecord rec = identity(i + 1);
        EXPECT_EQ(rec.PersonalDetails.Personal_Record_Identifier, identities[i].identifier) << i;
        EXPECT_EQ(rec.MiscDeatils.Comments, identities[i].comments) << i;
        EXPECT_EQ(rec.MiscDeatils.Misc_1, identities[i].misc1) << i;
    }
    EXPECT_TRUE(TakeV1RecordsWithMovedValues().isEmpty());
}

// A value that does not fit is not cut in its field: the field stays empty and the whole value
// goes to the comments behind its caption. Text fields are measured after encryption, which rounds
// up to Blowfish's blocks of eight bytes, so 17 characters become 24 and 250 become 256.
TEST_F(MappingTest, ValuesTooLongForTheirFieldsAreKeptWholeUnderTheirCaptions) {
    const QString date = QStringLiteral("12 September 2003"); // 24 characters once encrypted; the field holds 16
    const QString url = QStringLiteral("https://") + QString(242, u'u'); // 256 once encrypted; the field holds 248
    const QString comment = QString(300, u'c');
    // Each of these letters takes two bytes in UTF-8, so 40 characters already pass the limit.
    // Counting characters instead of bytes would let the value through.
    const QString town = QString(40, QChar(0x00c4));                 // 80 bytes as UTF-8; the field holds 56
    // The first 16 characters are "from the 1st of ", so the month is lost and only the day can be
    // read from them.
    const QString startDate = QStringLiteral("from the 1st of May"); // the mapping keeps 16 characters
    jet3::Row dated{QStringLiteral("Dated"), QStringLiteral("https://d.example"), {}, {}, date};
    // Padding up to eight entries puts the comment appended next at index 8, the Comments column.
    jet3::Row full{QStringLiteral("Full"), url};
    while (full.size() < 8)
        full.append(QVariant());
    full.append(comment);
    useV1Tables(v1::userDatabase({dated, full}, {{1, QStringLiteral("Ann"), {}, {}, {}, {}, {}, {}, town}},
                                 {{1, QStringLiteral("Bank"), {}, {}, QStringLiteral("4111"), {}, startDate}},
                                 {{1, QStringLiteral("note")}}));
    ASSERT_EQ(ImportV1ISPRecords(), 0);
    ASSERT_EQ(ImportV1FormFillerRecords(), 0);

    const auto decrypted = [](const ServiceRecord& rec, int field) {
        return GetServiceFieldDecrypted(rec, qint16(field), ENC_BLOWFISH);
    };
    // Two rows give three services, because the second one's text needs a continuation.
    ASSERT_EQ(GetServiceRecordCount(), 3);
    const ServiceRecord first = service(1);
    EXPECT_EQ(decrypted(first, 1), QStringLiteral("https://d.example"));
    EXPECT_EQ(decrypted(first, 4), QString());
    // This service had no comments, so the caption starts the field without a line break before
    // it.
    EXPECT_EQ(decrypted(first, 27), QStringLiteral("Setup Date: ") + date);
    // The comments fill their field and the extra comments, then go on in a service named like the first.
    const ServiceRecord second = service(2);
    const ServiceRecord continued = service(3);
    EXPECT_EQ(decrypted(second, 1), QString());
    EXPECT_EQ(continued.isp_name, QStringLiteral("Full-001"));
    EXPECT_EQ(decrypted(second, 8), QString(248, u'c'));
    // The four fields joined in this order must give back the text without a gap or repeat: 300
    // characters of comment, seven for the line break and caption, and 250 of URL, 557 in all.
    EXPECT_EQ(decrypted(second, 8) + decrypted(second, 27) + decrypted(continued, 8) + decrypted(continued, 27),
              comment + QStringLiteral("\r\nURL: ") + url);

    ASSERT_EQ(GetPersonalRecordCount(), 1);
    const FormFillerRecord ann = identity(1);
    EXPECT_EQ(ann.PersonalDetails.Town, QString());
    // The identity's own values come first, then the card's under a heading with the card's
    // identifier. The double space after Card comes from that identifier's leading space.
    EXPECT_EQ(ann.MiscDeatils.Comments, QStringLiteral("note\r\nTown: ") + town +
                                            QStringLiteral("\r\nCard  1:Bank:\r\n"
                                                           "Start Date: ") +
                                            startDate);
    const FormFillerCardDetails bank = card(1).CreditCardDetails;
    EXPECT_EQ(bank.Card_Number, QStringLiteral("4111"));
    // What the mapping keeps names a day alone, which a card's date has no field for.
    EXPECT_EQ(bank.Start_Date + bank.Start_Date_Year, QString());
    // The order is part of the check: services first, then the card, then the identity. The split
    // service is listed once, under its original name without the suffix.
    EXPECT_EQ(TakeV1RecordsWithMovedValues(),
              QStringList({QStringLiteral("service Dated"), QStringLiteral("service Full"),
                           QStringLiteral("card  1:Bank"), QStringLiteral("identity  1:Ann")}));
}

// Three identities meet two cards and two miscellaneous rows. Answering No returns 4 before
// anything is written, so the second run starts from an empty database and its counts are exact.
TEST_F(MappingTest, UnequalTablesAskAndYesCopiesWhatThereIs) {
    const auto tables =
        v1::userDatabase({}, {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}, {3, QStringLiteral("C")}},
                         {{1, QStringLiteral("Bank 1")}, {2, QStringLiteral("Bank 2")}},
                         {{1, QStringLiteral("misc A")}, {2, QStringLiteral("misc B")}});
    useV1Tables(tables);
    user.answerNextBox(mb::No, QStringLiteral("An error has been detected in the Form Filler Version 1 Database."));
    EXPECT_EQ(ImportV1FormFillerRecords(), 4);
    EXPECT_EQ(GetPersonalRecordCount(), 0);
    EXPECT_EQ(GetCreditCardRecordCount(), 0);

    // Loads fresh record sets, so the second import does not depend on how far the refused one
    // read.
    useV1Tables(tables);
    // This is the box answered No above, recognised here by another part of its text.
    user.answerNextBox(mb::Yes, QStringLiteral("select \"Yes\""));
    ASSERT_EQ(ImportV1FormFillerRecords(), 0);
    ASSERT_EQ(GetPersonalRecordCount(), 3);
    ASSERT_EQ(GetCreditCardRecordCount(), 2);
    EXPECT_EQ(identity(2).MiscDeatils.Comments, QStringLiteral("misc B"));
    EXPECT_EQ(identity(3).PersonalDetails.First_Name, QStringLiteral("C"));
    // The third identity has no miscellaneous row to match, so it is stored with empty comments
    // and not left out.
    EXPECT_EQ(identity(3).MiscDeatils.Comments, QString());
    EXPECT_EQ(card(2).CreditCardDetails.Issuing_Bank, QStringLiteral("Bank 2"));
}

} // namespace
