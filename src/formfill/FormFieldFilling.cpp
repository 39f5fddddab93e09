/*
 * Turns identified form fields and one identity into a list of page actions, without changing the
 * page itself. FillFormFields walks each form in order, gets the text from GetFieldValue and
 * branches on the kind of item: boxes and areas take the text as it is, lists go through
 * SelectMatchingOption, radio buttons through gatherRadioGroup and then TickMatchingRadio. The
 * items must already carry their codes, and their element pointers must still be valid. The
 * deletion mark is state shared between steps: gathering a group sets it, and isFillable then
 * passes over the marked buttons.
 */
#include "formfill/FormFieldFilling.h"

#include "formfill/FieldValues.h"
#include "formfill/LabelText.h"

#include <algorithm>

namespace {

// The position plus one is the month number, so the order must stay. Upper case is needed because
// the names are compared case-sensitively with normalised text.
const QStringList MonthNames = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
                                QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"),
                                QStringLiteral("JUL"), QStringLiteral("AUG"), QStringLiteral("SEP"),
                                QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};

bool startsAWord(const QString& text, const QString& word) {
    return FindKeywordAtWordStart(text, word, 1, Qt::CaseSensitive, KeywordMode::Prefix) != 0;
}

template <class Matches> std::optional<qsizetype> firstOption(const QList<PageOption>& options, Matches matches) {
    for (qsizetype i = 0; i < options.size(); ++i)
        if (matches(options[i].text))
            return i;
    return std::nullopt;
}

// The month a value gives: the month a word of it names ("Nov", "November"), or else its number.
qint32 monthOf(const QString& value) {
    const QString text = NormaliseLabelText(value);
    // The search goes in calendar order, not text order, so "MAR OR JAN" gives 1. "November" stops
    // at index 10 and gives 11; "11" names no month and is read as a number.
    const auto named = std::find_if(MonthNames.cbegin(), MonthNames.cend(),
                                    [&text](const QString& month) { return startsAWord(text, month); });
    return named == MonthNames.cend() ? NumberFromText(value) : qint32(named - MonthNames.cbegin()) + 1;
}

std::optional<qsizetype> monthOption(const QList<PageOption>& options, const QString& value) {
    // A month outside the year has no name or number to look for.
    const qint32 month = monthOf(value);
    if (month < 1 || month > MonthNames.size())
        return std::nullopt;
    // One option with a word starting with "JA" makes the whole list count as month names.
    // Otherwise the options are compared as numbers, so month 3 matches both "3" and "03".
    const bool byName = std::any_of(options.cbegin(), options.cend(), [](const PageOption& option) {
        return startsAWord(NormaliseLabelText(option.text), QStringLiteral("JA"));
    });
    if (!byName)
        return firstOption(options, [month](const QString& text) { return NumberFromText(text) == month; });
    const QString& name = MonthNames[month - 1];
    return firstOption(options, [&name](const QString& text) { return startsAWord(NormaliseLabelText(text), name); });
}

// Fills in what all kinds of action have in common; the caller adds the text, index or checked
// state that belongs to the kind.
PageAction actionOn(const PageElement& element, int frame, PageAction::Kind kind) {
    PageAction action;
    action.frame = frame;
    action.path = element.path;
    action.tag = element.tag;
    action.kind = kind;
    return action;
}

// The numeric order of the codes matters here: NoLabel and every code above it are left out.
bool isFillable(const clsAFFFieldToFillItem& item) {
    return item.WebFieldIdentifiedAs != ffc::Unidentified && item.WebFieldIdentifiedAs < ffc::NoLabel &&
           !item.blItemMarkedForDeletion && item.varPointerToElement;
}

// The radio buttons of the form that share the button's name and either its code or no settled code;
// each is marked so that the group is filled once.
QList<const clsAFFFieldToFillItem*> gatherRadioGroup(FormFieldItems& form, const clsAFFFieldToFillItem& button) {
    QList<const clsAFFFieldToFillItem*> group;
    const FieldTypeCode code = button.WebFieldIdentifiedAs;
    for (clsAFFFieldToFillItem& other : form) {
        const FieldTypeCode otherCode = other.WebFieldIdentifiedAs;
        if (other.TypeOfAffItem != clsAFFFieldToFillItem::Radio || !other.varPointerToElement ||
            other.varPointerToElement->name != button.varPointerToElement->name)
            continue;
        // A button with a different settled code stays out and can start a group of its own later.
        if (otherCode == code || otherCode == ffc::Unidentified || otherCode >= ffc::PhoneConflict) {
            // The starting button is marked too, and before a match is sought, so a group without
            // a matching text is not tried again from its next button.
            other.blItemMarkedForDeletion = true;
            group.append(&other);
        }
    }
    return group;
}

} // namespace

