#pragma once

#include "userdb/ServiceRecord.h"

#include <QString>
#include <QStringList>

// The accounts the cases run on. Every value is made from the service's number, so the peer's file and
// the cases can name the same services without reading them back.
namespace bench {

inline const QString AccountName = QStringLiteral("bencher");
inline const QString AccountPassword = QStringLiteral("Bench-Pass-1");

// The plain text of service n's 35 fields (field 0 is the name), realistic in length, some non-ASCII.
QStringList serviceFields(int n);
// Service n as the editor hands it over: the name plain, the other fields encrypted with the data key.
ServiceRecord encryptedService(int n);
inline QString serviceName(int n) {
    return serviceFields(n).first();
}

// The name as a user might type it: every ASCII letter in the other case.
QString typedInOtherCase(const QString& name);

// The name of account number `account` (0 for the first, which is AccountName) of a master database.
QString accountName(int account);

// The program folder of a master database of `accounts` accounts, each holding `services` services, its
// identities, cards and recorded steps, all with AccountPassword; made as accountFolder's.
QString accountsFolder(int accounts, int services);

// The program folder of an account holding `services` services, its identities, cards and recorded
// steps; made through the program's own routines on first use. Data lives under $TARVIK_BENCH_DATA
// (kept between runs) or a temporary folder of this run.
QString accountFolder(int services);

} // namespace bench
