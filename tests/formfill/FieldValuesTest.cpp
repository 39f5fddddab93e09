/*
 * Checks the text GetFieldValue returns for a numeric field code, given an identity and the fields
 * found on a form. One filled-in identity feeds the table tests, while near-empty ones show what
 * joined values do when their parts are missing. The form matters for the address lines, where the
 * codes present in it decide which parts are left out.
 */
#include "formfill/FieldValues.h"

#include <gmock/gmock.h>

namespace {

clsFormFillerDataItem identity() {
    clsFormFillerDataItem data;
    clsFFPersDetailsItem& p = data.PersonalDetails;
    p.Title = QStringLiteral("Mrs");
    p.First_Name = QStringLiteral("Ada");
    p.Last_Name = QStringLiteral("Byron");
    p.Date_of_Birth_D = QStringLiteral("5");
    p.Date_of_Birth_M = QStringLiteral("11");
    p.Date_of_Birth_Y = QStringLiteral("1970");
    // AreaCode2 comes first in the joined number: code 16 expects "+44 0113 496000", and code 55
    // the same without the last part.
    p.Phone_AreaCode2 = QStringLiteral("+44");
    p.Phone_AreaCode1 = QStringLiteral("0113");
    p.Phone = QStringLiteral("496000");
    p.Fax_Number_AreaCode2 = QStringLiteral("+44");
    p.Fax_Number_AreaCode1 = QStringLiteral("0113");
    // Differs from the phone number in its last digit, so codes 54 and 60 cannot be swapped
    // unnoticed.
    p.Fax_Number_Main = QStringLiteral("496001");
    p.Property_Name = QStringLiteral("Rose Cottage");
    p.Flat_Number = QStringLiteral("2");
    p.Property_Number = QStringLiteral("14");
    p.Address1 = QStringLiteral("High Street");
    p.Address2 = QStringLiteral("Headingley");
    p.Town = QStringLiteral("Town");
    p.City = QStringLiteral("City");
    // Postcode_2 is the leading half: code 32 joins "LS6" and "3AA" to "LS63AA" with no space.
    p.Postcode_2 = QStringLiteral("LS6");
    p.Postcode = QStringLiteral("3AA");
    p.Age = 56;
    return data;
}

// Sets just the code of each item, leaving its other members at their defaults.
FormFieldItems formWith(std::initializer_list<FieldTypeCode> codes) {
    FormFieldItems form;
    for (FieldTypeCode code : codes) {
        clsAFFFieldToFillItem item;
        item.WebFieldIdentifiedAs = code;
        form.append(item);
    }
    return form;
}

TEST(GetFieldValue, ValuesComeFromTheIdentityByCode) {
    const clsFormFillerDataItem data = identity();
    const struct {
        FieldTypeCode code;
        const char* value;
    } cases[] = {
        {1, "Mrs"},         {4, "Ada Byron"},   {5, "A"},
        {11, "56"},         {12, "5/11/1970"},  {13, "5"},
        {14, "11"},         {15, "1970"},       {16, "+44 0113 496000"},
        {17, "0113"},       {18, "+44"},        {25, "+44 0113 496001"},
        {32, "LS63AA"},     {33, "LS6"},        {46, "3AA"},
        {40, "Town, City"}, {43, "Headingley"}, {54, "496000"},
        {55, "+44 0113"},   {60, "496001"},     {61, "+44 0113"},
        {36, ""},           {38, ""},           {39, ""},
        {47, ""},           {62, ""},           {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFieldValue(c.code, data, {}), QString::fromUtf8(c.value)) << c.code;
}

TEST(GetFieldValue, JoinedValuesOfAnEmptyIdentityStayEmpty) {
    const clsFormFillerDataItem empty;
    // No separator may survive from a join of empty parts, such as the slashes of date code 12.
    for (FieldTypeCode code : {4, 11, 12, 16, 32, 40, 41, 51})
        EXPECT_EQ(GetFieldValue(code, empty, {}), QString()) << code;
    // With one part present the separator stays, even though nothing follows it.
    clsFormFillerDataItem townOnly;
    townOnly.PersonalDetails.Town = QStringLiteral("Town");
    EXPECT_EQ(GetFieldValue(ffc::TownAndCity, townOnly, {}), QStringLiteral("Town, "));
}

TEST(GetFieldValue, AddressLinesLeaveOutThePartsTheFormAsksForApart) {
    const clsFormFillerDataItem data = identity();
    // In the rows below, 28 in the form removes the flat "2", 29 "Rose Cottage", 30 the "14" and
    // 43 "Headingley". Code 51 ends with city then town, the reverse of code 40.
    const struct {
        FieldTypeCode code;
        FormFieldItems form;
        const char* value;
    } cases[] = {
        {51, formWith({51}), "Rose Cottage 2 14 High Street, Headingley, City, Town"},
        {51, formWith({28, 29, 30, 51}), "High Street, Headingley, City, Town"},
        {52, formWith({29, 52}), "2 14 High Street, Headingley, Town"},
        {53, formWith({30, 53}), "Rose Cottage 2 High Street, Headingley, City"},
        {41, formWith({28, 41}), "Rose Cottage 14 High Street, Headingley"},
        {42, formWith({42, 43}), "Rose Cottage 2 14 High Street"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFieldValue(c.code, data, c.form), QString::fromUtf8(c.value)) << c.code;
}

TEST(GetFieldValue, FirstInitialIsAWholeCharacter) {
    clsFormFillerDataItem data;
    // These four UTF-8 bytes are one character outside the BMP, held by QString as two UTF-16
    // units, so taking one unit would cut it in half. The "l" after \x80 is no hex digit and ends
    // the escape.
    data.PersonalDetails.First_Name = QString::fromUtf8("\xF0\x9D\x90\x80lpha");
    EXPECT_EQ(GetFieldValue(ffc::FirstInitial, data, {}), QString::fromUtf8("\xF0\x9D\x90\x80"));
}

} // namespace
