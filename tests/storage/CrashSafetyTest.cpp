#include "StorageFixtures.h"

#include "platform/jet/Recordset.h"
#include "storage/basFileHandling.h"
#include "storage/modCreateDBs.h"

#include <QMap>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

// A process killed at any moment of a service write leaves an account that opens, with both service tables
// paired row for row and every write it had seen committed.

namespace {

const QString kPassword = QStringLiteral("crash test password");
constexpr int kKills = 200;

// A service's two rows carry the same value, long enough that a write spans more than a few bytes.
QString valueOf(const QString& marker) {
    return marker.leftJustified(200, u'.');
}

// One service write as the writer announces it: I insert, U update, D delete.
struct Write {
    char kind = 0;
    QString name;
    QString marker;

    void applyTo(QMap<QString, QString>& services) const {
        if (kind == 'D')
            services.remove(name);
        else
            services[name] = valueOf(marker);
    }
};

void announce(int fd, const QByteArray& line) {
    if (::write(fd, line.constData(), size_t(line.size())) != line.size())
        _exit(2);
}

bool moveTo(jet::Recordset& rs, const QString& name) {
    rs.FindFirst(QStringLiteral("isp_name"), name);
    return !rs.NoMatch();
}

// The writer: inserts, updates and deletes services, each in one transaction over both tables, until it
// is killed. It announces each write before it starts ("B kind name marker") and once it is committed ("C").
[[noreturn]] void writeServicesUntilKilled(const QString& path, QStringList names, int firstWrite, int fd) {
    try {
        auto db = openForTest(path, kPassword);
        // As a logged-in session writes.
        db->UseWriteAheadLog();
        auto first = db->OpenRecordset(QStringLiteral("ISPDetails"));
        auto second = db->OpenRecordset(QStringLiteral("ISPDetails2"));
        std::mt19937 random(firstWrite);
        for (int n = firstWrite;; ++n) {
            Write write{'I', QStringLiteral("svc%1").arg(n), QStringLiteral("v%1").arg(n)};
            const int roll = int(random() % 3);
            if (names.size() > 30 || (names.size() > 5 && roll == 0))
                write.kind = 'D';
            else if (names.size() > 5 && roll == 1)
                write.kind = 'U';
            if (write.kind != 'I')
                write.name = names[int(random() % names.size())];
            announce(fd, QStringLiteral("B %1 %2 %3\n").arg(write.kind).arg(write.name, write.marker).toUtf8());

            db->BeginTrans();
            for (const auto& [rs, column] :
                 {std::pair(first.get(), "url"), std::pair(second.get(), "Question_Asked")}) {
                if (write.kind == 'I') {
                    rs->AddNew();
                    rs->SetField(QStringLiteral("isp_name"), write.name);
                } else if (!moveTo(*rs, write.name)) {
                    _exit(3);
                }
                if (write.kind == 'D') {
                    rs->Delete();
                    continue;
                }
                if (write.kind == 'U')
                    rs->Edit();
                rs->SetField(QString::fromLatin1(column), valueOf(write.marker));
                rs->Update();
            }
            db->CommitTrans();
            announce(fd, "C\n");
            if (write.kind == 'I')
                names.append(write.name);
            else if (write.kind == 'D')
                names.removeOne(write.name);
        }
    } catch (...) {
        _exit(4);
    }
}

// The rows of one service table, as name and value, in their order.
QList<std::pair<QString, QString>> rowsOf(jet::Database& db, const QString& table, const QString& column) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT isp_name, %1 FROM %2").arg(column, table),
                               jet::RecordsetType::Snapshot);
    QList<std::pair<QString, QString>> rows;
    for (; !rs->IsEOF(); rs->MoveNext())
        rows.append({rs->Field(0).toText(), rs->Field(1).toText()});
    return rows;
}

class CrashSafety : public MasterDBTest {};

TEST_F(CrashSafety, AKilledWriterLosesNoCommittedServiceAndLeavesNoHalfService) {
    UserDBHeader header;
    header.Username = "crash";
    header.Version = "200A";
    ASSERT_TRUE(CreateUserDatabase(".\\", "TVKV200crash.eud", kPassword, header));
    const QString path = folder.file("databasesV2/TVKV200crash.eud");

    std::mt19937 random(20261212);
    QMap<QString, QString> services; // as the committed writes left them
    int writes = 0;
    int killsDuringAWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const QStringList names = services.keys();
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(pipeFds[0]);
            writeServicesUntilKilled(path, names, writes, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        FILE* announcements = ::fdopen(pipeFds[0], "r");
        char line[256];
        // Killed once it is writing, a random moment later.
        ASSERT_NE(std::fgets(line, sizeof line, announcements), nullptr) << "the writer never started";
        ::usleep(useconds_t(random() % 20000));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed with " << WEXITSTATUS(status);

        std::optional<Write> pending;
        do {
            const QStringList words = QString::fromUtf8(line).trimmed().split(u' ');
            if (words[0] == "B") {
                pending = Write{words[1][0].toLatin1(), words[2], words[3]};
                ++writes;
            } else if (pending) {
                pending->applyTo(services);
                pending.reset();
            }
        } while (std::fgets(line, sizeof line, announcements));
        std::fclose(announcements);

        auto db = openForTest(path, kPassword);
        const auto first = rowsOf(*db, "ISPDetails", "url");
        const auto second = rowsOf(*db, "ISPDetails2", "Question_Asked");
        db->Close();
        ASSERT_EQ(first, second) << "after kill " << kill;
        QMap<QString, QString> found;
        for (const auto& [name, value] : first)
            found[name] = value;
        // The write under way when the kill came may or may not have been committed.
        QMap<QString, QString> withPending = services;
        if (pending) {
            pending->applyTo(withPending);
            ++killsDuringAWrite;
        }
        ASSERT_TRUE(found == services || found == withPending) << "after kill " << kill;
        services = found;
    }
    EXPECT_GT(killsDuringAWrite, 0) << "no kill came in the middle of a write";
}

} // namespace
