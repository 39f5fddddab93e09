#pragma once

#include "formfill/clsFormFillerDataItem.h"
#include "platform/browser/PageSnapshot.h"

// Hand-built page documents for the engine's tests.

// An element of the first form; its path is set when it is added to a document.
PageElement pageField(const QString& tag, const QString& type = {}, const QString& name = {});
PageElement textBox(const QString& textBefore = {}, const QString& textAfter = {});
PageElement radioButton(const QString& name, const QString& textBefore = {}, const QString& textAfter = {});
PageElement list(const QStringList& optionTexts);

// The element placed in a table cell whose other cells are given nearest first.
PageElement inCell(PageElement element, int cellId, const QString& cellText, const QList<PageCell>& toTheLeft = {},
                   std::optional<PageCell> above = std::nullopt, const QList<PageCell>& leftOfAbove = {});
PageCell labelCell(const QString& text);
PageCell fieldCell();

// A readable document of the frame with that many forms; elements get their path from their position.
PageDocument pageDocument(const QList<PageElement>& elements, int forms = 1, int frame = 0);

// Options of a list: "Month" then the month names, 1 to 12, or 01 to 12.
QStringList monthNames();
QStringList numbers(int from, int to, bool twoDigits = false);

// The identity the fill tests type: a title and name, an e-mail address, a date of birth and a country.
clsFormFillerDataItem testIdentity();
