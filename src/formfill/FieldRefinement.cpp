#include "formfill/FieldRefinement.h"

#include "base/VbText.h"
#include "formfill/LabelText.h"

#include <QHash>
#include <algorithm>

namespace {

void recode(clsAFFFieldToFillItem& item, FieldTypeCode code, FieldTypeCounts& occurrences) {
    --occurrences[item.WebFieldIdentifiedAs];
    ++occurrences[code];
    item.WebFieldIdentifiedAs = code;
}

QList<clsAFFFieldToFillItem*> itemsWith(FormFieldItems& items, FieldTypeCode code, qsizetype limit = -1) {
    QList<clsAFFFieldToFillItem*> found;
    for (clsAFFFieldToFillItem& item : items) {
        if (found.size() == limit)
            break;
        if (item.WebFieldIdentifiedAs == code)
            found.append(&item);
    }
    return found;
}

FieldTypeCode phoneKind(qint32 option) {
    switch (option) {
    case 0:
        return ffc::HomePhone;
    case 1:
        return ffc::WorkPhone;
    case 2:
        return ffc::MobilePhone;
    default:
        return ffc::Unidentified;
    }
}

struct PhoneSplit {
    FieldTypeCode whole;
    FieldTypeCode codesThenNumber[2];   // two fields
    FieldTypeCode countryAreaNumber[3]; // three fields, or the last three of a longer run
};

// Work first: a run split here no longer counts as that kind's whole number.
constexpr PhoneSplit PhoneSplits[] = {
    {ffc::WorkPhone,
     {ffc::WorkCodes, ffc::WorkNumberPart},
     {ffc::WorkCountryCode, ffc::WorkAreaCode, ffc::WorkNumberPart}},
    {ffc::HomePhone,
     {ffc::HomeCodes, ffc::HomeNumberPart},
     {ffc::HomeCountryCode, ffc::HomeAreaCode, ffc::HomeNumberPart}},
    {ffc::MobilePhone,
     {ffc::MobileCodes, ffc::MobileNumberPart},
     {ffc::MobileCountryCode, ffc::MobileAreaCode, ffc::MobileNumberPart}},
    {ffc::FaxPhone, {ffc::FaxCodes, ffc::FaxNumberPart}, {ffc::FaxCountryCode, ffc::FaxAreaCode, ffc::FaxNumberPart}},
};

// The codes the address fields take, in order, by how many there are and how many address parts
// (lines, town, city) have no field of their own.
QList<FieldTypeCode> addressCodes(qint32 fields, qint32 partsWithoutField, bool hasTownField) {
    using namespace ffc;
    const FieldTypeCode townOrCity = hasTownField ? City : Town;
    if (fields == 1) {
        if (partsWithoutField == 2)
            return {AddressWithSecondLine};
        if (partsWithoutField == 3)
            return {hasTownField ? AddressWithCity : AddressWithTown};
        return {AddressWithCityAndTown};
    }
    if (partsWithoutField == 2)
        return {AddressLine1, AddressLine2};
    if (fields == 2)
        return {AddressWithSecondLine, partsWithoutField == 3 ? townOrCity : FieldTypeCode(TownAndCity)};
    if (partsWithoutField == 3)
        return {AddressLine1, AddressLine2, townOrCity};
    if (fields == 3)
        return {AddressLine1, AddressLine2, TownAndCity};
    return {AddressLine1, AddressLine2, Town, City};
}

// The fields labelled with a time of day, by that label (day or evening): each names a number of its own.
using TimeOfDayLabels = QHash<const clsAFFFieldToFillItem*, FieldTypeCode>;

// The first run of neighbouring boxes of the phone kind that read as the parts of one number: a list
// (such as the number's own "Home / Mobile / Work" choice) or a box labelled for another time of day ends it.
QList<clsAFFFieldToFillItem*> numberPartsRun(FieldTypeCode kind, FormFieldItems& items,
                                             const TimeOfDayLabels& timeOfDay) {
    QList<clsAFFFieldToFillItem*> run;
    for (clsAFFFieldToFillItem& item : items) {
        const bool part = item.WebFieldIdentifiedAs == kind && item.TypeOfAffItem == clsAFFFieldToFillItem::TextInput &&
                          (run.isEmpty() || timeOfDay.value(&item) == timeOfDay.value(run.first()));
        if (part)
            run.append(&item);
        else if (!run.isEmpty())
            break;
    }
    return run;
}

bool isAddressPart(FieldTypeCode code) {
    using namespace ffc;
    switch (code) {
    case FlatNumber:
    case PropertyName:
    case HouseNumber:
    case City:
    case Postcode:
    case Country:
    case State:
    case Address:
    case Town:
    case County:
        return true;
    default:
        return false;
    }
}

// The fields of one address, in form order.
using AddressFields = QList<clsAFFFieldToFillItem*>;

QList<clsAFFFieldToFillItem*> withCode(const AddressFields& address, FieldTypeCode code) {
    QList<clsAFFFieldToFillItem*> found;
    for (clsAFFFieldToFillItem* item : address)
        if (item->WebFieldIdentifiedAs == code)
            found.append(item);
    return found;
}

// The part of an address a field stands for. Address lines without a label of their own continue the
// labelled line above them; a labelled line after them begins another address.
FieldTypeCode addressPart(const clsAFFFieldToFillItem& item) {
    if (item.WebFieldIdentifiedAs == ffc::Address && NormaliseLabelText(item.strRelatedString).isEmpty())
        return ffc::NoLabel;
    return item.WebFieldIdentifiedAs;
}

// The form's addresses (a billing and a shipping address, say): a new one begins where a part the current
// one already has comes again after some other field, as its lines after its town or its post code.
QList<AddressFields> addressesOf(FormFieldItems& items) {
    QList<AddressFields> addresses;
    QList<FieldTypeCode> partsOfLast;
    FieldTypeCode previous = ffc::Unidentified;
    for (clsAFFFieldToFillItem& item : items) {
        const FieldTypeCode part = addressPart(item);
        if (isAddressPart(item.WebFieldIdentifiedAs)) {
            if (addresses.isEmpty() || (part != previous && partsOfLast.contains(part))) {
                addresses.append(AddressFields());
                partsOfLast.clear();
            }
            addresses.last().append(&item);
            partsOfLast.append(part);
        }
        previous = part;
    }
    return addresses;
}

using DateBoxes = QList<clsAFFFieldToFillItem*>;

bool oneEachOfDayMonthYear(const DateBoxes& boxes) {
    const auto has = [&boxes](FieldTypeCode code) {
        return std::count_if(boxes.cbegin(), boxes.cend(), [code](const clsAFFFieldToFillItem* box) {
                   return box->WebFieldIdentifiedAs == code;
               }) == 1;
    };
    return has(ffc::BirthDay) && has(ffc::BirthMonth) && has(ffc::BirthYear);
}

void resetToWholeDate(const DateBoxes& boxes, FieldTypeCounts& occurrences) {
    for (clsAFFFieldToFillItem* box : boxes)
        recode(*box, ffc::DateOfBirth, occurrences);
}

FieldTypeCode dateListCode(qsizetype optionCount) {
    if (optionCount < 12)
        return ffc::Unidentified;
    if (optionCount <= 20)
        return ffc::BirthMonth;
    if (optionCount <= 40)
        return ffc::BirthDay;
    return ffc::BirthYear;
}

// Step one: hints such as "dd", "mm" or "yyyy" in the box or right beside it.
bool codeDateBoxesByHints(const DateBoxes& boxes, FieldTypeCounts& occurrences) {
    static const std::pair<QString, FieldTypeCode> hints[] = {{QStringLiteral("d"), ffc::BirthDay},
                                                              {QStringLiteral("m"), ffc::BirthMonth},
                                                              {QStringLiteral("y"), ffc::BirthYear}};
    for (clsAFFFieldToFillItem* box : boxes) {
        const QString value = box->varPointerToElement ? box->varPointerToElement->value : QString();
        for (const auto& [hint, code] : hints) {
            const auto has = [&hint](const QString& text) {
                return FindKeywordAtWordStart(text, hint, 1, Qt::CaseInsensitive, KeywordMode::Prefix) != 0;
            };
            if (has(value) || has(box->strMultiElementCellSpecificText))
                recode(*box, code, occurrences);
        }
    }
    return oneEachOfDayMonthYear(boxes);
}

// Step two: a label with a sample date such as "25 12 1970".
bool codeDateBoxesBySampleDate(const DateBoxes& boxes, FieldTypeCounts& occurrences) {
    const QList<qint32> numbers = NumbersInText(boxes.first()->strRelatedString);
    if (numbers.size() != boxes.size())
        return false;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const qint32 n = numbers[i];
        if (n >= 40)
            recode(*boxes[i], ffc::BirthYear, occurrences);
        else if (n >= 20)
            recode(*boxes[i], ffc::BirthDay, occurrences);
        else if (n >= 12)
            recode(*boxes[i], ffc::BirthMonth, occurrences);
    }
    return oneEachOfDayMonthYear(boxes);
}

