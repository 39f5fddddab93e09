#include "storage/modEncryptionFunctions.h"
#include "support/BenchCases.h"
#include "support/BenchData.h"
#include "support/BenchSession.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceNavigation.h"

namespace {

// Services the cases add are numbered above every generated one.
constexpr int FirstAddedService = 1000000;

ServiceRecord& shown() {
    return gCurrentServiceRecord;
}

ServiceRecord encrypted(const QStringList& fields) {
    ServiceRecord rec;
    for (int index = 0; index < ServiceRecord::FieldCount; ++index)
        SetServiceFieldEncrypted(rec, qint16(index), fields[index], ENC_BLOWFISH);
    return rec;
}

// Inserts a new service, which becomes the one shown.
void insertNew(benchmark::State& state, int& added) {
    ServiceRecord rec = encrypted(bench::serviceFields(FirstAddedService + ++added));
    if (InsertServiceRecord(rec) != 0)
        state.SkipWithError("insert failed");
    shown() = rec;
}

void deleteShown(benchmark::State& state) {
    if (!DeleteCurrentServiceRecord(shown()))
        state.SkipWithError("delete failed");
}

void insertService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    int added = 0;
    for (auto _ : state) {
        insertNew(state, added);
        state.PauseTiming();
        deleteShown(state);
        state.ResumeTiming();
    }
}

void deleteService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        insertNew(state, added);
        state.ResumeTiming();
        deleteShown(state);
    }
}

void updateService(benchmark::State& state) {
    bench::useAccount(int(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        SetServiceFieldEncrypted(shown(), 8, bench::serviceFields(++step)[8], ENC_BLOWFISH);
        if (UpdateCurrentServiceRecord(shown()) != 0)
            state.SkipWithError("update failed");
    }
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
        const QString& oldName = names[step % 2];
        const QString& newName = names[++step % 2];
        SetServiceFieldEncrypted(shown(), 0, newName, ENC_BLOWFISH);
        if (UpdateCurrentServiceRecord(shown()) != 0 || RenameAutoLoginService(oldName, newName) != 0)
            state.SkipWithError("rename failed");
    }
    if (step % 2 == 1) {
        SetServiceFieldEncrypted(shown(), 0, names[0], ENC_BLOWFISH);
        UpdateCurrentServiceRecord(shown());
        RenameAutoLoginService(names[1], names[0]);
    }
}

} // namespace

BENCHMARK(insertService)->Name("insert a service")->Apply(bench::atEverySize);
BENCHMARK(updateService)->Name("update a service")->Apply(bench::atEverySize);
BENCHMARK(deleteService)->Name("delete a service")->Apply(bench::atEverySize);
BENCHMARK(renameService)->Name("rename a service with recorded steps")->Apply(bench::atEverySize);
