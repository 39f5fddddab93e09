#pragma once

#include "formfill/clsAFFFieldToFillItem.h"
#include "formfill/clsFormFillerDataItem.h"

// The text a field with the code receives from the identity; form is the field's form, whose own
// flat, house-name and house-number fields keep those parts out of a one-line address. "" when the
// identity has nothing for the code.
QString GetFieldValue(FieldTypeCode code, const clsFormFillerDataItem& data, const FormFieldItems& form);
