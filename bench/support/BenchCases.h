#pragma once

#include <benchmark/benchmark.h>

#include <QString>

// What every case file needs: the account sizes and the pairing of a case with the peer's.
namespace bench {

// Runs a case at each account size; the size is state.range(0).
void atEverySize(benchmark::internal::Benchmark* b);

// The table shows, on the peer's row, how long our case took relative to it at the same size.
void comparePeer(const QString& peerCase, const QString& ourCase);
QString comparedCase(const QString& peerCase);

} // namespace bench
