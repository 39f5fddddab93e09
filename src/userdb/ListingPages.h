#pragma once

#include "userdb/HeapTrimPause.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QTextFormat>

class QPrinter;
class QTextDocument;

// Lays a document out on a printer's pages, a few pages at a time as it is written, and prints the pages it
// has finished, each dropped from the document once printed, so the document never holds more than a few
// pages however long the listing. Margins of 2 cm and page numbers at the foot, as a whole document would
// print. Between two printings the document has no page size: text added is laid out once, with the pages.
// A page holds whole lines only, and a record that does not fit on what is left of a page starts the next one,
// unless it is longer than a page.
class ListingPages {
public:
    // A block format property: the block belongs to the record of the block before it, and is kept on a page
    // with it.
    static constexpr int KeepWithPrevious = QTextFormat::UserProperty + 1;

    // Starts the print job; raises when the printer cannot start it. The document is laid out for the
    // printer until finish() or the end of this object.
    ListingPages(QTextDocument& document, QPrinter& printer);
    ~ListingPages();
    ListingPages(const ListingPages&) = delete;
    ListingPages& operator=(const ListingPages&) = delete;

    // Prints every page but the last, which more text may still fill, and drops them from the document.
    void printFinishedPages();
    // Prints what is left and ends the job; raises when the printer failed.
    void finish();
    // Ends the job without printing the rest; a file the job wrote to is removed.
    void abort();

private:
    // Lays the document out and breaks it into pages; their number.
    int layOutPages();
    void printPage(int pageInDocument);
    // The document position of the first line on that page.
    int firstPositionOnPage(int pageInDocument) const;
    void restoreDocument();

    QTextDocument& m_document;
    QPrinter& m_printer;
    // Every page written frees and takes again the PDF writer's large buffers.
    HeapTrimPause m_heapTrimPause;
    QPainter m_painter;
    QRectF m_body; // the printable area inside the margins, in the printer's pixels
    // Where each page starts in the laid-out document: always at the top of a line.
    QList<qreal> m_pageTops;
    int m_pagesPrinted = 0;
    bool m_ended = false;
    qreal m_savedMargin;
    QSizeF m_savedPageSize;
    QFont m_savedFont;
};
