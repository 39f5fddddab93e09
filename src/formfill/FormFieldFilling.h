#pragma once

#include "formfill/clsAFFFieldToFillItem.h"
#include "formfill/clsFormFillerDataItem.h"

#include <optional>

// The changes that put the identity's values into every identified field of the forms of the
// document in that frame: text into boxes and areas, one chosen option per list, one ticked button
// per radio group. Fields without a value for them are left as the user left them.
QList<PageAction> FillFormFields(QList<FormFieldItems>& forms, const clsFormFillerDataItem& data, int frame);

// The option of the list that matches the value for the list's code, if any.
std::optional<qsizetype> SelectMatchingOption(const clsAFFFieldToFillItem& item, const QString& value);

// The button of the radio group whose text matches the value, if any.
const clsAFFFieldToFillItem* TickMatchingRadio(const QList<const clsAFFFieldToFillItem*>& group, const QString& value);
