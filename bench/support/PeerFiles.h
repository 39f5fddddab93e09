#pragma once

#include <QString>
#include <QStringList>

// The peer the process cases are compared with: keepassxc-cli over the same services, imported from a
// KeePass 2 XML file.
namespace bench {

enum class PeerKdf { Default, Minimum };

// The peer's program; empty when it is not installed.
QString peerProgram();
// The peer's database of the same services as accountFolder(services), made on first use; empty when
// the peer is missing or the import failed.
QString peerDatabase(int services, PeerKdf kdf);

// Runs program with args, writing input to its standard input; false when it failed or exited non-zero.
bool runProcess(const QString& program, const QStringList& args, const QByteArray& input);

} // namespace bench
