#include "FileCallHooks.h"
#include "MaintenanceFixture.h"
#include "NextStart.h"

#include "maintenance/ProgramStart.h"
#include "shell/frmLogin.h"
#include "storage/modMasterDBDataAccess.h"

#include <QFileInfo>

// The start opens the master database once, for the login window, and still writes into the accounts'
// databases the logs a killed run left beside them.

namespace {

// Counts the opens of the files whose path ends so, from now on.
class OpenCount {
public:
    explicit OpenCount(std::string pathEnd) : m_point{"open", std::move(pathEnd), false} { arm(); }
    ~OpenCount() { onFileCall(m_point, nullptr); }
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;

    int count = 0;

private:
    void arm() {
        onFileCall(m_point, [this] {
            ++count;
            arm();
        });
    }
    FileCallPoint m_point;
};

class ProgramStartTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        createAccount(Alice);
        gGlobalPrefs.HelpScreenAtStartup = false;
        ASSERT_EQ(SetGlobalPrefs(gGlobalPrefs, PrefsGroupGeneral), 0);
    }

    const TestAccount Alice{QStringLiteral("alice"), QStringLiteral("Alice-pw1"), {QStringLiteral("bank")}};
};

} // namespace

TEST_F(ProgramStartTest, OpensTheMasterDatabaseOnceAndWritesBackTheLogsARunLeft) {
    const QString file = databaseFileOf(Alice.name);
    const QString log = file + QStringLiteral("-wal");
    const struct {
        const char* what;
        bool killedSession; // the last run was killed while Alice was logged in and adding a service
    } cases[] = {{"no log anywhere", false}, {"a log beside an account's database", true}};
    QStringList services = Alice.services;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gRsUsers.reset();
        gMasterDB.reset();
        if (c.killedSession) {
            services.append(QStringLiteral("mail"));
            ASSERT_TRUE(runThenKilled([this] {
                reopenMasterDBAsAtStart();
                logInAndAddServices(Alice, {QStringLiteral("mail")});
            }));
            ASSERT_GT(QFileInfo(log).size(), 0) << "the commit is not in a log";
        }
        gRsUsers.reset();
        gMasterDB.reset();
        gLocationCache = {};
        int opens = 0;
        {
            const OpenCount masterOpens("/TVKV2MasterDB.emd");
            ASSERT_TRUE(StartProgram(LoginWindow()));
            opens = masterOpens.count;
        }
        EXPECT_EQ(opens, 1);
        EXPECT_FALSE(QFileInfo::exists(log));
        delete LoginWindowIfLoaded();
        EXPECT_EQ(readServices(Alice.name, Alice.password), servicesOf({Alice.name, Alice.password, services}));
    }
}
