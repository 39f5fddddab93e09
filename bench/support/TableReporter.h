#pragma once

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

namespace bench {

// Collects each case's median and prints one table at the end: case, size, median, and our time
// relative to the peer on the peer's rows. Progress goes to stderr as each case finishes.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void printTable() const;

private:
    struct Row {
        QString name;
        QString size;
        double seconds = 0; // Failed when the case failed or was skipped
        QString note;
    };
    static constexpr double Failed = -1;
    static constexpr double NotRun = -2;
    double medianOf(const QString& name, const QString& size) const;
    QList<Row> m_rows;
};

} // namespace bench
