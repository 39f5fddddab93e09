/*
 * Runs collection, identification and filling in that order on one list of forms, whose items
 * point into the document, so it must stay alive throughout the call.
 */
#include "formfill/clsAutoFormFill.h"

#include "formfill/FormFieldCollection.h"
#include "formfill/FormFieldFilling.h"

QList<PageAction> clsAutoFormFill::AutoFillWebForm(const PageDocument& WebBrowserDocument,
                                                   const clsFormFillerDataItem& udtFormFillerData) {
    if (!WebBrowserDocument.readable)
        return {};
    QList<FormFieldItems> forms = CollectFormFields(WebBrowserDocument);
    IdentifyFormFields(forms, udtFormFillerData, FieldTypeOccurrences);
    return FillFormFields(forms, udtFormFillerData, WebBrowserDocument.frame);
}
