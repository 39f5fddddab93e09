/*
 * Works out what each field of a form asks for by searching its label for keywords.
 * MatchKeywordLists tries the lists in table order and writes a code into WebFieldIdentifiedAs; a
 * second match goes through the two Resolve functions, which pick a winner or mark a conflict.
 * General conflicts are then released, address codes spread to unlabelled fields below, and
 * RefineFieldTypes splits phones, addresses, postcodes and dates into parts. These steps share the
 * occurrences array, whose counts the refinements test, so a change of code has to be matched
 * there.
 */
#include "formfill/FieldIdentification.h"

#include "formfill/FieldRefinement.h"
#include "formfill/LabelText.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Keywords are parted by commas, so a keyword cannot hold one, and blanks inside it count. They
// are compared case sensitively with normalised labels, hence the capitals and spellings such as
// "E MAIL".
struct KeywordList {
    const char* keywords;
    FieldTypeCode code;
};

// The order matters: a later list meets the codes of the earlier ones through the conflict table.
constexpr KeywordList KeywordLists[] = {
    {"TITLE", ffc::Title},
    {"FULLNAME, FULL NAME", ffc::FullName},
    {"LASTNAME, SURNAME, LAST NAME, FAMILY NAME", ffc::LastName},
    {"FIRSTNAME, FIRST NAME", ffc::FirstName},
    {"FIRST INITIAL", ffc::FirstInitial},
    {"NAME", ffc::Name},
    {"MIDDLE INITIAL, MIDDLE NAME, MID INIT", ffc::MiddleInitial},
    {"COMPANY, ORGANISATION, BUSINESS NAME", ffc::Company},
    {"E MAIL, EMAIL", ffc::Email},
    {"SEX, GENDER", ffc::Sex},
    {"WEB ADDRESS, WEB SITE, WEBSITE, HOMEPAGE, HOME PAGE, URL", ffc::WebAddress},
    {"AGE", ffc::Age},
    {"DATE OF BIRTH, D O B, BIRTHDATE", ffc::DateOfBirth},
    {"TEL, PHONE", ffc::Telephone},
    {"MOBILE, CELL", ffc::MobilePhone},
    {"HOME", ffc::Home},
    {"WORK", ffc::Work},
    {"FAX", ffc::FaxPhone},
    {"STATE", ffc::State},
    {"POSTCODE, ZIP, POST CODE, POSTAL CODE", ffc::Postcode},
    {"COUNTRY", ffc::Country},
    {"TOWN", ffc::Town},
    {"FLAT, APT, APPARTMENT", ffc::FlatNumber},
    {"PROPERTY NAME, HOUSE NAME", ffc::PropertyName},
    {"HOUSE NUMBER, PROPERTY NUMBER, DOOR NUMBER", ffc::HouseNumber},
    {"DAY", ffc::Day},
    {"EVE", ffc::Evening},
    {"CITY", ffc::City},
    {"COUNTY", ffc::County},
    {"ADDRESS", ffc::Address},
};

bool isOneOf(FieldTypeCode code, std::initializer_list<FieldTypeCode> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool isCountable(qint32 code) {
    return code >= 0 && code < ffc::CodeCount;
}

// Codes outside the array are passed over, which also covers numbers read back from text in
// ReleaseUnresolvedConflicts.
void count(FieldTypeCounts& occurrences, qint32 code, qint32 by) {
    if (isCountable(code))
        occurrences[code] += by;
}

QStringList splitKeywords(const QString& keywordList) {
    QStringList keywords = keywordList.split(u',');
    // Without trimming, every keyword after the first would keep the blank that follows its comma
    // and be searched for with it.
    for (QString& keyword : keywords)
        keyword = keyword.trimmed();
    return keywords;
}

// Entry i belongs to items[i]; matchKeywords relies on both lists keeping the same length and
// order.
QStringList normalisedLabels(const FormFieldItems& items) {
    QStringList labels;
    labels.reserve(items.size());
    for (const clsAFFFieldToFillItem& item : items)
        labels.append(NormaliseLabelText(item.strRelatedString));
    return labels;
}

// Codes the items whose label holds one of the keywords at a word start; labels are the items' own,
// normalised.
void matchKeywords(const QStringList& keywords, FieldTypeCode code, FormFieldItems& items, const QStringList& labels,
                   FieldTypeCounts& occurrences) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        clsAFFFieldToFillItem& item = items[i];
        // Left untouched so that ExtendAddressToUnlabelledFields can still recognise these fields
        // by their code.
        if (item.WebFieldIdentifiedAs == ffc::NoLabel)
            continue;
        const QString& label = labels[i];
        // One hit is enough, so a list affects a field once however many of its keywords the label
        // holds. A result of 0 means not found.
        const bool found = std::any_of(keywords.cbegin(), keywords.cend(), [&label](const QString& keyword) {
            return FindKeywordAtWordStart(label, keyword, 1, Qt::CaseSensitive, KeywordMode::Prefix) != 0;
        });
        if (!found)
            continue;
        const FieldTypeCode current = item.WebFieldIdentifiedAs;
        if (current == ffc::Unidentified) {
            item.WebFieldIdentifiedAs = code;
            count(occurrences, code, 1);
        } else if (current < ffc::Conflict) {
            const FieldTypeCode resolved = ResolveFieldTypeConflict(current, code);
            item.WebFieldIdentifiedAs = resolved;
            // A field without a conflict is counted under its present code, so a new winner moves
            // the count: "HOME PHONE" is Telephone first, then HomePhone gains one and Telephone
            // loses one. If the old code wins, nothing changes.
            if (resolved < ffc::Conflict && resolved != current) {
                count(occurrences, resolved, 1);
                count(occurrences, current, -1);
            } else if (resolved >= ffc::Conflict) {
                // The old code keeps its count and the new one gains its own, so each code written
                // to this list has one count behind it. ReleaseUnresolvedConflicts takes them back
                // by reading the list.
                item.strConflictFieldList = QString::number(current) + QStringLiteral(", ") + QString::number(code);
                count(occurrences, code, 1);
                count(occurrences, resolved, 1);
            }
        } else {
            // A further match can widen a phone or name conflict to the general one, and its code
            // joins the list with a count as before.
            item.WebFieldIdentifiedAs = ResolveConflictCode(current, code);
            item.strConflictFieldList += QStringLiteral(", ") + QString::number(code);
            count(occurrences, code, 1);
        }
    }
}

} // namespace

