/*
 * Keeps the pairing of each peer case with ours in one map for the whole process, which
 * comparePeer fills and comparedCase reads.
 */
#include "support/BenchCases.h"

#include <QMap>

namespace bench {

namespace {

QMap<QString, QString>& peers() {
    static QMap<QString, QString> map;
    return map;
}

} // namespace

void atEverySize(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000);
}

void comparePeer(const QString& peerCase, const QString& ourCase) {
    peers().insert(peerCase, ourCase);
}

QString comparedCase(const QString& peerCase) {
    return peers().value(peerCase);
}

} // namespace bench
