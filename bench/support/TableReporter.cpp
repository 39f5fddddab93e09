/*
 * Reduces the benchmark library's runs to one row per case and size, then prints the rows as a
 * table. ReportRuns adds rows as results arrive; printTable must come after the last of them,
 * because a peer's ratio needs the row of our case, which may have run later. medianOf serves
 * both, as the duplicate check and as the lookup.
 */
#include "support/TableReporter.h"

#include "support/BenchCases.h"
#include "support/DiskSyncCounter.h"

#include <cstdio>

namespace bench {

namespace {

// Expects zero or more; callers print a dash or a note for the negative markers. 0.00025 gives
// "250.0 µs" and 0.0125 gives "12.50 ms".
QString duration(double seconds) {
    if (seconds < 1e-3)
        return QStringLiteral("%1 µs").arg(seconds * 1e6, 0, 'f', 1);
    if (seconds < 1)
        return QStringLiteral("%1 ms").arg(seconds * 1e3, 0, 'f', 2);
    return QStringLiteral("%1 s").arg(seconds, 0, 'f', 2);
}

void printLine(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
               const QString& f) {
    // The widths are minimums, so a longer text pushes its line out of alignment but is not cut.
    const QString line = QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                             .arg(a.leftJustified(58), b.rightJustified(7), c.rightJustified(11), d.rightJustified(11),
                                  e.leftJustified(22), f.leftJustified(26));
    std::fputs(qPrintable(line), stdout);
}

} // namespace

// Returning true lets the runs go ahead; false would stop them.
bool TableReporter::ReportContext(const Context&) {
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Without repetitions there is no median to wait for, so the one run is the result. With
        // them, only the median and failed runs pass the test below.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (!single && !(run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") && !run.error_occurred)
            continue;
        Row row;
        row.name = QString::fromStdString(run.run_name.function_name);
        row.size = QString::fromStdString(run.run_name.args);
        // Failed differs from NotRun, so a failed row also blocks further rows for its case and
        // size.
        if (medianOf(row.name, row.size) != NotRun)
            continue; // a failure is reported by each repetition
        if (run.error_occurred) {
            row.seconds = Failed;
            row.note = QString::fromStdString(run.error_message);
        } else {
            // The adjusted time is in the case's own unit; dividing by the units per second gives
            // seconds: 12.5 ms / 1000 = 0.0125.
            row.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // A case timed by the clock on the wall (a whole process) has no processor time of its own here.
            if (run.run_name.time_type.empty())
                row.cpuSeconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto syncs = run.counters.find(SyncsPerWriteCounter);
            if (syncs != run.counters.end())
                row.detail = QStringLiteral("%1 disk syncs per write").arg(double(syncs->second), 0, 'f', 2);
            const auto peak = run.counters.find(PeakMemoryCounter);
            if (peak != run.counters.end())
                row.detail = QStringLiteral("peak memory %1 MiB").arg(double(peak->second), 0, 'f', 0);
            // The row has one detail, and the last one found wins: a label replaces peak memory,
            // which replaces disk syncs.
            if (!run.report_label.empty())
                row.detail = QString::fromStdString(run.report_label);
        }
        std::fprintf(stderr, "  %s %s: %s\n", qPrintable(row.name), qPrintable(row.size),
                     row.seconds < 0 ? qPrintable(row.note) : qPrintable(duration(row.seconds)));
        m_rows << row;
    }
}

double TableReporter::medianOf(const QString& name, const QString& size) const {
    for (const Row& row : m_rows)
        if (row.name == name && row.size == size)
            return row.seconds;
    return NotRun;
}

void TableReporter::printTable() const {
    printLine(QStringLiteral("case"), QStringLiteral("size"), QStringLiteral("median"), QStringLiteral("cpu"),
              QStringLiteral("ours / peer"), QStringLiteral("also measured"));
    // Each run of dashes is two longer than its column's width in printLine, for the spaces beside
    // the text: 58 + 2 = 60.
    std::printf("|%s|%s|%s|%s|%s|%s|\n", QByteArray(60, '-').constData(), QByteArray(9, '-').constData(),
                QByteArray(13, '-').constData(), QByteArray(13, '-').constData(), QByteArray(24, '-').constData(),
                QByteArray(28, '-').constData());
    for (const Row& row : m_rows) {
        QString ratio = row.note;
        const QString ours = comparedCase(row.name);
        // Both times must be positive, so a failure on either side leaves the note in place. Ours
        // at 0.05 s against the peer's 0.2 s prints "0.25x"; below 1 means ours was faster.
        if (row.seconds > 0 && !ours.isEmpty()) {
            const double our = medianOf(ours, row.size);
            if (our > 0)
                ratio = QStringLiteral("%1x").arg(our / row.seconds, 0, 'f', 2);
        }
        printLine(row.name, row.size, row.seconds < 0 ? QStringLiteral("-") : duration(row.seconds),
                  row.cpuSeconds < 0 ? QStringLiteral("-") : duration(row.cpuSeconds), ratio, row.detail);
    }
    std::fflush(stdout);
}

} // namespace bench
