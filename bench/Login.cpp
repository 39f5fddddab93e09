#include "support/BenchCases.h"
#include "support/BenchSession.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

namespace {

// From the typed password to the first service loaded for the password screen.
void logInToFirstService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    bench::logOut();
    for (auto _ : state) {
        if (!bench::logIn())
            state.SkipWithError("login failed");
        state.PauseTiming();
        bench::logOut();
        state.ResumeTiming();
    }
    bench::logIn();
}

// Both service record sets of the logged-in account opened again, as after a change of the account.
void openServiceRecordsets(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        CloseServiceRecordsets();
        state.ResumeTiming();
        if (OpenServiceRecordsets() != 0)
            state.SkipWithError("opening failed");
    }
    LoadCurrentServiceRecord(gCurrentServiceRecord);
}

} // namespace

BENCHMARK(openServiceRecordsets)->Name("open the service record sets")->Apply(bench::atEverySize);
BENCHMARK(logInToFirstService)->Name("log in to the first service shown")->Apply(bench::atEverySize)->UseRealTime();
