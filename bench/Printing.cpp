#include "storage/modEncryptionFunctions.h"
#include "support/BenchCases.h"
#include "support/BenchSession.h"
#include "support/TableReporter.h"
#include "userdb/ServicePrinting.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

class PdfSurface : public ServicePrintSurface {
public:
    explicit PdfSurface(const QString& file) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(file);
    }
    QTextDocument& rtbPrintingRTB() override { return m_document; }
    QPrinter& currentPrinter() override { return m_printer; }

private:
    QTextDocument m_document;
    // The resolution the print dialog asks for.
    QPrinter m_printer{QPrinter::HighResolution};
};

// The process's peak resident memory in MiB since the last reset; -1 where the system does not tell.
double peakMemoryMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Every field of every service (detail level 2) into a PDF file, with the peak memory of the process while
// printing.
void printEveryService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("services.pdf"));
    PdfSurface surface(file);
    SetServicePrintSurface([&surface]() -> ServicePrintSurface& { return surface; });
    resetPeakMemory();
    for (auto _ : state) {
        if (PrintAllServiceRecords(ENC_BLOWFISH, 2, 10) != 0)
            state.SkipWithError("printing failed");
    }
    state.counters[bench::PeakMemoryCounter] = peakMemoryMiB();
    SetServicePrintSurface(nullptr);
}

} // namespace

BENCHMARK(printEveryService)->Name("print every service to a PDF")->Apply(bench::atEverySize)->UseRealTime();
