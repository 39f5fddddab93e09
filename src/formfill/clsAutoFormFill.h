#pragma once

#include "formfill/FieldIdentification.h"
#include "formfill/clsFormFillerDataItem.h"
#include "platform/browser/PageSnapshot.h"

// The form-filling engine: finds the fields of every form of a page's document, works out what each
// asks for, and gives the changes that type an identity's values into them. One engine may serve
// every window of a fill run.
class clsAutoFormFill {
public:
    // The changes to apply to the document's frame; nothing is submitted and no page event is raised
    // by them. Unreadable documents and documents without forms give none.
    QList<PageAction> AutoFillWebForm(const PageDocument& WebBrowserDocument,
                                      const clsFormFillerDataItem& udtFormFillerData);

private:
    FieldTypeCounts FieldTypeOccurrences{};
};