// Pairs not named here end as Conflict. The table is not symmetrical: Home met by Address becomes
// Address, but Address met by Home becomes Unidentified, so reordering KeywordLists changes
// results.
FieldTypeCode ResolveFieldTypeConflict(FieldTypeCode oldCode, FieldTypeCode newCode) {
    using namespace ffc;
    const auto in = [newCode](std::initializer_list<FieldTypeCode> codes) { return isOneOf(newCode, codes); };
    switch (oldCode) {
    case Address:
        if (in({Email, WebAddress, SecondEmail}))
            return newCode;
        if (in({Work, Home}))
            return Unidentified;
        break;
    case Email:
        if (in({Address, AddressLine1}))
            return Email;
        if (newCode == SecondEmail)
            return SecondEmail;
        break;
    case SecondEmail:
        if (in({Email, Address}))
            return SecondEmail;
        break;
    // The general word yields to the specific one: "BUSINESS NAME" is coded Name first, since that
    // list runs earlier, and then becomes Company.
    case Name:
        if (in({FirstName, LastName, FullName, FirstInitial, MiddleInitial, Company, PropertyName}))
            return newCode;
        break;
    case FirstName:
    case LastName:
    case FullName:
    case FirstInitial:
    case MiddleInitial:
        if (in({Company, PropertyName}))
            return newCode;
        // "FIRST NAME" also matches the later NAME list and has to stay FirstName.
        if (newCode == Name)
            return oldCode;
        // Has to precede the next test, which would turn this pair into a NameConflict.
        if (oldCode == FirstName && newCode == FirstInitial)
            return FirstName;
        if (in({FirstName, LastName, FullName, FirstInitial, MiddleInitial}) && newCode != oldCode)
            return NameConflict;
        break;
    // PropertyName outranks Company, and Company outranks first, last and full names, whichever
    // list matched first.
    case Company:
        if (in({FirstName, LastName, FullName, Name}))
            return Company;
        if (newCode == PropertyName)
            return PropertyName;
        break;
    case PropertyName:
        if (in({FirstName, LastName, FullName, Company, Name}))
            return PropertyName;
        break;
    case HomePhone:
        if (in({WorkPhone, MobilePhone, FaxPhone}))
            return PhoneConflict;
        if (in({Telephone, Home}))
            return HomePhone;
        if (newCode == Work)
            return WorkPhone;
        break;
    case WorkPhone:
    case MobilePhone:
    case FaxPhone:
        if (in({HomePhone, WorkPhone, MobilePhone, FaxPhone}) && newCode != oldCode)
            return PhoneConflict;
        if (newCode == Telephone)
            return oldCode;
        break;
    // "DAY PHONE" goes from Telephone to Day here; AllocatePhoneFields later replaces Day with the
    // kind of number the identity uses by day.
    case Telephone:
        if (in({HomePhone, WorkPhone, MobilePhone, FaxPhone, Evening, Day}))
            return newCode;
        if (newCode == Work)
            return WorkPhone;
        if (newCode == Home)
            return HomePhone;
        break;
    case Work:
        if (in({HomePhone, WorkPhone, MobilePhone, FaxPhone, Evening, Day}))
            return newCode;
        if (newCode == Telephone)
            return WorkPhone;
        if (newCode == Home)
            return Work;
        break;
    case Home:
        if (in({HomePhone, WorkPhone, MobilePhone, FaxPhone, City, Address, Town, Evening, Day}))
            return newCode;
        if (newCode == Telephone)
            return HomePhone;
        if (newCode == Work)
            return Home;
        break;
    // The first time of day stays: a label with both DAY and EVE remains Day, because the DAY list
    // runs first.
    case Evening:
    case Day:
        if (in({HomePhone, WorkPhone, MobilePhone, Telephone, Evening, Work, Home, Day}))
            return oldCode;
        break;
    case WebAddress:
        if (in({Address, Home}))
            return WebAddress;
        break;
    // City wins over Town in either order, so "TOWN CITY" counts as a city field in the address
    // refinement.
    case City:
        if (newCode == Town)
            return City;
        break;
    case Town:
        if (newCode == City)
            return City;
        break;
    default:
        break;
    }
    return Conflict;
}

