/*
 * Prepares the peer's side of the comparison. peerDatabase writes the services of an account to an
 * XML file and has the peer's command-line program import it into a database beside the account,
 * where later calls find it. runProcess carries both the import and the query for the key
 * derivation, feeding the password through standard input.
 */
#include "support/PeerFiles.h"

#include "support/BenchData.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>
#include <cstdio>

namespace bench {

namespace {

// The fields the peer has names for; the others become its custom fields.
QString peerFieldName(int index) {
    switch (index) {
    case 0:
        return QStringLiteral("Title");
    case 1:
        return QStringLiteral("URL");
    case 2:
        return QStringLiteral("UserName");
    case 3:
        return QStringLiteral("Password");
    case 8:
        return QStringLiteral("Notes");
    default:
        return QStringLiteral("Field %1").arg(index);
    }
}

// The number fills the first four bytes, lowest first, and kind the last, so the group (kind 1)
// and entry 0 (kind 2) differ. For n = 258 the bytes begin 2, 1, 0, 0. Base64 is how the XML
// format writes them.
QString uuid(int n, int kind) {
    QByteArray bytes(16, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((n >> (8 * i)) & 0xFF);
    bytes[15] = char(kind);
    return QString::fromLatin1(bytes.toBase64());
}

bool writeXml(const QString& path, int services) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("KeePassFile"));
    xml.writeStartElement(QStringLiteral("Meta"));
    xml.writeTextElement(QStringLiteral("Generator"), QStringLiteral("tarvik_bench"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Root"));
    xml.writeStartElement(QStringLiteral("Group"));
    xml.writeTextElement(QStringLiteral("UUID"), uuid(0, 1));
    xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("Root"));
    for (int n = 0; n < services; ++n) {
        const QStringList fields = serviceFields(n);
        xml.writeStartElement(QStringLiteral("Entry"));
        xml.writeTextElement(QStringLiteral("UUID"), uuid(n, 2));
        for (int index = 0; index < fields.size(); ++index) {
            xml.writeStartElement(QStringLiteral("String"));
            xml.writeTextElement(QStringLiteral("Key"), peerFieldName(index));
            xml.writeTextElement(QStringLiteral("Value"), fields[index]);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Closes Group, Root and KeePassFile, in that order.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The last bytes may still sit in the file's buffer, so a failed flush counts as a failed
    // write.
    return !xml.hasError() && file.flush();
}

} // namespace

QString peerProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("keepassxc-cli"));
}

bool runProcess(const QString& program, const QStringList& args, const QByteArray& input, QByteArray* output) {
    QProcess process;
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    // The input is buffered and sent while waiting; closing the channel then gives the program an
    // end of input, so it cannot wait for more.
    process.write(input);
    process.closeWriteChannel();
    // Waits without a time limit, since an import may be long. A program that could not be started
    // gives false here.
    const bool finished = process.waitForFinished(-1);
    if (output)
        *output = process.readAllStandardOutput();
    // A crash is told apart from an exit code, so both are checked.
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    std::fprintf(stderr, "%s failed: %s (exit code %d)\n", qPrintable(program), qPrintable(process.errorString()),
                 process.exitCode());
    return false;
}

QString peerDatabase(int services, PeerKdf kdf) {
    const QString program = peerProgram();
    if (program.isEmpty())
        return {};
    // May build the whole account first, which makes the first call for a size slow.
    const QString folder = accountFolder(services);
    const QString database = folder + (kdf == PeerKdf::Default ? QStringLiteral("/peer-default.kdbx")
                                                               : QStringLiteral("/peer-timed-100ms.kdbx"));
    if (QFile::exists(database))
        return database;
    const QString xml = folder + QStringLiteral("/peer.xml");
    QStringList args{QStringLiteral("import"), QStringLiteral("-q"), QStringLiteral("-p")};
    if (kdf == PeerKdf::TimedAt100Ms)
        args << QStringLiteral("-t") << QStringLiteral("100");
    // Each prompt takes one line. The import gets the password twice, for the entry and its
    // repetition; db-info gets it once.
    const QByteArray password = AccountPassword.toUtf8() + '\n';
    if (!writeXml(xml, services) || !runProcess(program, args << xml << database, password + password)) {
        std::fprintf(stderr, "The peer could not import %d services\n", services);
        // A partial database left behind would pass the exists check above on the next call.
        QFile::remove(database);
        return {};
    }
    return database;
}

QString peerKeyDerivation(const QString& database) {
    QByteArray info;
    if (!runProcess(peerProgram(), {QStringLiteral("db-info"), QStringLiteral("-q"), database},
                    AccountPassword.toUtf8() + '\n', &info))
        return {};
    // Takes the first line with the label and cuts its four characters: "KDF: AES (1000000
    // rounds)" gives "AES (1000000 rounds)".
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith("KDF:"))
            return QString::fromUtf8(line.mid(4)).trimmed();
    return {};
}

} // namespace bench
