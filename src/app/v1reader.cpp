// The reader of version-1 files, run by the program as a child process for one file: it reads the
// password from its input, every table of the file named by its argument, and writes the tables or the
// error to its output (ReaderProtocol.h). Whatever mdbtools does with a damaged file ends here.

#include "base/SecretText.h"
#include "platform/jet/JetError.h"
#include "platform/jetv1/Jet3File.h"
#include "platform/jetv1/ReaderProtocol.h"

#include <QFile>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    QFile input;
    QFile output;
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    QString password = jetv1::ReadPassword(input);
    try {
        const auto tables = jetv1::ReadJet3File(QFile::decodeName(argv[1]), password);
        WipeText(password);
        jetv1::WriteTables(output, tables);
    } catch (const RuntimeError& e) {
        WipeText(password);
        jetv1::WriteError(output, e);
    }
    return output.flush() ? 0 : 2;
}