// A conflict keeps its special kind while the new code is of the same family. "FIRST NAME LAST
// NAME" is LastName, then NameConflict through FirstName, and the NAME list leaves it so. Once
// general, a conflict stays general.
FieldTypeCode ResolveConflictCode(FieldTypeCode conflictCode, FieldTypeCode newCode) {
    using namespace ffc;
    if (conflictCode == PhoneConflict && isOneOf(newCode, {HomePhone, WorkPhone, MobilePhone, FaxPhone, Telephone}))
        return PhoneConflict;
    if (conflictCode == NameConflict &&
        isOneOf(newCode, {FirstName, LastName, FullName, FirstInitial, MiddleInitial, Name}))
        return NameConflict;
    return Conflict;
}

void MatchKeywordList(const QString& keywordList, FieldTypeCode code, FormFieldItems& items,
                      FieldTypeCounts& occurrences) {
    matchKeywords(splitKeywords(keywordList), code, items, normalisedLabels(items), occurrences);
}

void MatchKeywordLists(FormFieldItems& items, FieldTypeCounts& occurrences) {
    // Split on the first call and kept. Entry i has to stay in step with KeywordLists[i], which
    // supplies its code below.
    static const QList<QStringList> keywordsOfEachList = [] {
        QList<QStringList> lists;
        for (const KeywordList& list : KeywordLists)
            lists.append(splitKeywords(QString::fromLatin1(list.keywords)));
        return lists;
    }();
    // A label never changes during identification, so it is normalised once for all the lists.
    const QStringList labels = normalisedLabels(items);
    for (qsizetype i = 0; i < keywordsOfEachList.size(); ++i)
        matchKeywords(keywordsOfEachList[i], KeywordLists[i].code, items, labels, occurrences);
}

// Handles the general conflict alone; phone and name conflicts keep their code and their counts. A
// field listing Email and Home takes one from each, so that it no longer weighs in refinements
// that test counts, such as the one wanting exactly three DateOfBirth fields.
void ReleaseUnresolvedConflicts(FormFieldItems& items, FieldTypeCounts& occurrences) {
    for (clsAFFFieldToFillItem& item : items) {
        if (item.WebFieldIdentifiedAs != ffc::Conflict)
            continue;
        item.WebFieldIdentifiedAs = ffc::ConflictReleased;
        for (const QString& entry : item.strConflictFieldList.split(u','))
            count(occurrences, NumberFromText(entry), -1);
    }
}

// Going forward in place lets the code travel: Address, NoLabel, NoLabel becomes three Address
// fields, as each changed field serves the next. It has to run before the refinement, which
// replaces Address with line codes.
void ExtendAddressToUnlabelledFields(FormFieldItems& items, FieldTypeCounts& occurrences) {
    for (qsizetype i = 1; i < items.size(); ++i) {
        if (items[i].WebFieldIdentifiedAs == ffc::NoLabel && items[i - 1].WebFieldIdentifiedAs == ffc::Address) {
            items[i].WebFieldIdentifiedAs = ffc::Address;
            count(occurrences, ffc::Address, 1);
        }
    }
}

void RefineFieldTypes(FormFieldItems& items, const clsFormFillerDataItem& data, FieldTypeCounts& occurrences) {
    AllocatePhoneFields(items, data.PersonalDetails.DaytimeNumber, data.PersonalDetails.EvenigNumber, occurrences);
    ResolveLoneNameField(items, occurrences);
    // Comes before the postcode split because addresses are told apart by Postcode among other
    // codes, and the split codes are not recognised there as address parts.
    AllocateAddressFields(items, data, occurrences);
    SplitPostcodeFields(items, occurrences);
    AllocateDateOfBirthFields(items, occurrences);
}

void IdentifyFormFields(QList<FormFieldItems>& forms, const clsFormFillerDataItem& data, FieldTypeCounts& occurrences) {
    for (FormFieldItems& items : forms) {
        // Counts left from the previous form would upset tests for exact numbers, such as the
        // single Name field that becomes FullName.
        occurrences.fill(0);
        MatchKeywordLists(items, occurrences);
        ReleaseUnresolvedConflicts(items, occurrences);
        ExtendAddressToUnlabelledFields(items, occurrences);
        RefineFieldTypes(items, data, occurrences);
    }
}