// Compares only the options' texts and returns a zero-based index. A code without a case below
// gives no option.
std::optional<qsizetype> SelectMatchingOption(const clsAFFFieldToFillItem& item, const QString& value) {
    if (!item.varPointerToElement)
        return std::nullopt;
    const QList<PageOption>& options = item.varPointerToElement->options;
    switch (item.WebFieldIdentifiedAs) {
    case ffc::Title:
    case ffc::Sex:
    case ffc::Age:
    case ffc::Country: {
        // Both sides are normalised, so "Mr" matches an option "Mr." because the full stop becomes
        // a blank and is trimmed away.
        const QString wanted = NormaliseLabelText(value);
        return firstOption(options, [&wanted](const QString& text) { return NormaliseLabelText(text) == wanted; });
    }
    case ffc::BirthDay:
    case ffc::BirthYear: {
        // A value without a number is no day or year: it would pick a list's "Day" or "Year" heading.
        const qint32 wanted = NumberFromText(value);
        if (wanted == 0)
            return std::nullopt;
        // Comparing numbers lets "5" match "05", but the year "85" does not match "1985".
        return firstOption(options, [wanted](const QString& text) { return NumberFromText(text) == wanted; });
    }
    case ffc::BirthMonth:
        return monthOption(options, value);
    default:
        return std::nullopt;
    }
}

// Exact texts are tried on the whole group before whole words, so "MR" picks the button "Mr" even
// if "Mr and Mrs" stands before it. The whole-word pass keeps "MALE" from matching "FEMALE".
const clsAFFFieldToFillItem* TickMatchingRadio(const QList<const clsAFFFieldToFillItem*>& group, const QString& value) {
    const QString wanted = NormaliseLabelText(value);
    for (const clsAFFFieldToFillItem* button : group)
        if (NormaliseLabelText(button->strMultiElementCellSpecificText) == wanted)
            return button;
    for (const clsAFFFieldToFillItem* button : group)
        if (FindKeywordAtWordStart(NormaliseLabelText(button->strMultiElementCellSpecificText), wanted, 1,
                                   Qt::CaseSensitive, KeywordMode::WholeWord) != 0)
            return button;
    return nullptr;
}

QList<PageAction> FillFormFields(QList<FormFieldItems>& forms, const clsFormFillerDataItem& data, int frame) {
    QList<PageAction> actions;
    for (FormFieldItems& form : forms) {
        for (qsizetype i = 0; i < form.size(); ++i) {
            const clsAFFFieldToFillItem& item = form[i];
            // Checked as each item is reached, because an earlier button of the same group may
            // have marked this one in the meantime.
            if (!isFillable(item))
                continue;
            const QString value = GetFieldValue(item.WebFieldIdentifiedAs, data, form);
            // Nothing to type: what the user entered stays, and no empty-titled button is ticked.
            if (value.isEmpty())
                continue;
            const PageElement& element = *item.varPointerToElement;
            switch (item.TypeOfAffItem) {
            case clsAFFFieldToFillItem::TextInput:
            case clsAFFFieldToFillItem::TextArea: {
                PageAction action = actionOn(element, frame, PageAction::Kind::SetValue);
                action.text = value;
                actions.append(action);
                break;
            }
            case clsAFFFieldToFillItem::Select:
                // Without a matching option no action is added, and the list keeps its selection.
                if (const std::optional<qsizetype> option = SelectMatchingOption(item, value)) {
                    PageAction action = actionOn(element, frame, PageAction::Kind::SelectOption);
                    action.index = int(*option);
                    actions.append(action);
                }
                break;
            case clsAFFFieldToFillItem::Radio:
                if (const clsAFFFieldToFillItem* button = TickMatchingRadio(gatherRadioGroup(form, item), value)) {
                    // The matching button may be a different one from the item being visited, so
                    // the action is built from the button's own element.
                    PageAction action = actionOn(*button->varPointerToElement, frame, PageAction::Kind::SetChecked);
                    action.checked = true;
                    actions.append(action);
                }
                break;
            default:
                break;
            }
        }
    }
    return actions;
}
