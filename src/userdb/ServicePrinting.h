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
    // The current printer, asked for once the listing is complete.
    virtual QPrinter& currentPrinter() = 0;
};

// The print dialog registers how to reach its one instance, creating it when it does not exist yet.
void SetServicePrintSurface(std::function<ServicePrintSurface&()> surface);

// Composes every service, decrypted with method, into the surface and prints it. detailLevel 0: the name
// and the seven basic fields; 1: also every further field that holds a value; 2: every field. fontSize in
// points. The record sets end where they stood and the surface empty, whatever happens.
// 0 printed, 1 failed (reported), 2 no services.
qint32 PrintAllServiceRecords(qint32 method, qint32 detailLevel, qint16 fontSize);
