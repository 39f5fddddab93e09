/*
 * Turns a field's code and the identity's details into the text for that field. GetFieldValue
 * picks a stored detail or joins several, and addressLine also looks at the codes of the whole
 * form, to leave out what has a box of its own. The codes should therefore be final before values
 * are asked for. Nothing here changes the form or the identity.
 */
#include "formfill/FieldValues.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// The parts that hold something joined with the separator: no bare separator stands for a part the
// identity lacks, and "" leaves the field alone.
QString joined(std::initializer_list<QString> parts, const QString& separator) {
    // With a blank as separator, "44", "" and "5550123" give "44 5550123"; joining all three would
    // leave two blanks in the middle.
    QStringList list;
    std::copy_if(parts.begin(), parts.end(), std::back_inserter(list),
                 [](const QString& part) { return !part.isEmpty(); });
    return list.join(separator);
}

// A number's parts as its owner writes them in one box, a blank where they meet.
QString phoneNumber(std::initializer_list<QString> parts) {
    return joined(parts, QStringLiteral(" "));
}

// The first part goes in without a separator, so a line does not begin with a blank or comma.
void appendTo(QString& line, const QString& part, const QString& separator) {
    line = line.isEmpty() ? part : line + separator + part;
}

// Looks through the whole form, not just the address the field belongs to.
bool formHas(const FormFieldItems& form, FieldTypeCode code) {
    return std::any_of(form.cbegin(), form.cend(),
                       [code](const clsAFFFieldToFillItem& item) { return item.WebFieldIdentifiedAs == code; });
}

// Flat "2", number "14", Address1 "Mill Lane", Address2 "Eastfield", City "Leeds" and Town "Otley"
// give "2 14 Mill Lane, Eastfield, Leeds, Otley" for AddressWithCityAndTown. If the form has a
// HouseNumber field, the "14" is left to it.
QString addressLine(FieldTypeCode code, const clsFFPersDetailsItem& p, const FormFieldItems& form) {
    using namespace ffc;
    QString line;
    if (!formHas(form, PropertyName) && !p.Property_Name.isEmpty())
        line = p.Property_Name;
    if (!formHas(form, FlatNumber))
        appendTo(line, p.Flat_Number, QStringLiteral(" "));
    if (!formHas(form, HouseNumber))
        appendTo(line, p.Property_Number, QStringLiteral(" "));
    appendTo(line, p.Address1, QStringLiteral(" "));
    const QString comma = QStringLiteral(", ");
    // AddressLine1 is missing here because its form has an AddressLine2 field, which takes
    // Address2 itself.
    const bool withSecondLine = code == AddressWithSecondLine || code == AddressWithCityAndTown ||
                                code == AddressWithTown || code == AddressWithCity;
    // The test for an empty part keeps a bare comma out of the line, as appendTo makes no such
    // check; City and Town are tested likewise.
    if (withSecondLine && !p.Address2.isEmpty())
        appendTo(line, p.Address2, comma);
    // AddressWithCity is assigned when Town has a field of its own, and AddressWithTown when City
    // has one, so each adds just the part still without a place.
    if ((code == AddressWithCityAndTown || code == AddressWithCity) && !p.City.isEmpty())
        appendTo(line, p.City, comma);
    if ((code == AddressWithCityAndTown || code == AddressWithTown) && !p.Town.isEmpty())
        appendTo(line, p.Town, comma);
    return line.trimmed();
}

// The first character, a whole one even outside the basic plane.
QString firstCharacter(const QString& text) {
    // Guards at(0) below, which needs at least one character.
    if (text.isEmpty())
        return {};
    // A high surrogate is the first half of a two-unit character, and left(1) would cut it in two.
    return text.left(text.at(0).isHighSurrogate() ? 2 : 1);
}

} // namespace

