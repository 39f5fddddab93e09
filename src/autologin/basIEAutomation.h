#pragma once

#include "platform/browser/PageSnapshot.h"
#include "userdb/clsAutoFillTableType.h"

#include <QList>
#include <QString>
#include <optional>

// Relating the elements of a page to recorded login steps. Names, identifiers, types and values compare
// exactly, letter case included, unless a routine says otherwise.

// The element of doc the step was recorded on; null when the page has none. The step's form is looked
// for by name, id and action, then by name and id, else the whole document is searched.
const PageElement* FindRecordedElement(const PageDocument& doc, const clsAutoFillTableType& step);

// The index of the first step recorded on the same element of the same frame, or -1. An element in no
// form never matches, so each action on it is a new step.
int FindRecordedRowForEvent(const PageElement& element, const QList<clsAutoFillTableType>& steps, int frameNumber);

// The nearest FORM above the element (the element itself is not tested).
std::optional<PageAncestor> GetParentForm(const PageElement& element);

// The nearest A above the element, not looking beyond the BODY.
std::optional<PageAncestor> GetEnclosingAnchor(const PageElement& element);

// True for an address that runs a script instead of opening a page.
bool IsScriptURL(const QString& value);
