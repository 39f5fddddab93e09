/*
 * Feeds hand-made form fields through the stages that turn label text into numeric field codes,
 * and compares the results with expected codes. Keyword matching comes first: it gives each field
 * a code, counts the codes and marks fields whose keywords clash. Clashes are settled pair by pair
 * or kept as conflict codes, whose counts are released afterwards. IdentifyFormFields is tested as
 * a whole on lists of forms, where neighbouring fields, the text beside them, list elements and
 * the user's own details also affect the code. The stages change the items and the counts in
 * place, so each test that uses counts starts them at zero.
 */
#include "formfill/FieldIdentification.h"

#include <gmock/gmock.h>

namespace {

// A label that is null stands for a field collection found no text for.
clsAFFFieldToFillItem field(const QString& label, const QString& besideText = {}) {
    clsAFFFieldToFillItem item;
    item.strRelatedString = label;
    item.strMultiElementCellSpecificText = besideText;
    // Only a null label gets this code. An empty label that is not null keeps the item's initial
    // code, which is why the keyword case \"\" expects 0 and not 69.
    if (label.isNull())
        item.WebFieldIdentifiedAs = ffc::NoLabel;
    return item;
}

QList<FieldTypeCode> codesOf(const FormFieldItems& items) {
    QList<FieldTypeCode> codes;
    for (const clsAFFFieldToFillItem& item : items)
        codes.append(item.WebFieldIdentifiedAs);
    return codes;
}

struct KeywordCase {
    const char* label;
    FieldTypeCode code;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter of a failing case.
void PrintTo(const KeywordCase& c, std::ostream* os) {
    *os << '"' << c.label << "\" gives " << c.code;
}

// Serves only the TEST_P below, whose cases run under the name Labels/KeywordStage. The plain
// TESTs that share the suite name do not use this class.
class KeywordStage : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordStage, LabelGivesCodeAfterTheListsAndTheirConflicts) {
    FormFieldItems items{field(QString::fromUtf8(GetParam().label))};
    FieldTypeCounts occurrences{};
    MatchKeywordLists(items, occurrences);
    // Has to follow the matching, which is what records the conflicts. A label such as \"Email or
    // phone\" shows its final code, 75, only after this step.
    ReleaseUnresolvedConflicts(items, occurrences);
    EXPECT_EQ(items[0].WebFieldIdentifiedAs, GetParam().code) << GetParam().label;
}

// The pairs of similar labels mark the limits of the matching. \"Age\" gives 11 but \"Page\" gives
// 0, and \"User name\" gives 38 but \"Username\" gives 0, because a keyword counts only at the
// start of a word. Some labels with two keywords settle on one code, as \"Phone or fax\" does on
// 25. Others stay in conflict: two name parts end as 72, two kinds of phone as 71, and unrelated
// meanings as 75.
INSTANTIATE_TEST_SUITE_P(
    Labels, KeywordStage,
    ::testing::Values(KeywordCase{"Title", 1}, KeywordCase{"Full name", 4}, KeywordCase{"Surname", 3},
                      KeywordCase{"Family name", 3}, KeywordCase{"First name", 2}, KeywordCase{"First initial", 5},
                      KeywordCase{"Name", 38}, KeywordCase{"User name", 38}, KeywordCase{"Username", 0},
                      KeywordCase{"Filename", 0}, KeywordCase{"Middle name", 6}, KeywordCase{"Company name", 7},
                      KeywordCase{"Organisation", 7}, KeywordCase{"e-mail", 8}, KeywordCase{"E-mail address", 8},
                      KeywordCase{"Gender", 10}, KeywordCase{"Homepage", 9}, KeywordCase{"Home page", 9},
                      KeywordCase{"Web site address", 9}, KeywordCase{"Age", 11}, KeywordCase{"Page", 0},
                      KeywordCase{"D.O.B.", 12}, KeywordCase{"Date of birth", 12}, KeywordCase{"Telephone", 39},
                      KeywordCase{"Home phone", 16}, KeywordCase{"Work phone", 19},
                      KeywordCase{"Work or home phone", 19}, KeywordCase{"Cell phone", 22}, KeywordCase{"Mobile", 22},
                      KeywordCase{"Fax", 25}, KeywordCase{"Phone or fax", 25}, KeywordCase{"Telephone (day)", 50},
                      KeywordCase{"Daytime telephone", 50}, KeywordCase{"Evening telephone", 47},
                      KeywordCase{"Home", 49}, KeywordCase{"State", 35}, KeywordCase{"Zip", 32},
                      KeywordCase{"Postal code", 32}, KeywordCase{"Country", 34}, KeywordCase{"County", 45},
                      KeywordCase{"Town", 44}, KeywordCase{"Home town", 44}, KeywordCase{"City", 31},
                      KeywordCase{"Town/City", 31}, KeywordCase{"Apt.", 28}, KeywordCase{"House name", 29},
                      KeywordCase{"House number", 30}, KeywordCase{"Address", 36}, KeywordCase{"Home address", 36},
                      KeywordCase{"Work address", 75}, KeywordCase{"Last name / first name", 72},
                      KeywordCase{"Home phone / work fax", 71}, KeywordCase{"Email or phone", 75},
                      KeywordCase{"Name of your company's web site", 75}, KeywordCase{"Адрес электронной почты", 0},
                      KeywordCase{"", 0}, KeywordCase{"Your favourite colour", 0}));

// \"Telephone\" matches through TEL, so neither letter case nor the spaces around a keyword in the
// list matter. \"Hotel\" contains the same letters but not at a word start. The field without a
// label keeps 69 and is not counted, which leaves a count of 2.
TEST(KeywordStage, OneListFindsItsKeywordsAtWordStartsOnly) {
    FormFieldItems items{field(QStringLiteral("Telephone")), field(QStringLiteral("Your phone")),
                         field(QStringLiteral("Hotel")), field(QStringLiteral("Username")), field(QString())};
    FieldTypeCounts occurrences{};
    MatchKeywordList(QStringLiteral(" TEL ,PHONE"), ffc::Telephone, items, occurrences);
    EXPECT_EQ(codesOf(items), (QList<FieldTypeCode>{39, 39, 0, 0, 69}));
    EXPECT_EQ(occurrences[ffc::Telephone], 2);
}

TEST(KeywordStage, OnlyTheFirstFiftyCharactersAreCleanedOfPunctuation) {
    // 48 dots and a space put the \"e\" at character 50 and the hyphen at character 51, just past
    // the cleaned part. The hyphen stays, so the label is not recognised, although \"e-mail\"
    // alone gives 8.
    FormFieldItems items{field(QString(48, u'.') + QStringLiteral(" e-mail"))};
    FieldTypeCounts occurrences{};
    MatchKeywordLists(items, occurrences);
    EXPECT_EQ(items[0].WebFieldIdentifiedAs, ffc::Unidentified);
}

TEST(KeywordStage, ConflictsKeepTheCodesThatMetAndTheirCountsAreReleased) {
    FormFieldItems items{field(QStringLiteral("Email or phone")), field(QStringLiteral("Phone"))};
    FieldTypeCounts occurrences{};
    MatchKeywordLists(items, occurrences);
    // The list is text, with the codes in the order in which they met.
    EXPECT_EQ(items[0].strConflictFieldList, QStringLiteral("8, 39"));
    ReleaseUnresolvedConflicts(items, occurrences);
    EXPECT_EQ(occurrences[ffc::Email], 0);
    // The one telephone still counted is the second field; the conflicting field no longer counts
    // for either of its codes.
    EXPECT_EQ(occurrences[ffc::Telephone], 1);
}

struct ConflictCase {
    FieldTypeCode oldCode;
    FieldTypeCode newCode;
    FieldTypeCode result;
};

// The order of a pair matters: 2 then 5 keeps 2, but 5 then 2 is the conflict 72. A result need
// not be either of the two codes: 39 with 49 becomes 16, and 36 with 49 clears the field to 0.
TEST(ConflictTable, PairsResolveAsTabled) {
    const ConflictCase cases[] = {
        {36, 8, 8},   {36, 49, 0},  {36, 31, 70}, {8, 36, 8},   {8, 42, 8},   {37, 36, 37}, {38, 29, 29}, {2, 5, 2},
        {5, 2, 72},   {3, 38, 3},   {2, 7, 7},    {7, 38, 7},   {7, 29, 29},  {29, 7, 29},  {16, 19, 71}, {16, 48, 19},
        {19, 39, 19}, {25, 39, 25}, {39, 49, 16}, {39, 48, 19}, {48, 49, 48}, {49, 48, 49}, {49, 36, 36}, {47, 39, 47},
        {50, 25, 70}, {9, 49, 9},   {31, 44, 31}, {44, 31, 31}, {2, 2, 70},   {12, 39, 70},
    };
    for (const ConflictCase& c : cases)
        EXPECT_EQ(ResolveFieldTypeConflict(c.oldCode, c.newCode), c.result) << c.oldCode << " then " << c.newCode;
    // These calls start from a field already in conflict. 71 survives another phone code and 72
    // another name code, but a code from outside the group turns either into the general conflict
    // 70, which then stays.
    EXPECT_EQ(ResolveConflictCode(71, 39), 71);
    EXPECT_EQ(ResolveConflictCode(71, 2), 70);
    EXPECT_EQ(ResolveConflictCode(72, 38), 72);
    EXPECT_EQ(ResolveConflictCode(72, 39), 70);
    EXPECT_EQ(ResolveConflictCode(70, 2), 70);
}

struct FormCase {
    const char* name;
    FormFieldItems items;
    QList<FieldTypeCode> codes;
    // Left out by most cases; it matters where the user's own details decide between codes.
    clsFFPersDetailsItem identity = {};
};

FormFieldItems labelled(std::initializer_list<const char*> labels) {
    FormFieldItems items;
    for (const char* label : labels)
        items.append(field(label ? QString::fromUtf8(label) : QString()));
    return items;
}

// The items with the field at index made a list.
FormFieldItems withList(FormFieldItems items, qsizetype index) {
    // The items came in by value, so the caller's form is unchanged. The index must lie within the
    // form.
    items[index].TypeOfAffItem = clsAFFFieldToFillItem::Select;
    return items;
}

TEST(IdentifyFormFields, RefinementsSettleEachFormAsAWhole) {
    clsFFPersDetailsItem withCity;
    withCity.City = QStringLiteral("Leeds");
    clsFFPersDetailsItem workByDayMobileByEvening;
    // These two numbers choose the kind of phone that a day or an evening field stands for: 1
    // gives 19 and 2 gives 22. With an identity left as constructed, both fields become 16.
    workByDayMobileByEvening.DaytimeNumber = 1;
    workByDayMobileByEvening.EvenigNumber = 2;
    // Several cases differ in one detail to show what a refinement depends on. Two adjacent phones
    // are parts of one number, 55 and 54, but with an email between them they give 16 and 39.
    // \"Address\" and \"Town\" give 53 and 44, or 52 and 31 once the identity has a city. Three
    // date boxes become 13, 14 and 15 only if the first label shows a pattern or sample; otherwise
    // they stay 12. Of three post code fields, only the last two are used and the first is cleared
    // to 0.
    const FormCase cases[] = {
        {"lone name", labelled({"Name", "Email"}), {4, 8}},
        {"lone user name", labelled({"User name"}), {38}},
        {"name beside a surname", labelled({"Name", "Surname"}), {38, 3}},
        {"user hint beside the field", {field(QStringLiteral("Name"), QStringLiteral("(user)"))}, {38}},
        {"day phone of the home kind", labelled({"Telephone (day)"}), {16}},
        {"day and evening kinds", labelled({"Day phone", "Evening phone"}), {19, 22}, workByDayMobileByEvening},
        {"one phone", labelled({"Phone"}), {16}},
        {"day and evening phones of one kind", labelled({"Day phone", "Evening phone"}), {16, 16}},
        {"day phone in two boxes", labelled({"Day phone", "Day phone"}), {55, 54}},
        {"phone beside its own kind list", withList(labelled({"Phone", "Phone type"}), 1), {16, 16}},
        {"two phones", labelled({"Phone", "Phone"}), {55, 54}},
        {"three phones", labelled({"Phone", "Phone", "Phone"}), {18, 17, 54}},
        {"four work phones", labelled({"Work phone", "Work phone", "Work phone", "Work phone"}), {19, 21, 20, 56}},
        {"broken phone run", labelled({"Phone", "Email", "Phone"}), {16, 8, 39}},
        {"mobile parts", labelled({"Mobile", "Mobile"}), {59, 58}},
        {"fax parts", labelled({"Fax", "Fax", "Fax"}), {27, 26, 60}},
        {"post code parts", labelled({"Post code", "Post code"}), {33, 46}},
        {"three post code parts", labelled({"Zip", "Zip", "Zip"}), {0, 33, 46}},
        {"broken post code run", labelled({"Post code", "Email", "Post code"}), {32, 8, 32}},
        {"address alone", labelled({"Address"}), {51}},
        {"address and unlabelled fields", labelled({"Address", nullptr, nullptr}), {42, 43, 40}},
        {"unlabelled field after another field", labelled({"Email", nullptr}), {8, 69}},
        {"two address fields", labelled({"Address", "Address"}), {41, 40}},
        {"address with town and city", labelled({"Address", "Town", "City"}), {41, 44, 31}},
        {"address with town", labelled({"Address", "Town"}), {53, 44}},
        {"address with town, city known", labelled({"Address", "Town"}), {52, 31}, withCity},
        {"two address fields and a town", labelled({"Address", "Address", "Town"}), {41, 44, 31}, withCity},
        {"four address fields",
         labelled({"Address", "Address", "Address", "Address", "Address"}),
         {42, 43, 44, 31, 36}},
        {"billing and shipping addresses",
         labelled({"Billing address", nullptr, "Town", "Shipping address", nullptr, "Town"}),
         {41, 44, 31, 41, 44, 31},
         withCity},
        {"second address right after the first",
         labelled({"Billing address", nullptr, nullptr, "Delivery address", nullptr, nullptr}),
         {42, 43, 40, 42, 43, 40}},
        {"address apart from its city", labelled({"Address", "Apartment", "City"}), {52, 0, 31}},
        {"home address", labelled({"Home address"}), {51}},
        {"whole date", labelled({"Date of birth"}), {12}},
        {"date with sample numbers",
         labelled({"Date of birth (25 12 1970)", "Date of birth", "Date of birth"}),
         {13, 14, 15}},
        {"date pattern day first", labelled({"D.O.B. (dd/mm/yyyy)", "D.O.B.", "D.O.B."}), {13, 14, 15}},
        {"date pattern month first", labelled({"D.O.B. (mm/dd/yyyy)", "D.O.B.", "D.O.B."}), {14, 13, 15}},
        {"date in single letters", labelled({"Date of birth d m y", "Date of birth", "Date of birth"}), {13, 14, 15}},
        {"date without a pattern", labelled({"Date of birth", "Date of birth", "Date of birth"}), {12, 12, 12}},
        {"date of a list and two boxes",
         withList(labelled({"Date of birth", "Date of birth", "Date of birth"}), 1),
         {0, 0, 0}},
        {"two date fields leave post codes alone",
         labelled({"Date of birth", "Date of birth", "Post code", "Post code"}),
         {12, 12, 33, 46}},
        {"four date fields", labelled({"D.O.B.", "D.O.B.", "D.O.B.", "D.O.B."}), {12, 12, 12, 12}},
    };
    for (const FormCase& c : cases) {
        // The cases are const and identification writes into the forms, so each case works on a
        // copy, with counts of its own that carry nothing over from the case before.
        QList<FormFieldItems> forms{c.items};
        clsFormFillerDataItem data;
        data.PersonalDetails = c.identity;
        FieldTypeCounts occurrences{};
        IdentifyFormFields(forms, data, occurrences);
        EXPECT_EQ(codesOf(forms[0]), c.codes) << c.name;
    }
}

// The same three labels without hints would all stay 12. Here the codes follow the hints and not
// the position, so the year box comes first with 15.
TEST(IdentifyFormFields, DateBoxesFollowTheHintsBesideThem) {
    FormFieldItems items{field(QStringLiteral("Date of birth"), QStringLiteral("yyyy")),
                         field(QStringLiteral("Date of birth"), QStringLiteral("dd")),
                         field(QStringLiteral("Date of birth"), QStringLiteral("mm"))};
    QList<FormFieldItems> forms{items};
    FieldTypeCounts occurrences{};
    IdentifyFormFields(forms, {}, occurrences);
    EXPECT_EQ(codesOf(forms[0]), (QList<FieldTypeCode>{15, 13, 14}));
}

TEST(IdentifyFormFields, ThreeDateListsAreToldApartByTheirLengths) {
    // Lists of 32, 13 and 101 options are expected to become 13, 14 and 15, the codes that a
    // dd/mm/yyyy pattern gives to day, month and year.
    const qsizetype lengths[] = {32, 13, 101};
    PageElement lists[3];
    FormFieldItems items;
    for (int i = 0; i < 3; ++i) {
        lists[i].options.resize(lengths[i]);
        clsAFFFieldToFillItem item = field(QStringLiteral("Date of birth"));
        item.TypeOfAffItem = clsAFFFieldToFillItem::Select;
        // The item holds only the address, so the array is declared outside the loop and outlives
        // the identification below.
        item.varPointerToElement = &lists[i];
        items.append(item);
    }
    QList<FormFieldItems> forms{items};
    FieldTypeCounts occurrences{};
    IdentifyFormFields(forms, {}, occurrences);
    EXPECT_EQ(codesOf(forms[0]), (QList<FieldTypeCode>{13, 14, 15}));
    // Refining a field moves its count too: the three dates first counted under DateOfBirth are
    // now counted under their parts.
    EXPECT_EQ(occurrences[ffc::DateOfBirth], 0);
    EXPECT_EQ(occurrences[ffc::BirthYear], 1);
}

TEST(IdentifyFormFields, EachFormIsIdentifiedOnItsOwn) {
    // In a single form these two phones would be read as 55 and 54, the parts of one number. In
    // separate forms each is a lone phone, 16, even though one call handles both with the same
    // counts. The empty third form checks that a form without fields is accepted.
    QList<FormFieldItems> forms{labelled({"Phone"}), labelled({"Phone"}), {}};
    FieldTypeCounts occurrences{};
    IdentifyFormFields(forms, {}, occurrences);
    EXPECT_EQ(codesOf(forms[0]), QList<FieldTypeCode>{16});
    EXPECT_EQ(codesOf(forms[1]), QList<FieldTypeCode>{16});
}

} // namespace
