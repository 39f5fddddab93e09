/*
 * Builds page elements and documents by hand for tests. The element builders start from pageField
 * and add texts or options, inCell puts an element into a table cell, and pageDocument gathers the
 * elements and gives them their paths. An element has no path of its own until then.
 */
#include "PageFixtures.h"

PageElement pageField(const QString& tag, const QString& type, const QString& name) {
    PageElement element;
    element.tag = tag;
    element.type = type;
    element.name = name;
    // The first form, which matches the single form that pageDocument creates by default.
    element.formIndex = 0;
    return element;
}

PageElement textBox(const QString& textBefore, const QString& textAfter) {
    PageElement element = pageField(QStringLiteral("INPUT"), QStringLiteral("text"));
    element.textBefore = textBefore;
    element.textAfter = textAfter;
    return element;
}

PageElement radioButton(const QString& name, const QString& textBefore, const QString& textAfter) {
    PageElement element = pageField(QStringLiteral("INPUT"), QStringLiteral("radio"), name);
    element.textBefore = textBefore;
    element.textAfter = textAfter;
    return element;
}

PageElement list(const QStringList& optionTexts) {
    PageElement element = pageField(QStringLiteral("SELECT"), QStringLiteral("select-one"));
    // Both parts of an option get the same text, so a test cannot tell by the result which of the
    // two was matched.
    for (const QString& text : optionTexts)
        element.options.append({text, text});
    return element;
}

PageElement inCell(PageElement element, int cellId, const QString& cellText, const QList<PageCell>& toTheLeft,
                   std::optional<PageCell> above, const QList<PageCell>& leftOfAbove) {
    PageTableCell cell;
    cell.cellId = cellId;
    // Derived from the neighbours: with two cells to the left the index is 2, so toTheLeft must
    // list them all.
    cell.cellIndex = int(toTheLeft.size());
    cell.text = cellText;
    cell.html = cellText;
    cell.toTheLeft = toTheLeft;
    cell.above = above;
    cell.leftOfAbove = leftOfAbove;
    element.cell = cell;
    return element;
}

PageCell labelCell(const QString& text) {
    return {text, false};
}

PageCell fieldCell() {
    return {QString(), true};
}

PageDocument pageDocument(const QList<PageElement>& elements, int forms, int frame) {
    PageDocument document;
    document.frame = frame;
    document.readable = true;
    document.forms.resize(forms);
    document.elements = elements;
    // The position makes each path unique within a document, as in 0/1/0 and 0/1/1. A path set
    // earlier is overwritten, in the document's copy only.
    for (qsizetype i = 0; i < document.elements.size(); ++i)
        document.elements[i].path = QStringLiteral("0/1/%1").arg(i);
    return document;
}

QStringList monthNames() {
    // The heading takes index 0, so that a month's index equals its number: November is at 11.
    return {QStringLiteral("Month"),     QStringLiteral("January"), QStringLiteral("February"),
            QStringLiteral("March"),     QStringLiteral("April"),   QStringLiteral("May"),
            QStringLiteral("June"),      QStringLiteral("July"),    QStringLiteral("August"),
            QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"),
            QStringLiteral("December")};
}

QStringList numbers(int from, int to, bool twoDigits) {
    QStringList texts;
    // Both ends are included, and a from above to gives an empty list. With twoDigits 5 becomes
    // 05, while 12 stays as it is.
    for (int n = from; n <= to; ++n)
        texts.append(twoDigits ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString::number(n));
    return texts;
}

clsFormFillerDataItem testIdentity() {
    clsFormFillerDataItem data;
    clsFFPersDetailsItem& p = data.PersonalDetails;
    p.Title = QStringLiteral("Mr");
    p.First_Name = QStringLiteral("Ivo");
    p.Last_Name = QStringLiteral("Tamm");
    p.email = QStringLiteral("ivo@example.org");
    // Written without a leading zero, so it differs from the 05 in a list made with twoDigits.
    p.Date_of_Birth_D = QStringLiteral("5");
    p.Date_of_Birth_M = QStringLiteral("11");
    p.Date_of_Birth_Y = QStringLiteral("1970");
    p.Country = QStringLiteral("Estonia");
    return data;
}
