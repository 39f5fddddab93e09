#pragma once

#include <QtGlobal>
#include <functional>

class QPrinter;
class QTextDocument;

// The print dialog's composing surface: its rich text box, never shown, and the printer it prints on.
class ServicePrintSurface {
public:
    virtual ~ServicePrintSurface() = default;
    virtual QTextDocument& rtbPrintingRTB() = 0;
    // The current printer, asked for before the listing is composed: the box is laid out on its pages.
    virtual QPrinter& currentPrinter() = 0;
    // Told, now and then while printing, how many of the services are composed; the box then holds what is
    // not printed yet. False stops the printing.
    virtual bool printingProgress(int composed, int services) {
        Q_UNUSED(composed);
        Q_UNUSED(services);
        return true;
    }
};

// The print dialog registers how to reach its one instance, creating it when it does not exist yet.
void SetServicePrintSurface(std::function<ServicePrintSurface&()> surface);

// Composes every service, decrypted with method, into the surface and prints it. detailLevel 0: the name
// and the seven basic fields; 1: also every further field that holds a value; 2: every field. fontSize in
// points. Printed a few pages at a time, so the box holds little of a long listing at any moment. The record
// sets end where they stood and the surface empty, whatever happens. Without open service record sets it opens
// its own. Services a damaged file cannot give are left out (UnreadableServiceCount tells how many).
// 0 printed, 1 failed (reported), 2 no services, 3 stopped by the surface.
qint32 PrintAllServiceRecords(qint32 method, qint32 detailLevel, qint16 fontSize);

// Ends the listing that prints now, if any, before the session it belongs to ends or locks: nothing more of it is
// printed (a file it wrote to is removed), the record sets go back where they stood and the surface is emptied, all
// at once. PrintAllServiceRecords then returns 3 as soon as it runs again, touching none of it.
void EndRunningListing();
