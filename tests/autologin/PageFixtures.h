#pragma once

#include "platform/browser/PageSnapshot.h"
#include "support/QStringPrinting.h"
#include "userdb/clsAutoFillTableType.h"

#include <QString>

// Pages and steps built by hand for the logic that reads them.
namespace pagefixtures {

inline PageElement element(const QString& tag, const QString& type, const QString& name, const QString& id,
                           const QString& value = QString()) {
    PageElement e;
    e.tag = tag;
    e.type = type;
    e.name = name;
    e.id = id;
    e.value = value;
    e.path = QStringLiteral("%1/%2/%3").arg(tag, name, id);
    return e;
}

// The element placed in the form at formIndex of doc, with that form as its ancestor.
inline PageElement inForm(PageElement e, const PageDocument& doc, int formIndex) {
    const PageForm& form = doc.forms.at(formIndex);
    e.formIndex = formIndex;
    e.path = QStringLiteral("%1/%2").arg(formIndex).arg(e.path);
    PageAncestor ancestor;
    ancestor.tag = QStringLiteral("FORM");
    ancestor.name = form.name;
    ancestor.id = form.id;
    ancestor.action = form.action;
    e.ancestors.append(ancestor);
    return e;
}

inline PageForm form(const QString& name, const QString& id, const QString& action) {
    PageForm f;
    f.name = name;
    f.id = id;
    f.action = action;
    f.path = name + u'#' + id + u'@' + action;
    return f;
}

inline PageDocument document(const QString& address, int frame = 0) {
    PageDocument doc;
    doc.frame = frame;
    doc.readable = true;
    doc.address = address;
    return doc;
}

// A step recorded on an element of a form (none when formName, formId and action are all "").
inline clsAutoFillTableType stepFor(const PageElement& e, const PageForm& form = PageForm()) {
    clsAutoFillTableType step;
    step.Field_Element = e.tag;
    step.Field_Type = e.type;
    step.Field_Name = e.name;
    step.Field_ID = e.id;
    step.Value_To_Set = e.tag == QLatin1String("A") ? e.href : e.value;
    step.Image_Source = e.src;
    step.Image_Alternative = e.alt;
    step.Parent_Form_Name = form.name;
    step.Parent_Form_ID = form.id;
    step.Parent_Form_Action = form.action;
    step.Event_Order_Position = 1;
    return step;
}

} // namespace pagefixtures
