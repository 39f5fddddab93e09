#pragma once

#include <QString>

// Markup removed from a cell's inner HTML, so that a list's label can be read without its options.

// Every tag cut out: from each "<" to the next ">"; an unclosed "<" and what follows it stay.
QString StripInnerHTML(const QString& strStringToStrip);

// Each SELECT element, from its start tag to its end tag, replaced by a marker that is itself a tag.
QString StripSelectInnerHTML(const QString& strStringToStrip);
