#pragma once

#include "formfill/FieldIdentification.h"

// The refinements that split or settle the codes the keyword lists left, for one form.
void AllocatePhoneFields(FormFieldItems& items, qint32 dayOption, qint32 eveningOption, FieldTypeCounts& occurrences);
void ResolveLoneNameField(FormFieldItems& items, FieldTypeCounts& occurrences);
void AllocateAddressFields(FormFieldItems& items, const clsFormFillerDataItem& data, FieldTypeCounts& occurrences);
void SplitPostcodeFields(FormFieldItems& items, FieldTypeCounts& occurrences);
void AllocateDateOfBirthFields(FormFieldItems& items, FieldTypeCounts& occurrences);

// The items of the first unbroken run of fields with the code, in order.
QList<clsAFFFieldToFillItem*> CollectFirstRun(FieldTypeCode code, FormFieldItems& items);
// Whether the first count fields with the code follow one another; true for a count below 2.
bool IsConsecutiveRun(const FormFieldItems& items, FieldTypeCode code, qint32 count);
