/*
 * Matches page elements with recorded login steps in both directions. For replay,
 * FindRecordedElement narrows the search to the recorded form and then compares tag, names and
 * whatever else tells elements of that kind apart, with a looser second try for images. For
 * recording, FindRecordedRowForEvent looks up the step an element already has, using
 * GetParentForm. The functions keep no state, and a found element is a pointer into the document
 * passed in, so it lives no longer than that.
 */
#include "autologin/basIEAutomation.h"

namespace {

const QLatin1String Input("INPUT");
const QLatin1String Select("SELECT");
const QLatin1String Button("BUTTON");
const QLatin1String Anchor("A");
const QLatin1String Image("IMG");

bool sameElementNames(const PageElement& element, const clsAutoFillTableType& step) {
    return element.name == step.Field_Name && element.id == step.Field_ID;
}

bool sameImage(const PageElement& element, const clsAutoFillTableType& step) {
    return element.src == step.Image_Source && element.alt == step.Image_Alternative;
}

// The position of the form the step's element was in; -1 for the whole document.
int recordedContainer(const PageDocument& doc, const clsAutoFillTableType& step) {
    // The full match goes first, so that of two forms with the same name and id the one with the
    // recorded action wins.
    for (qsizetype i = 0; i < doc.forms.size(); ++i) {
        const PageForm& form = doc.forms[i];
        if (form.name == step.Parent_Form_Name && form.id == step.Parent_Form_ID &&
            form.action == step.Parent_Form_Action)
            return static_cast<int>(i);
    }
    // Empty names would fit any unnamed form, so without a full match the whole document is
    // searched instead of a form picked by chance.
    if (step.Parent_Form_Name.isEmpty() && step.Parent_Form_ID.isEmpty())
        return -1;
    // Finds a named form whose action has changed since the recording, for instance one that
    // carries a session number.
    for (qsizetype i = 0; i < doc.forms.size(); ++i) {
        if (doc.forms[i].name == step.Parent_Form_Name && doc.forms[i].id == step.Parent_Form_ID)
            return static_cast<int>(i);
    }
    return -1;
}

// Images are found again even when their picture or text changed, as long as only one could be meant.
const PageElement* imageFallback(const QList<const PageElement*>& nearMatches, const clsAutoFillTableType& step) {
    if (nearMatches.size() == 1)
        return nearMatches.first();
    // With several candidates the alternative text counts before the picture's address, and the
    // first in page order is taken.
    for (const PageElement* candidate : nearMatches) {
        if (candidate->alt == step.Image_Alternative)
            return candidate;
    }
    for (const PageElement* candidate : nearMatches) {
        if (candidate->src == step.Image_Source)
            return candidate;
    }
    return nullptr;
}

} // namespace

const PageElement* FindRecordedElement(const PageDocument& doc, const clsAutoFillTableType& step) {
    const QString tag = step.Field_Element.toUpper();
    if (tag != Input && tag != Select && tag != Button && tag != Anchor && tag != Image)
        return nullptr;
    const int container = recordedContainer(doc, step);
    const QString type = step.Field_Type.toUpper();
    const bool imageStep = tag == Image || (tag == Input && type == QLatin1String("IMAGE"));
    QList<const PageElement*> nearMatches;
    for (const PageElement& element : doc.elements) {
        // A container of -1 lets elements of any form through, and those in no form.
        if (element.tag.toUpper() != tag || (container >= 0 && element.formIndex != container))
            continue;
        if (tag == Input) {
            if (!sameElementNames(element, step) || element.type != step.Field_Type)
                continue;
            // Buttons of one group can share name and id, so the value decides: for a step with
            // value "B", the button with value "A" is passed over.
            if (type == QLatin1String("RADIO") || type == QLatin1String("CHECKBOX")) {
                if (element.value == step.Value_To_Set)
                    return &element;
            } else if (type == QLatin1String("IMAGE")) {
                // Noted before the exact comparison, so that imageFallback has the candidates if
                // no element matches fully.
                nearMatches.append(&element);
                if (sameImage(element, step))
                    return &element;
            } else {
                return &element;
            }
        } else if (tag == Select) {
            if (sameElementNames(element, step))
                return &element;
        } else if (tag == Button) {
            if (sameElementNames(element, step) && element.value == step.Value_To_Set)
                return &element;
        } else if (tag == Anchor) {
            if (sameElementNames(element, step) && element.href == step.Value_To_Set)
                return &element;
        } else if (sameElementNames(element, step)) {
            nearMatches.append(&element);
            if (sameImage(element, step))
                return &element;
        }
    }
    return imageStep ? imageFallback(nearMatches, step) : nullptr;
}

int FindRecordedRowForEvent(const PageElement& element, const QList<clsAutoFillTableType>& steps, int frameNumber) {
    // Without a form there is too little to tell the element by, so the caller gets -1.
    const std::optional<PageAncestor> form = GetParentForm(element);
    if (!form)
        return -1;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const clsAutoFillTableType& step = steps[i];
        // Values are compared for check boxes alone. Radio buttons with the same name and id
        // therefore share a step: choosing "S" and then "L" gives the same index, while two check
        // boxes with those values have a step each.
        if (element.id == step.Field_ID && element.tag == step.Field_Element && element.name == step.Field_Name &&
            element.type == step.Field_Type && step.Parent_Frame_Number == frameNumber &&
            form->name == step.Parent_Form_Name && form->action == step.Parent_Form_Action &&
            form->id == step.Parent_Form_ID &&
            (step.Field_Type.toUpper() != QLatin1String("CHECKBOX") || element.value == step.Value_To_Set))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<PageAncestor> GetParentForm(const PageElement& element) {
    for (const PageAncestor& ancestor : element.ancestors) {
        if (ancestor.tag.toUpper() == QLatin1String("FORM"))
            return ancestor;
    }
    return std::nullopt;
}

std::optional<PageAncestor> GetEnclosingAnchor(const PageElement& element) {
    for (const PageAncestor& ancestor : element.ancestors) {
        const QString tag = ancestor.tag.toUpper();
        if (tag == Anchor)
            return ancestor;
        // Nothing above the body can be a link around the element, so the search ends here.
        if (tag == QLatin1String("BODY") || tag == QLatin1String("HTML"))
            break;
    }
    return std::nullopt;
}

bool IsScriptURL(const QString& value) {
    const QString upper = value.toUpper();
    // Searched for anywhere in the value and in any letter case, so leading blanks do not hide a
    // script.
    return upper.contains(QLatin1String("JAVASCRIPT:")) || upper.contains(QLatin1String("VBSCRIPT:"));
}
