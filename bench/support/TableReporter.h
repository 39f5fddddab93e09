#pragma once

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

namespace bench {

// The name of the benchmark counter that holds a case's peak resident memory in MiB; its median goes into the
// table (a label would be dropped from the median when the repetitions differ).
inline constexpr const char* PeakMemoryCounter = "peak memory MiB";

// Collects each case's median and prints one table at the end: case, size, median (by the clock on the
// wall), the median processor time of the harness's own cases (what the disk's waits do not count), our
// time relative to the peer on the peer's rows, and what else a case reports (disk syncs per write, peak
// memory, the peer's settings). Progress goes to stderr as each case finishes.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void printTable() const;

private:
    struct Row {
        QString name;
        QString size;
        double seconds = 0;     // Failed when the case failed or was skipped
        double cpuSeconds = -1; // negative when not measured
        QString note;
        QString detail; // what else the case measured or the peer's settings
    };
    static constexpr double Failed = -1;
    static constexpr double NotRun = -2;
    double medianOf(const QString& name, const QString& size) const;
    QList<Row> m_rows;
};

} // namespace bench
