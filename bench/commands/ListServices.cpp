// tarvik-bench-list FOLDER [--find NAME]: logs in to the benchmark account in the program folder FOLDER
// with the password read from standard input, then prints every service's name and user name (or the
// one service named NAME, found without regard to case), as a user of the command line would.
#include "base/ProgramFolder.h"
#include "storage/modEncryptionFunctions.h"
#include "support/BenchSession.h"
#include "support/FailingDesktop.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

void printService(QTextStream& out, const ServiceRecord& rec) {
    out << rec.isp_name << '\t' << GetServiceFieldDecrypted(rec, 2, ENC_BLOWFISH) << '\n';
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--find"))) {
        QTextStream(stderr) << "usage: tarvik-bench-list FOLDER [--find NAME]\n";
        return 1;
    }
    bench::FailingDesktop desktop;
    setDesktopBackend(&desktop);
    setProgramFolder(args[1]);
    const QString password = QTextStream(stdin).readLine();
    if (!bench::logIn(password))
        return 2;
    QTextStream out(stdout);
    ServiceRecord& rec = gCurrentServiceRecord;
    if (args.size() == 4) {
        ServiceRecord key;
        key.isp_name = args[3];
        if (!GoToServiceRecordByName(rec, key))
            return 4;
        printService(out, rec);
    } else {
        const int count = GetServiceRecordCount();
        for (int position = 1; position <= count; ++position) {
            if (position > 1)
                MoveNextServiceRecord(rec);
            printService(out, rec);
        }
    }
    out.flush();
    bench::logOut();
    setDesktopBackend(nullptr);
    return 0;
}
