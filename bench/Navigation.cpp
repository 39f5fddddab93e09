/*
 * Times moves through the services of one account and the decryption of one field. The cases work
 * on the global current record, which shown() hands out, so each move starts from where the one
 * before it ended. Positions count from 1, while the numbers of the generated services count from
 * 0.
 */
#include "storage/modEncryptionFunctions.h"
#include "support/BenchCases.h"
#include "support/BenchData.h"
#include "support/BenchSession.h"
#include "userdb/ServiceNavigation.h"

namespace {

ServiceRecord& shown() {
    return gCurrentServiceRecord;
}

// Steps one way; at the end of the list (where stepping stops) jumps back untimed.
template <void (*Step)(ServiceRecord&), void (*Restart)(ServiceRecord&)>
void stepThrough(benchmark::State& state, int endIndex) {
    for (auto _ : state) {
        Step(shown());
        // From position 1 with an endIndex of 1000, 999 steps are timed before each jump back. The
        // check comes after the step, so the next timed step again has a neighbour to move to.
        if (GetCurrentServiceRecordIndex() == endIndex) {
            state.PauseTiming();
            Restart(shown());
            state.ResumeTiming();
        }
    }
}

void moveNext(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    MoveFirstServiceRecord(shown());
    stepThrough<MoveNextServiceRecord, MoveFirstServiceRecord>(state, GetServiceRecordCount());
}

void movePrevious(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    MoveLastServiceRecord(shown());
    stepThrough<MovePreviousServiceRecord, MoveLastServiceRecord>(state, 1);
}

void moveFirst(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    for (auto _ : state)
        MoveFirstServiceRecord(shown());
}

void moveLast(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    for (auto _ : state)
        MoveLastServiceRecord(shown());
}

void goToPosition(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    const int count = GetServiceRecordCount();
    int step = 0;
    for (auto _ : state) {
        // The multiplier scatters the targets: with 1,000 services the first is 7919 % 1000 + 1 =
        // 920, the next 839. The position is passed as a qint16, so the count must not go above
        // 32,767.
        if (MoveToServiceRecordPosition(shown(), qint16(1 + (++step * 7919) % count)) != 0)
            state.SkipWithError("move failed");
    }
}

void findTypedName(benchmark::State& state) {
    const int services = int(state.range(0));
    bench::useAccount(services);
    ServiceRecord key;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Built untimed, so that only the search counts. No 1 is added here, because this is a
        // service number and not a position: of 1,000 services the first one sought is number 919.
        key.isp_name = bench::typedInOtherCase(bench::serviceName((++step * 7919) % services));
        state.ResumeTiming();
        if (!GoToServiceRecordByName(shown(), key))
            state.SkipWithError("name not found");
    }
}

void showPassword(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(GetServiceFieldDecrypted(shown(), 3, ENC_BLOWFISH));
}

} // namespace

BENCHMARK(moveFirst)->Name("move to the first service")->Apply(bench::atEverySize);
BENCHMARK(moveNext)->Name("move to the next service")->Apply(bench::atEverySize);
BENCHMARK(movePrevious)->Name("move to the previous service")->Apply(bench::atEverySize);
BENCHMARK(moveLast)->Name("move to the last service")->Apply(bench::atEverySize);
BENCHMARK(goToPosition)->Name("go to a position")->Apply(bench::atEverySize);
BENCHMARK(findTypedName)->Name("find a typed name in another letter case")->Apply(bench::atEverySize);
BENCHMARK(showPassword)->Name("show the password")->Apply(bench::atEverySize);
