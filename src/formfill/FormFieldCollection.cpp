#include "formfill/FormFieldCollection.h"

#include "base/VbText.h"
#include "formfill/LabelText.h"
#include "formfill/MarkupText.h"
#include "platform/desktop/MsgBox.h"

#include <QHash>
#include <optional>

namespace {

constexpr qsizetype LongLabel = 80;
// Text taken from the neighbouring cells is bounded, so that no page can make identification slow.
constexpr qsizetype LongestContext = 1000;

// The browser the engine was made for reported the newer text-like input types as TEXT.
bool isTextType(const QString& type) {
    static const QStringList textTypes = {QString(),
                                          QStringLiteral("TEXT"),
                                          QStringLiteral("EMAIL"),
                                          QStringLiteral("TEL"),
                                          QStringLiteral("URL"),
                                          QStringLiteral("SEARCH"),
                                          QStringLiteral("NUMBER")};
    return textTypes.contains(type);
}

QString upperTag(const PageElement& element) {
    return Trim(element.tag).toUpper();
}

// The kind of item an element gives, or nothing for elements that are not collected.
std::optional<qint32> fieldKind(const PageElement& element) {
    const QString tag = upperTag(element);
    if (tag == u"TEXTAREA")
        return clsAFFFieldToFillItem::TextArea;
    if (tag == u"SELECT")
        return clsAFFFieldToFillItem::Select;
    if (tag != u"INPUT")
        return std::nullopt;
    const QString type = Trim(element.type).toUpper();
    if (type == u"RADIO")
        return clsAFFFieldToFillItem::Radio;
    if (type == u"PASSWORD" || isTextType(type))
        return clsAFFFieldToFillItem::TextInput;
    return std::nullopt;
}

// Password boxes and text areas do not count as a cell's fields when telling how many it holds.
bool countsInCell(const PageElement& element) {
    const QString tag = upperTag(element);
    if (tag == u"SELECT")
        return true;
    const QString type = element.type.toUpper();
    return tag == u"INPUT" && (type == u"RADIO" || isTextType(type));
}

struct CellFields {
    QList<const PageElement*> fields; // every collected kind, in document order
    qint32 counted = 0;               // CountFieldsInCell
};

QHash<int, CellFields> fieldsByCell(const PageDocument& document) {
    QHash<int, CellFields> cells;
    for (const PageElement& element : document.elements) {
        if (!element.cell || !fieldKind(element))
            continue;
        CellFields& cell = cells[element.cell->cellId];
        cell.fields.append(&element);
        if (countsInCell(element))
            ++cell.counted;
    }
    return cells;
}

QString textBeforeOutsideTable(const PageElement& element) {
    const QString& text = element.textBefore;
    if (text.size() <= LongLabel)
        return text;
    return text.left(LongLabel / 2) + text.right(LongLabel / 2);
}

// The text beside the field itself; sets the cell-specific text when the cell holds several fields.
QString ownCellText(const PageElement& element, const CellFields& cell, clsAFFFieldToFillItem& item) {
    const PageTableCell& tableCell = *element.cell;
    if (cell.counted < 2) {
        if (upperTag(element) == u"SELECT")
            return StripInnerHTML(StripSelectInnerHTML(tableCell.html));
        return tableCell.text;
    }
    QString text;
    switch (WhichSideIsElementAdjacentTextOn(cell.fields)) {
    case 0:
    case 1:
        text = element.textBefore + QStringLiteral(" <@@> ") + element.textAfter;
        break;
    case 2:
        text = element.textBefore;
        break;
    case 8:
        text = element.textAfter;
        break;
    default:
        break;
    }
    if (!HasAlphanumeric(text))
        return tableCell.text;
    item.strMultiElementCellSpecificText = text;
    return text;
}

// Walks cells from the nearest outward: a cell with a field ends the walk, a cell with text gives it.
std::optional<QString> firstCellText(const QList<PageCell>& cells) {
    for (const PageCell& cell : cells) {
        if (cell.holdsField)
            return std::nullopt;
        if (HasAlphanumeric(cell.text))
            return Trim(cell.text);
    }
    return std::nullopt;
}

// The text of the cells to the left, else of the cell above and the cells to its left.
QString contextText(const PageTableCell& cell) {
    std::optional<QString> text = firstCellText(cell.toTheLeft);
    if (!text && cell.above) {
        QList<PageCell> aboveRow{*cell.above};
        aboveRow += cell.leftOfAbove;
        text = firstCellText(aboveRow);
    }
    return text.value_or(QString()).left(LongestContext);
}

qint32 adjacentTextRating(const PageElement& field) {
    const bool before = HasAlphanumeric(field.textBefore);
    const bool after = HasAlphanumeric(field.textAfter);
    if (before && after)
        return 1;
    if (before)
        return 2;
    return after ? 8 : 0;
}

int ratingIndex(qint32 rating) {
    return rating == 8 ? 3 : rating;
}

} // namespace

bool HasAlphanumeric(const QString& text) {
    const QString trimmed = Trim(text);
    const qsizetype checked = std::min<qsizetype>(trimmed.size(), 50);
    for (qsizetype i = 0; i < checked; ++i) {
        const QChar c = trimmed[i];
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return true;
    }
    return false;
}

qint32 WhichSideIsElementAdjacentTextOn(const QList<const PageElement*>& cellFields) {
    if (cellFields.isEmpty()) {
        MsgBox(QStringLiteral("No input elements in cell srt435924."), mb::Critical);
        return 16;
    }
    // Rows: the first field's rating; columns: the last field's; ratings in the order 0, 1, 2, 8.
    static constexpr qint32 Sides[4][4] = {{0, 1, 2, 8}, {1, 1, 2, 8}, {2, 2, 2, 8}, {8, 8, 1, 8}};
    return Sides[ratingIndex(adjacentTextRating(*cellFields.first()))]
                [ratingIndex(adjacentTextRating(*cellFields.last()))];
}

QList<FormFieldItems> CollectFormFields(const PageDocument& document) {
    QList<FormFieldItems> forms(document.forms.size());
    const QHash<int, CellFields> cells = fieldsByCell(document);
    for (const PageElement& element : document.elements) {
        const std::optional<qint32> kind = fieldKind(element);
        if (!kind || element.formIndex < 0 || element.formIndex >= forms.size())
            continue;
        clsAFFFieldToFillItem item;
        item.varPointerToElement = &element;
        item.TypeOfAffItem = *kind;
        item.blItemInATable = element.cell.has_value();
        if (!item.blItemInATable) {
            item.strRelatedString = textBeforeOutsideTable(element);
        } else {
            const CellFields& cell = *cells.constFind(element.cell->cellId);
            item.intNoOfElementsInTableCell = cell.counted;
            QString own = ownCellText(element, cell, item);
            if (own.size() > LongLabel)
                own = own.left(100);
            item.strRelatedString = contextText(*element.cell) + QLatin1Char(' ') + Trim(own);
            if (NormaliseLabelText(item.strRelatedString).isEmpty())
                item.WebFieldIdentifiedAs = ffc::NoLabel;
        }
        forms[element.formIndex].append(item);
    }
    return forms;
}
