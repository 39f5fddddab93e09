#include "support/BenchCases.h"
#include "support/BenchData.h"
#include "support/BenchSession.h"
#include "support/PeerFiles.h"

#include <QCoreApplication>

// Whole processes, from start to exit, side by side with the peer on the same services. Both sides are
// command-line applications of the same kind: a core application without windows (the peer loads no window
// system either), reading the password from standard input.
namespace {

const QString OurList = QStringLiteral("process: log in, print every name and user name");
const QString OurFind = QStringLiteral("process: log in, find one service by name");

QByteArray passwordLine() {
    return bench::AccountPassword.toUtf8() + '\n';
}

void runOurs(benchmark::State& state, const QStringList& extra) {
    const QString folder = bench::accountFolder(int(state.range(0)));
    bench::releaseAccount();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tarvik-bench-list");
    for (auto _ : state) {
        if (!bench::runProcess(program, QStringList{folder} << extra, passwordLine()))
            state.SkipWithError("tarvik-bench-list failed");
    }
}

void listOurs(benchmark::State& state) {
    runOurs(state, {});
}

void findOurs(benchmark::State& state) {
    runOurs(state, {QStringLiteral("--find"), bench::typedInOtherCase(bench::serviceName(int(state.range(0)) / 2))});
}

// args: the peer's command and options; the database goes after them, then tail.
void runPeer(benchmark::State& state, bench::PeerKdf kdf, const QStringList& args, const QStringList& tail) {
    const QString database = bench::peerDatabase(int(state.range(0)), kdf);
    if (database.isEmpty()) {
        state.SkipWithError("keepassxc-cli not available");
        return;
    }
    for (auto _ : state) {
        if (!bench::runProcess(bench::peerProgram(), QStringList(args) << database << tail, passwordLine()))
            state.SkipWithError("keepassxc-cli failed");
    }
    // What the peer really derives its key with, read back from its database.
    state.SetLabel(QStringLiteral("KDF %1").arg(bench::peerKeyDerivation(database)).toStdString());
}

struct PeerCase {
    const char* name;
    const QString& ours;
    bench::PeerKdf kdf;
    QStringList args;
    bool findsOne;
};

void registerPeers() {
    const QStringList list{QStringLiteral("ls"), QStringLiteral("-q"), QStringLiteral("-R")};
    const QStringList exportXml{QStringLiteral("export"), QStringLiteral("-q")};
    const QStringList search{QStringLiteral("search"), QStringLiteral("-q")};
    const PeerCase cases[] = {
        {"peer: keepassxc-cli ls -R, its default KDF", OurList, bench::PeerKdf::Default, list, false},
        {"peer: keepassxc-cli ls -R, KDF timed at 100 ms", OurList, bench::PeerKdf::TimedAt100Ms, list, false},
        {"peer: keepassxc-cli export, its default KDF", OurList, bench::PeerKdf::Default, exportXml, false},
        {"peer: keepassxc-cli export, KDF timed at 100 ms", OurList, bench::PeerKdf::TimedAt100Ms, exportXml, false},
        {"peer: keepassxc-cli search, its default KDF", OurFind, bench::PeerKdf::Default, search, true},
        {"peer: keepassxc-cli search, KDF timed at 100 ms", OurFind, bench::PeerKdf::TimedAt100Ms, search, true},
    };
    for (const PeerCase& c : cases) {
        bench::comparePeer(QString::fromLatin1(c.name), c.ours);
        benchmark::RegisterBenchmark(
            c.name,
            [c](benchmark::State& state) {
                const QStringList tail =
                    c.findsOne ? QStringList{bench::typedInOtherCase(bench::serviceName(int(state.range(0)) / 2))}
                               : QStringList{};
                runPeer(state, c.kdf, c.args, tail);
            })
            ->Apply(bench::atEverySize)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

BENCHMARK(listOurs)->Name(OurList.toStdString())->Apply(bench::atEverySize)->UseRealTime();
BENCHMARK(findOurs)->Name(OurFind.toStdString())->Apply(bench::atEverySize)->UseRealTime();

namespace {
// After our own cases, so that the table lists them first.
const bool peersRegistered = (registerPeers(), true);
} // namespace
