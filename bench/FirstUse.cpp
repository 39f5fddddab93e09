#include "support/BenchCases.h"
#include "support/BenchSession.h"
#include "userdb/ListControl.h"
#include "userdb/ServiceNameLists.h"
#include "userdb/UserDatabaseSession.h"

#include <QComboBox>

// What a user waits for first after logging in: each repetition logs in afresh (untimed), so the engine has
// read nothing of the account yet, and the list is filled once.
namespace {

// servicesReadAhead: the password screen has read its services, as it does once painted, before the user can
// open a window with the list.
template <class Fill> void firstFillAfterLogIn(benchmark::State& state, bool servicesReadAhead, Fill fill) {
    bench::useAccount(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench::logOut();
        if (!bench::logIn())
            state.SkipWithError("login failed");
        while (servicesReadAhead && !ReadServicesAhead(500)) {
        }
        QComboBox box;
        box.setEditable(true);
        ComboBoxList list(box);
        state.ResumeTiming();
        fill(state, list);
    }
}

void firstServiceNameList(benchmark::State& state) {
    firstFillAfterLogIn(state, false, [](benchmark::State&, ComboBoxList& list) { FillServiceNameList(list); });
}

void firstOtherUserNames(benchmark::State& state) {
    firstFillAfterLogIn(state, true, [](benchmark::State& state, ComboBoxList& list) {
        if (FillOtherUsernamesCombo(list) != 0)
            state.SkipWithError("filling failed");
    });
}

} // namespace

BENCHMARK(firstServiceNameList)->Name("first service-name list after log-in")->Apply(bench::atEverySize)->UseRealTime();
BENCHMARK(firstOtherUserNames)
    ->Name("first other user names list, services read ahead")
    ->Apply(bench::atEverySize)
    ->UseRealTime();
