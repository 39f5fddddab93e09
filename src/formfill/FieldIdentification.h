#pragma once

#include "formfill/FieldTypeCode.h"
#include "formfill/clsAFFFieldToFillItem.h"
#include "formfill/clsFormFillerDataItem.h"

#include <array>

// How many fields of the form being identified carry each code.
using FieldTypeCounts = std::array<qint32, ffc::CodeCount>;

// Decides what every field of every form asks for; the counts are zeroed per form and left as the
// last form's identification left them.
void IdentifyFormFields(QList<FormFieldItems>& forms, const clsFormFillerDataItem& data, FieldTypeCounts& occurrences);

// One form's pipeline steps, in the order IdentifyFormFields runs them.
void MatchKeywordList(const QString& keywordList, FieldTypeCode code, FormFieldItems& items,
                      FieldTypeCounts& occurrences);
// Every keyword list in its turn.
void MatchKeywordLists(FormFieldItems& items, FieldTypeCounts& occurrences);
void ReleaseUnresolvedConflicts(FormFieldItems& items, FieldTypeCounts& occurrences);
void ExtendAddressToUnlabelledFields(FormFieldItems& items, FieldTypeCounts& occurrences);
void RefineFieldTypes(FormFieldItems& items, const clsFormFillerDataItem& data, FieldTypeCounts& occurrences);

// What a field already coded oldCode becomes when the list of newCode matches it too (70 and above: a
// conflict), and what a field in conflict becomes when one more list matches it.
FieldTypeCode ResolveFieldTypeConflict(FieldTypeCode oldCode, FieldTypeCode newCode);
FieldTypeCode ResolveConflictCode(FieldTypeCode conflictCode, FieldTypeCode newCode);
