#pragma once

#include "formfill/clsFFCCardDetailsItem.h"
#include "formfill/clsFFMiscDetailsItem.h"
#include "formfill/clsFFPersDetailsItem.h"

// The identity one fill run hands to the form-filling engine; only PersonalDetails is read by it.
struct clsFormFillerDataItem {
    qint16 RecordNumber = 0;
    qint16 NumberOfRecords = 0;
    qint16 NumberOfCCRecords = 0;
    clsFFPersDetailsItem PersonalDetails;
    clsFFMiscDetailsItem MiscDeatils;
    clsFFCCardDetailsItem CreditCardDetails;
};
