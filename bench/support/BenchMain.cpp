/*
 * Runs the registered cases in a Qt application without a visible screen by default, then prints
 * their table. Own defaults are added to the command line before the benchmark library parses it.
 */
#include "support/FailingDesktop.h"
#include "support/TableReporter.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Compares only the beginning, so "--benchmark_repetitions=3" counts as given.
bool given(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    bench::FailingDesktop desktop;
    setDesktopBackend(&desktop);

    // Medians of a few short repetitions unless asked otherwise.
    std::vector<std::string> defaults;
    if (!given(argc, argv, "--benchmark_repetitions"))
        defaults.emplace_back("--benchmark_repetitions=5");
    if (!given(argc, argv, "--benchmark_min_time"))
        defaults.emplace_back("--benchmark_min_time=0.05");
    std::vector<char*> args(argv, argv + argc);
    // The pointers refer into the strings of defaults, which must neither grow nor go away while
    // args is in use.
    for (std::string& flag : defaults)
        args.push_back(flag.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    setDesktopBackend(nullptr);
    return 0;
}
