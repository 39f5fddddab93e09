/*
 * Prepares a user database whose services can be lost page by page. SetUp fills the file, notes
 * where its tables and indexes begin and keeps a clean copy beside it. The page search then
 * restores the copy, damages one page and reads the table back, until it finds a page with the
 * wanted loss. It leaves the file damaged, so a caller must restore it before going on.
 */
#include "DamagedServicesFixture.h"

#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "shell/SessionState.h"
#include "userdb/UserDatabaseSession.h"

#include <QFile>
#include <QTest>
#include <utility>

void DamagedServiceTablesTest::SetUp() {
    PasswordScreenTest::SetUp();
    for (int n = 1; n <= ServiceCount; ++n)
        names << QStringLiteral("service%1").arg(n, 2, 10, QLatin1Char('0'));
    addServices(names);
    // SQLite lists the root page of each table and index here. It has to be read while the session
    // still has the database open.
    auto schema = gUserDB->OpenRecordset(QStringLiteral("SELECT name, rootpage FROM sqlite_master"),
                                         jet::RecordsetType::Snapshot);
    for (; !schema->IsEOF(); schema->MoveNext())
        rootPages.insert(schema->Field(0).toDisplayText(), schema->Field(1).toLong());
    closeSession();
    // The copy is taken after the session is closed, so it holds the finished file.
    clean = databaseFile(Alice) + QStringLiteral(".clean");
    ASSERT_TRUE(QFile::copy(databaseFile(Alice), clean));
}

void DamagedServiceTablesTest::restoreCleanFile() const {
    // QFile::copy does not overwrite, so the damaged file has to go first.
    QFile::remove(databaseFile(Alice));
    ASSERT_TRUE(QFile::copy(clean, databaseFile(Alice)));
}

void DamagedServiceTablesTest::logInWithDamagedIndex() {
    damageDatabasePage(Alice, rootPages.value(QStringLiteral("ISPDetails.main")));
    user.answerNextBox(mb::OK, DamageText);
    logInThroughTheWindow(Alice, AlicePassword);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !user.boxes().empty(); }, 5000));
    settle();
    ASSERT_EQ(gLoggedInUserName, Alice);
}

QSet<QString> DamagedServiceTablesTest::lostWith(qint64 page, const QString& table) const {
    restoreCleanFile();
    damageDatabasePage(Alice, page);
    // Starts with all names and strikes out those that can be read; what remains is lost.
    QSet<QString> lost(names.cbegin(), names.cend());
    try {
        auto db = jet::Database::Open(databaseFile(Alice), true, true,
                                      QStringLiteral(";PWD=") + UserDatabasePassword(AlicePassword));
        for (const jet::Value& name : db->OpenRecordset(table)->ColumnValues(QStringLiteral("isp_name")))
            lost.remove(name.toDisplayText());
        return lost;
    } catch (const jet::Error&) {
        return {};
    }
}

std::optional<DamagedServiceTablesTest::LosingPage>
DamagedServiceTablesTest::rowPage(const QString& table, const std::function<bool(const QSet<QString>&)>& wanted) {
    for (qint64 page = rootPages.value(QStringLiteral("AutoFillFields.indexAFServiceName")) + 1;
         page <= databasePageCount(Alice); ++page) {
        QSet<QString> lost = lostWith(page, table);
        // Losing none or all 80 does not count: a page that costs 5 services qualifies if wanted
        // agrees, while a root or a page of another table is passed over.
        if (!lost.isEmpty() && lost.size() < ServiceCount && wanted(lost))
            return LosingPage{page, std::move(lost)};
    }
    return std::nullopt;
}