// Step three: the order of the day and month in a pattern such as "DD MM YYYY"; the year comes last.
void codeDateBoxesByPattern(const DateBoxes& boxes, FieldTypeCounts& occurrences) {
    // Punctuation such as "dd/mm/yyyy" would hide the word starts.
    const QString label = NormaliseLabelText(boxes.first()->strRelatedString);
    const auto find = [&label](const char* token, KeywordMode mode = KeywordMode::Prefix) {
        return FindKeywordAtWordStart(label, QString::fromLatin1(token), 1, Qt::CaseInsensitive, mode);
    };
    qint32 month = 0;
    qint32 day = 0;
    if (find("YY")) {
        month = find("MM");
        day = find("DD");
    } else if (find("YEAR")) {
        month = find("MON");
        day = find("DAY");
    } else {
        month = find("M", KeywordMode::WholeWord);
        day = find("D", KeywordMode::WholeWord);
    }
    if (day == 0)
        return;
    const bool monthFirst = day >= month;
    recode(*boxes[0], monthFirst ? ffc::BirthMonth : ffc::BirthDay, occurrences);
    recode(*boxes[1], monthFirst ? ffc::BirthDay : ffc::BirthMonth, occurrences);
    recode(*boxes[2], ffc::BirthYear, occurrences);
}

} // namespace

