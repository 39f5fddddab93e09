/*
 * Times inserting, deleting, updating and renaming a service through the global current record.
 * Inserting and deleting undo each other, one half timed and the other not, so the account keeps
 * its size however many iterations run. All cases but the renaming also count disk syncs, with
 * begin() and end() placed around the timed write alone, so that the untimed half adds nothing to
 * the figure.
 */
#include "storage/modEncryptionFunctions.h"
#include "support/BenchCases.h"
#include "support/BenchData.h"
#include "support/BenchSession.h"
#include "support/DiskSyncCounter.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceNavigation.h"

namespace {

// Services the cases add are numbered above every generated one.
constexpr int FirstAddedService = 1000000;

ServiceRecord& shown() {
    return gCurrentServiceRecord;
}

// The disk syncs of the timed writes, shown per write in the table.
class SyncsPerWrite {
public:
    void begin() { m_before = DiskSyncCount(); }
    void end() { m_syncs += DiskSyncCount() - m_before; }
    void report(benchmark::State& state) const {
        // kAvgIterations divides the sum by the iterations: 300 syncs over 100 writes show as 3.
        state.counters[SyncsPerWriteCounter] = benchmark::Counter(m_syncs, benchmark::Counter::kAvgIterations);
    }

private:
    int m_before = 0;
    int m_syncs = 0;
};

// Inserts a new service, which becomes the one shown.
void insertNew(benchmark::State& state, int& added) {
    // The number goes up with each call, 1000001 first, so no insert repeats a number used earlier
    // in the loop; the caller keeps the count.
    ServiceRecord rec = bench::encryptedService(FirstAddedService + ++added);
    if (InsertServiceRecord(rec) != 0)
        state.SkipWithError("insert failed");
    // Deleting works on the shown record, so the new one has to be put there for deleteShown.
    shown() = rec;
}

void deleteShown(benchmark::State& state) {
    if (!DeleteCurrentServiceRecord(shown()))
        state.SkipWithError("delete failed");
}

void insertService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    int added = 0;
    SyncsPerWrite syncs;
    for (auto _ : state) {
        syncs.begin();
        insertNew(state, added);
        syncs.end();
        state.PauseTiming();
        deleteShown(state);
        state.ResumeTiming();
    }
    syncs.report(state);
}

void deleteService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    int added = 0;
    SyncsPerWrite syncs;
    for (auto _ : state) {
        state.PauseTiming();
        insertNew(state, added);
        state.ResumeTiming();
        syncs.begin();
        deleteShown(state);
        syncs.end();
    }
    syncs.report(state);
}

void updateService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    int step = 0;
    SyncsPerWrite syncs;
    for (auto _ : state) {
        syncs.begin();
        // Takes field 8 from the next generated service each round instead of writing one
        // service's value again and again. The encryption is timed along with the write.
        SetServiceFieldEncrypted(shown(), 8, bench::serviceFields(++step)[8], ENC_BLOWFISH);
        if (UpdateCurrentServiceRecord(shown()) != 0)
            state.SkipWithError("update failed");
        syncs.end();
    }
    syncs.report(state);
}

// Service 0 has recorded steps; its name and its steps' service name change together, back and forth.
void renameService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    const QString names[] = {bench::serviceName(0), bench::serviceName(0) + QStringLiteral(" (renamed)")};
    ServiceRecord key;
    key.isp_name = names[0];
    if (!GoToServiceRecordByName(shown(), key))
        state.SkipWithError("service 0 not found");
    int step = 0;
    for (auto _ : state) {
        // The old name is picked before step goes up: the first round renames names[0] to
        // names[1], the second goes back.
        const QString& oldName = names[step % 2];
        const QString& newName = names[++step % 2];
        SetServiceFieldEncrypted(shown(), 0, newName, ENC_BLOWFISH);
        // The steps are renamed only once the record itself has been updated.
        if (UpdateCurrentServiceRecord(shown()) != 0 || RenameAutoLoginService(oldName, newName) != 0)
            state.SkipWithError("rename failed");
    }
    // An odd number of rounds, say 3, leaves the service renamed. The first name is put back,
    // untimed, because this case looks the service up by names[0] when it is run again.
    if (step % 2 == 1) {
        SetServiceFieldEncrypted(shown(), 0, names[0], ENC_BLOWFISH);
        UpdateCurrentServiceRecord(shown());
        RenameAutoLoginService(names[1], names[0]);
    }
}

} // namespace

// Timed by the processor and by the clock: the table shows both, the clock with the disk's waits.
BENCHMARK(insertService)->Name("insert a service")->Apply(bench::atEverySize);
BENCHMARK(updateService)->Name("update a service")->Apply(bench::atEverySize);
BENCHMARK(deleteService)->Name("delete a service")->Apply(bench::atEverySize);
BENCHMARK(renameService)->Name("rename a service with recorded steps")->Apply(bench::atEverySize);
