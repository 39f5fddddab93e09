#pragma once

#include "formfill/FieldTypeCode.h"
#include "platform/browser/PageSnapshot.h"

#include <QList>
#include <QString>

// One input field of a web form as the engine collects, identifies and fills it.
struct clsAFFFieldToFillItem {
    enum Kind : qint32 { TextInput = 1, TextArea = 3, Select = 4, Radio = 5 };

    QString strRelatedString; // the label text found for the field
    qint32 TypeOfAffItem = TextInput;
    bool blItemInATable = false;
    const PageElement* varPointerToElement = nullptr; // valid while the page snapshot lives
    FieldTypeCode WebFieldIdentifiedAs = ffc::Unidentified;
    QString strConflictFieldList;            // codes that met in an unresolved conflict, joined by ", "
    QString strMultiElementCellSpecificText; // the text beside this very field in a cell of several fields
    qint32 intNoOfElementsInTableCell = 0;
    bool blItemMarkedForDeletion = false; // a radio button whose group was already filled
};

// The fields of one form, in the order in which they stand in it.
using FormFieldItems = QList<clsAFFFieldToFillItem>;