QString GetFieldValue(FieldTypeCode code, const clsFormFillerDataItem& data, const FormFieldItems& form) {
    using namespace ffc;
    const clsFFPersDetailsItem& p = data.PersonalDetails;
    switch (code) {
    case Title:
        return p.Title;
    case FirstName:
        return p.First_Name;
    case LastName:
        return p.Last_Name;
    case FullName:
        // Empty names are already dropped by joined; trimming removes blanks stored at the outer
        // ends of the names.
        return joined({p.First_Name, p.Last_Name}, QStringLiteral(" ")).trimmed();
    case FirstInitial:
        return firstCharacter(p.First_Name);
    case MiddleInitial:
        return p.Middle_Initial;
    case Company:
        return p.Company_Name;
    case Email:
    case SecondEmail:
        return p.email;
    case WebAddress:
        return p.Web_Site;
    case Sex:
        return p.Sex;
    // An age of 0 is an identity without one, not an age to type.
    case Age:
        return p.Age == 0 ? QString() : QString::number(p.Age);
    case DateOfBirth:
        // Day first, whatever pattern the label shows: "07", "03" and "1985" give "07/03/1985",
        // and without a day "03/1985".
        return joined({p.Date_of_Birth_D, p.Date_of_Birth_M, p.Date_of_Birth_Y}, QStringLiteral("/"));
    // A box for one part of the date takes the part as it is kept; a list reads its number, or the month's name.
    case BirthDay:
        return p.Date_of_Birth_D;
    case BirthMonth:
        return p.Date_of_Birth_M;
    case BirthYear:
        return p.Date_of_Birth_Y;
    case HomePhone:
        // AreaCode2 is the country code and AreaCode1 the area code, as the next two cases show,
        // hence the order 2, 1, number. Work, mobile and fax numbers follow the same scheme.
        return phoneNumber({p.Phone_AreaCode2, p.Phone_AreaCode1, p.Phone});
    case HomeAreaCode:
        return p.Phone_AreaCode1;
    case HomeCountryCode:
        return p.Phone_AreaCode2;
    case WorkPhone:
        return phoneNumber({p.Work_Phone_AreaCode2, p.Work_Phone_AreaCode1, p.Work_Phone});
    case WorkAreaCode:
        return p.Work_Phone_AreaCode1;
    case WorkCountryCode:
        return p.Work_Phone_AreaCode2;
    case MobilePhone:
        return phoneNumber({p.Mobile_AreaCode2, p.Mobile_AreaCode1, p.Mobile});
    case MobileAreaCode:
        return p.Mobile_AreaCode1;
    case MobileCountryCode:
        return p.Mobile_AreaCode2;
    case FaxPhone:
        return phoneNumber({p.Fax_Number_AreaCode2, p.Fax_Number_AreaCode1, p.Fax_Number_Main});
    case FaxAreaCode:
        return p.Fax_Number_AreaCode1;
    case FaxCountryCode:
        return p.Fax_Number_AreaCode2;
    case FlatNumber:
        return p.Flat_Number;
    case PropertyName:
        return p.Property_Name;
    case HouseNumber:
        return p.Property_Number;
    case City:
        return p.City;
    case Postcode:
        // Postcode_2 is the front part, joined with no blank between: "AB1" and "2CD" give
        // "AB12CD".
        return p.Postcode_2 + p.Postcode;
    case PostcodeFirstPart:
        return p.Postcode_2;
    case Country:
        return p.Country;
    case State:
        return p.State;
    case TownAndCity:
        return p.Town.isEmpty() && p.City.isEmpty() ? QString() : p.Town + QStringLiteral(", ") + p.City;
    case AddressWithSecondLine:
    case AddressLine1:
    case AddressWithCityAndTown:
    case AddressWithTown:
    case AddressWithCity:
        // These five codes share the same beginning; the code decides what follows Address1.
        return addressLine(code, p, form);
    case AddressLine2:
        return p.Address2;
    case Town:
        return p.Town;
    case County:
        return p.County;
    case PostcodeLastPart:
        return p.Postcode;
    case HomeNumberPart:
        return p.Phone;
    case HomeCodes:
        // For a number spread over two boxes: the first takes both codes, "44 113" say, and
        // HomeNumberPart fills the second.
        return phoneNumber({p.Phone_AreaCode2, p.Phone_AreaCode1});
    case WorkNumberPart:
        return p.Work_Phone;
    case WorkCodes:
        return phoneNumber({p.Work_Phone_AreaCode2, p.Work_Phone_AreaCode1});
    case MobileNumberPart:
        return p.Mobile;
    case MobileCodes:
        return phoneNumber({p.Mobile_AreaCode2, p.Mobile_AreaCode1});
    case FaxNumberPart:
        return p.Fax_Number_Main;
    case FaxCodes:
        return phoneNumber({p.Fax_Number_AreaCode2, p.Fax_Number_AreaCode1});
    // Codes without a value of their own end here, among them Unidentified, the conflict codes and
    // a Name that was not settled as FullName.
    default:
        return {};
    }
}
