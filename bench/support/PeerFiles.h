#pragma once

#include <QString>
#include <QStringList>

// The peer the process cases are compared with: keepassxc-cli over the same services, imported from a
// KeePass 2 XML file.
namespace bench {

// How the peer's database derives its key: as the peer makes it by default, or with the rounds the peer
// chooses for 100 ms of derivation on this machine (its -t 100), several times the default here.
enum class PeerKdf { Default, TimedAt100Ms };

// The peer's program; empty when it is not installed.
QString peerProgram();
// The peer's database of the same services as accountFolder(services), made on first use; empty when
// the peer is missing or the import failed.
QString peerDatabase(int services, PeerKdf kdf);

// The key derivation the peer reports for its database (db-info), such as "AES (1000000 rounds)"; empty
// when it could not be read.
QString peerKeyDerivation(const QString& database);

// Runs program with args, writing input to its standard input; false when it failed or exited non-zero.
// Its output goes to output when given, else nowhere.
bool runProcess(const QString& program, const QStringList& args, const QByteArray& input, QByteArray* output = nullptr);

} // namespace bench
