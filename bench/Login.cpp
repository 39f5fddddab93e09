#include "support/BenchCases.h"
#include "support/BenchSession.h"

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

} // namespace

BENCHMARK(logInToFirstService)->Name("log in to the first service shown")->Apply(bench::atEverySize)->UseRealTime();
