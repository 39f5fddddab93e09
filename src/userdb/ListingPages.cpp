#include "userdb/ListingPages.h"

#include "base/RuntimeError.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <limits>

namespace {

constexpr qreal MarginInches = 2 / 2.54;
constexpr qint32 PrinterError = 482;
// A page size of nothing: the document lays nothing out (an invalid size would lay it all out, unwrapped).
const QSizeF Unlaid(0, 0);

[[noreturn]] void printerFailed() {
    throw RuntimeError(PrinterError, QStringLiteral("Printer error."));
}

struct LaidLine {
    qreal top;
    qreal bottom;
    bool startsRecord;
};

// Every line of the laid-out document, in order.
QList<LaidLine> laidLines(const QTextDocument& document) {
    QList<LaidLine> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const qreal blockTop = layout->position().y();
        const bool startsRecord = !block.blockFormat().boolProperty(ListingPages::KeepWithPrevious);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.append({blockTop + line.y(), blockTop + line.y() + line.height(), startsRecord && i == 0});
        }
    }
    return lines;
}

// Where the pages that lines fill start: a record that does not fit on what is left of a page goes whole to the
// next one; one longer than a page breaks between its lines.
QList<qreal> pageTops(const QList<LaidLine>& lines, qreal pageHeight) {
    QList<qreal> tops{0};
    qsizetype recordStart = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsRecord)
            recordStart = i;
        if (lines[i].bottom - tops.last() <= pageHeight)
            continue;
        if (lines[recordStart].top > tops.last()) {
            tops.append(lines[recordStart].top);
            if (lines[i].bottom - tops.last() <= pageHeight)
                continue;
        }
        // A line taller than a page has that page to itself.
        if (lines[i].top > tops.last())
            tops.append(lines[i].top);
    }
    return tops;
}

} // namespace

ListingPages::ListingPages(QTextDocument& document, QPrinter& printer)
    : m_document(document), m_printer(printer), m_savedMargin(document.documentMargin()),
      m_savedPageSize(document.pageSize()), m_savedFont(document.defaultFont()) {
    if (!m_painter.begin(&printer))
        printerFailed();
    // Laid out for the printer from the start, the document is never copied and laid out again to print.
    m_document.documentLayout()->setPaintDevice(&printer);
    const qreal marginX = MarginInches * printer.logicalDpiX();
    const qreal marginY = MarginInches * printer.logicalDpiY();
    m_body = QRectF(0, 0, printer.width(), printer.height()).adjusted(marginX, marginY, -marginX, -marginY);
    m_document.setDocumentMargin(0);
    m_document.setPageSize(Unlaid);
    // Glyphs on whole device pixels: the PDF writer spells out every glyph's position, and a whole number takes
    // two or three characters to write and to compress where a fraction takes eleven.
    QFont hinted = m_savedFont;
    hinted.setHintingPreference(QFont::PreferFullHinting);
    m_document.setDefaultFont(hinted);
}

ListingPages::~ListingPages() {
    if (!m_ended)
        abort();
    restoreDocument();
}

void ListingPages::restoreDocument() {
    m_document.setPageSize(m_savedPageSize);
    m_document.setDocumentMargin(m_savedMargin);
    m_document.setDefaultFont(m_savedFont);
    // The printer may go before the document does.
    m_document.documentLayout()->setPaintDevice(nullptr);
}

int ListingPages::layOutPages() {
    // The lines keep the glyphs they were laid out with, so drawing them does not shape the text again.
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    // One long page, broken into the printer's pages here: the document's own pages would cut a record anywhere.
    m_document.setPageSize(QSizeF(m_body.width(), -1));
    m_document.documentLayout()->documentSize();
    m_pageTops = pageTops(laidLines(m_document), m_body.height());
    return int(m_pageTops.size());
}

void ListingPages::printFinishedPages() {
    const int pages = layOutPages();
    // Text added from now on is laid out with the next pages, all at once, not piece by piece as it comes.
    const auto unlaid = qScopeGuard([this] { m_document.setPageSize(Unlaid); });
    if (pages < 2)
        return;
    const int cut = firstPositionOnPage(pages - 1);
    for (int page = 0; page < pages - 1; ++page)
        printPage(page);
    // The last page's text starts a line: alone in the document it takes the same lines again, from the top.
    QTextCursor printed(&m_document);
    const QTextBlockFormat carried = m_document.findBlock(cut).blockFormat();
    printed.setPosition(cut, QTextCursor::KeepAnchor);
    printed.removeSelectedText();
    printed.setBlockFormat(carried);
}

void ListingPages::finish() {
    const int pages = layOutPages();
    for (int page = 0; page < pages; ++page)
        printPage(page);
    m_ended = true;
    if (!m_painter.end() || m_printer.printerState() == QPrinter::Error)
        printerFailed();
}

void ListingPages::abort() {
    m_ended = true;
    m_printer.abort();
    m_painter.end();
    // A listing stopped part of the way is no listing: its passwords are not left behind in a file.
    if (!m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

void ListingPages::printPage(int pageInDocument) {
    if (m_pagesPrinted > 0 && !m_printer.newPage())
        printerFailed();
    ++m_pagesPrinted;
    const qreal top = m_pageTops[pageInDocument];
    const qreal bottom =
        pageInDocument + 1 < m_pageTops.size() ? m_pageTops[pageInDocument + 1] : std::numeric_limits<qreal>::max();
    m_painter.save();
    m_painter.translate(m_body.left(), m_body.top() - top);
    // Black on the paper, whatever the desktop's text colour.
    m_painter.setPen(Qt::black);
    // Only the page's own lines are drawn: a line drawn outside the page and clipped away would still be text of
    // the page, found by a search or a copy.
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const QPointF position = lines->position();
        if (position.y() >= bottom)
            break;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal lineTop = position.y() + line.y();
            if (lineTop >= top && lineTop < bottom)
                line.draw(&m_painter, position);
        }
    }
    m_painter.restore();

    m_painter.save();
    m_painter.setFont(m_document.defaultFont());
    const QString number = QString::number(m_pagesPrinted);
    const QFontMetricsF metrics(m_painter.font(), &m_printer);
    m_painter.drawText(QPointF(m_body.right() - metrics.horizontalAdvance(number),
                               m_body.bottom() + metrics.ascent() + 5 * m_printer.logicalDpiY() / 72.0),
                       number);
    m_painter.restore();
}

int ListingPages::firstPositionOnPage(int pageInDocument) const {
    const qreal top = m_pageTops[pageInDocument];
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (lines->position().y() + line.y() >= top)
                return block.position() + line.textStart();
        }
    }
    return m_document.characterCount() - 1;
}