QList<clsAFFFieldToFillItem*> CollectFirstRun(FieldTypeCode code, FormFieldItems& items) {
    QList<clsAFFFieldToFillItem*> run;
    for (clsAFFFieldToFillItem& item : items) {
        if (item.WebFieldIdentifiedAs == code)
            run.append(&item);
        else if (!run.isEmpty())
            break;
    }
    return run;
}

bool IsConsecutiveRun(const FormFieldItems& items, FieldTypeCode code, qint32 count) {
    if (count < 2)
        return true;
    qint32 run = 0;
    for (const clsAFFFieldToFillItem& item : items) {
        if (item.WebFieldIdentifiedAs == code) {
            if (++run == count)
                return true;
        } else if (run > 0) {
            return false;
        }
    }
    return false;
}

void AllocatePhoneFields(FormFieldItems& items, qint32 dayOption, qint32 eveningOption, FieldTypeCounts& occurrences) {
    TimeOfDayLabels timeOfDay;
    if (occurrences[ffc::Evening] >= 1 || occurrences[ffc::Day] >= 1) {
        const FieldTypeCode dayKind = phoneKind(dayOption);
        const FieldTypeCode eveningKind = phoneKind(eveningOption);
        for (clsAFFFieldToFillItem& item : items) {
            if (item.WebFieldIdentifiedAs != ffc::Day && item.WebFieldIdentifiedAs != ffc::Evening)
                continue;
            timeOfDay.insert(&item, item.WebFieldIdentifiedAs);
            recode(item, item.WebFieldIdentifiedAs == ffc::Day ? dayKind : eveningKind, occurrences);
        }
    }
    if (occurrences[ffc::Day] == 0 && occurrences[ffc::HomePhone] == 0 && occurrences[ffc::Evening] == 0 &&
        occurrences[ffc::Telephone] != 0) {
        const QList<clsAFFFieldToFillItem*> phones = occurrences[ffc::Telephone] == 1
                                                         ? itemsWith(items, ffc::Telephone)
                                                         : CollectFirstRun(ffc::Telephone, items);
        for (clsAFFFieldToFillItem* phone : phones)
            recode(*phone, ffc::HomePhone, occurrences);
    }
    for (const PhoneSplit& split : PhoneSplits) {
        if (occurrences[split.whole] <= 1)
            continue;
        const QList<clsAFFFieldToFillItem*> run = numberPartsRun(split.whole, items, timeOfDay);
        if (run.size() == 2) {
            recode(*run[0], split.codesThenNumber[0], occurrences);
            recode(*run[1], split.codesThenNumber[1], occurrences);
        } else if (run.size() >= 3) {
            const qsizetype first = run.size() - 3;
            for (qsizetype i = 0; i < 3; ++i)
                recode(*run[first + i], split.countryAreaNumber[i], occurrences);
        }
    }
}

