/*
 * Times the filling of two drop-down lists from an account opened before the timing. Each case
 * keeps one combo box for all its iterations, so from the second one on a fill meets the box as
 * the last fill left it.
 */
#include "support/BenchCases.h"
#include "support/BenchSession.h"
#include "userdb/ListControl.h"
#include "userdb/ServiceNameLists.h"

#include <QComboBox>

namespace {

void serviceNameList(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    QComboBox box;
    ComboBoxList list(box);
    for (auto _ : state)
        FillServiceNameList(list);
}

void otherUserNames(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    QComboBox box;
    box.setEditable(true);
    ComboBoxList list(box);
    for (auto _ : state) {
        if (FillOtherUsernamesCombo(list) != 0)
            state.SkipWithError("filling failed");
    }
}

} // namespace

BENCHMARK(serviceNameList)->Name("service-name list into a combo box")->Apply(bench::atEverySize);
BENCHMARK(otherUserNames)->Name("other user names list")->Apply(bench::atEverySize);
