#include "storage/modEncryptionFunctions.h"
#include "support/BenchCases.h"
#include "support/BenchSession.h"
#include "userdb/ServicePrinting.h"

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
    QPrinter m_printer;
};

// Every field of every service (detail level 2) into a PDF file.
void printEveryService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    QTemporaryDir folder;
    PdfSurface surface(folder.filePath(QStringLiteral("services.pdf")));
    SetServicePrintSurface([&surface]() -> ServicePrintSurface& { return surface; });
    for (auto _ : state) {
        if (PrintAllServiceRecords(ENC_BLOWFISH, 2, 10) != 0)
            state.SkipWithError("printing failed");
    }
    SetServicePrintSurface(nullptr);
}

} // namespace

BENCHMARK(printEveryService)->Name("print every service to a PDF")->Apply(bench::atEverySize)->UseRealTime();
