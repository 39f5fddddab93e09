#pragma once

#include "formfill/clsAFFFieldToFillItem.h"

// The fields of every form of the document, one collection per form in document order, each field
// with the label text found for it. The items point into the document, which must outlive them.
QList<FormFieldItems> CollectFormFields(const PageDocument& document);
QList<FormFieldItems> CollectFormFields(const PageDocument&& document) = delete;

// Where the label text lies in a cell of several fields, given its fields in document order: 0 or 1
// on both sides, 2 before the fields, 8 after them, 16 when the cell holds no field.
qint32 WhichSideIsElementAdjacentTextOn(const QList<const PageElement*>& cellFields);

// Whether one of the first 50 characters of the trimmed text is an ASCII letter or digit.
bool HasAlphanumeric(const QString& text);
