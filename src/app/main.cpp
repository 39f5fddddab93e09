#include "base/ProgramFolder.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    if (!ensureProgramFolder()) {
        QTextStream(stderr) << "Tarvik cannot create its folder " << programFolder() << "\n";
        return 1;
    }
    QTextStream(stdout) << "Tarvik: the storage layer is built; the windows are not yet.\n";
    return 0;
}