void ResolveLoneNameField(FormFieldItems& items, FieldTypeCounts& occurrences) {
    if (occurrences[ffc::LastName] != 0 || occurrences[ffc::FirstName] != 0 || occurrences[ffc::FullName] != 0 ||
        occurrences[ffc::Name] != 1)
        return;
    for (clsAFFFieldToFillItem* item : itemsWith(items, ffc::Name)) {
        const QString text = item->strRelatedString + item->strMultiElementCellSpecificText;
        if (!text.contains(QLatin1String("user"), Qt::CaseInsensitive))
            recode(*item, ffc::FullName, occurrences);
    }
}

void AllocateAddressFields(FormFieldItems& items, const clsFormFillerDataItem& data, FieldTypeCounts& occurrences) {
    if (occurrences[ffc::Address] <= 0)
        return;
    const bool cityKnown = !Trim(data.PersonalDetails.City).isEmpty();
    for (const AddressFields& address : addressesOf(items)) {
        const QList<clsAFFFieldToFillItem*> lines = withCode(address, ffc::Address);
        if (lines.isEmpty())
            continue;
        const QList<clsAFFFieldToFillItem*> towns = withCode(address, ffc::Town);
        if (!towns.isEmpty() && withCode(address, ffc::City).isEmpty() && cityKnown)
            recode(*towns.first(), ffc::City, occurrences);
        const bool hasTownField = !withCode(address, ffc::Town).isEmpty();
        const qint32 partsWithoutField = 4 - (hasTownField ? 1 : 0) - (withCode(address, ffc::City).isEmpty() ? 0 : 1);
        const QList<FieldTypeCode> codes = addressCodes(qint32(lines.size()), partsWithoutField, hasTownField);
        for (qsizetype i = 0; i < std::min(lines.size(), codes.size()); ++i)
            recode(*lines[i], codes[i], occurrences);
    }
}

void SplitPostcodeFields(FormFieldItems& items, FieldTypeCounts& occurrences) {
    const qint32 parts = occurrences[ffc::Postcode];
    if (parts < 2 || !IsConsecutiveRun(items, ffc::Postcode, parts))
        return;
    const QList<clsAFFFieldToFillItem*> fields = itemsWith(items, ffc::Postcode);
    for (qsizetype i = fields.size() - 1; i >= 0; --i) {
        const qsizetype fromEnd = fields.size() - 1 - i;
        recode(*fields[i],
               fromEnd == 0   ? ffc::PostcodeLastPart
               : fromEnd == 1 ? ffc::PostcodeFirstPart
                              : ffc::Unidentified,
               occurrences);
    }
}

void AllocateDateOfBirthFields(FormFieldItems& items, FieldTypeCounts& occurrences) {
    // One field keeps the whole date; two fields are left as they are, since which parts they ask
    // for cannot be told; more than three are not a date.
    if (occurrences[ffc::DateOfBirth] != 3)
        return;
    const DateBoxes boxes = itemsWith(items, ffc::DateOfBirth, 3);
    if (boxes.size() != 3)
        return;
    const auto lists = std::count_if(boxes.cbegin(), boxes.cend(), [](const clsAFFFieldToFillItem* box) {
        return box->TypeOfAffItem == clsAFFFieldToFillItem::Select;
    });
    if (lists == 3) {
        for (clsAFFFieldToFillItem* box : boxes)
            recode(*box, dateListCode(box->varPointerToElement ? box->varPointerToElement->options.size() : 0),
                   occurrences);
        return;
    }
    // Boxes beside a list cannot be told apart; the whole date typed into a part of it would be wrong.
    if (lists != 0) {
        for (clsAFFFieldToFillItem* box : boxes)
            recode(*box, ffc::Unidentified, occurrences);
        return;
    }
    if (codeDateBoxesByHints(boxes, occurrences))
        return;
    resetToWholeDate(boxes, occurrences);
    if (codeDateBoxesBySampleDate(boxes, occurrences))
        return;
    resetToWholeDate(boxes, occurrences);
    codeDateBoxesByPattern(boxes, occurrences);
}
