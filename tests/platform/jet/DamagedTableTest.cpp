/*
 * Flips one bit in a database file and checks that reads lose no more than they must and that the
 * loss is reported. In the fixture the bit lies in the newest row's data; in the last test it lies
 * in an index, where no row is lost. Each file is written and closed first, then damaged, then
 * opened again, so the damage is met on disk. Recordsets either check their rows at open or leave
 * a damaged row out when they reach it.
 */
#include "JetTestSupport.h"

#include "platform/jet/Recordset.h"

#include <QFile>

using namespace jet;

namespace {

constexpr int Rows = 30;
// The offsets of the flipped bits are worked out from this size, so it must match the pages of the
// file or the damage lands elsewhere.
constexpr qint64 PageSize = 1024;

// A table whose newest row spills over the pages at the end of the file; one bit of one of them is flipped.
class DamagedTableTest : public JetTest {
protected:
    void SetUp() override {
        {
            // The recordset and the database live only in this block, so both are closed before
            // the file is changed underneath.
            auto db = createPeople(QStringLiteral("damaged.db"));
            auto rs = db->OpenRecordset(QStringLiteral("People"));
            for (int n = 1; n <= Rows; ++n) {
                rs->AddNew();
                // Padded to two digits, the names run from P01 to P30, so P29 is the last readable
                // one.
                rs->SetField(QStringLiteral("Name"), QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0')));
                // 3000 characters cannot fit in a page of 1024 bytes, so each row needs further
                // pages. The letter follows the row number: row 2 gets c, row 26 gets a, and row
                // 30 gets e.
                rs->SetField(QStringLiteral("Notes"), QString(3000, QLatin1Char('a' + n % 26)));
                rs->Update();
            }
        }
        QFile file(path(QStringLiteral("damaged.db")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Points 100 bytes into the last page but one, which belongs to the newest row, P30.
        const qint64 offset = file.size() - 2 * PageSize + 100;
        char byte = 0;
        ASSERT_TRUE(file.seek(offset) && file.getChar(&byte));
        // Reading the byte moved the position on, so it is sought again. XOR with 0x04 changes
        // exactly one bit whatever the byte holds.
        ASSERT_TRUE(file.seek(offset) && file.putChar(char(byte ^ 0x04)));
        file.close();
        db = Database::Open(path(QStringLiteral("damaged.db")), true, false, QStringLiteral(";PWD=pw"));
    }

    std::unique_ptr<Recordset> open(RowCheck check) {
        return db->OpenRecordset(QStringLiteral("People"), RecordsetType::Dynaset, {}, check);
    }

    std::unique_ptr<Database> db;
};

} // namespace

TEST_F(DamagedTableTest, ASetCheckedAtOpenHoldsOnlyTheReadableRows) {
    auto rs = open(RowCheck::AtOpen);
    EXPECT_EQ(rs->RecordCount(), Rows - 1);
    EXPECT_EQ(rs->UnreadableRecordCount(), 1);
    EXPECT_FALSE(rs->UnreadableRecordsUncounted()) << "the damaged row is counted";
    rs->MoveLast();
    EXPECT_EQ(rs->Field(QStringLiteral("Name")).toText(), QStringLiteral("P29"));
}

// Each case meets the damage in its own way and names the error it should raise, with 0 for none.
// Only reading the damaged row itself raises one; the other ways leave the row out silently. All
// must end in the same state: 29 rows and one counted as unreadable.
TEST_F(DamagedTableTest, ASetCheckedWhenNeededLeavesTheRowOutWhereItIsMet) {
    const struct {
        const char* what;
        std::function<void(Recordset&)> meetDamage;
        qint32 error;
    } cases[] = {
        {"asked for its unreadable rows", [](Recordset& rs) { rs.UnreadableRecordCount(); }, 0},
        {"the damaged row read",
         [](Recordset& rs) {
             rs.MoveLast();
             rs.Field(QStringLiteral("Notes"));
         },
         err::RecordDeleted},
        {"its rows read ahead a few at a time",
         [](Recordset& rs) {
             while (!rs.ReadRowsAhead(7)) {
             }
         },
         0},
        {"a column of every row read", [](Recordset& rs) { rs.ColumnValues(QStringLiteral("Notes")); }, 0},
        {"a row found by a column the table holds",
         [](Recordset& rs) { rs.FindFirst(QStringLiteral("Notes"), QString(3000, QLatin1Char('c'))); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set for every case, because a row once left out would already be missing for the
        // next.
        auto rs = open(RowCheck::WhenNeeded);
        EXPECT_EQ(rs->RecordCount(), Rows) << "the rows are not read at open";
        EXPECT_EQ(errorOf([&] { c.meetDamage(*rs); }), c.error);
        EXPECT_EQ(rs->RecordCount(), Rows - 1);
        EXPECT_EQ(rs->UnreadableRecordCount(), 1);
        EXPECT_EQ(rs->ColumnValues(QStringLiteral("Notes")).size(), Rows - 1);
        rs->MoveLast();
        EXPECT_EQ(rs->Field(QStringLiteral("Name")).toText(), QStringLiteral("P29"));
    }
}

TEST_F(DamagedTableTest, ARowLeftOutAsItIsReadIsPassedLikeADeletedOne) {
    auto rs = open(RowCheck::WhenNeeded);
    rs->MoveLast();
    rs->MovePrevious();
    EXPECT_EQ(rs->Field(QStringLiteral("Notes")).toText().size(), 3000);
    rs->MoveNext();
    // The first read finds the damage and drops P30 from the set, which leaves no current row, so
    // the second read gives a different error. Moving back from there reaches P29, and moving on
    // from P29 reaches the end.
    EXPECT_EQ(errorOf([&] { rs->Field(QStringLiteral("Notes")); }), err::RecordDeleted);
    EXPECT_EQ(errorOf([&] { rs->Field(QStringLiteral("Notes")); }), err::NoCurrentRecord);
    rs->MovePrevious();
    EXPECT_EQ(rs->Field(QStringLiteral("Name")).toText(), QStringLiteral("P29"));
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
}

TEST_F(DamagedTableTest, AWriteThatMeetsTheDamageInATransactionIsUndoneAndTheDatabaseGoesOn) {
    auto rs = open(RowCheck::AtOpen);
    // Moves to the first row before reading, and leaves the set standing there.
    const auto ageOfFirst = [&] {
        rs->MoveFirst();
        return rs->Field(QStringLiteral("Age"));
    };
    const jet::Value before = ageOfFirst();
    db->BeginTrans();
    db->Execute(QStringLiteral("UPDATE People SET Age = 5 WHERE Name = 'P01'"));
    // The first update succeeded and this one meets the damage. Rolling back must still work and
    // take the first update with it.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("UPDATE People SET Age = 5 WHERE Name = 'P30'")); }),
              err::CorruptDatabase);
    EXPECT_EQ(errorOf([&] { db->Rollback(); }), 0);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(ageOfFirst().toDisplayText(), before.toDisplayText()) << "the whole transaction is undone";

    db->BeginTrans();
    // The last ageOfFirst call left the set on P01, so this edits that row. It shows that a new
    // transaction can be opened and committed after the failed one.
    rs->Edit();
    rs->SetField(QStringLiteral("Age"), 7);
    rs->Update();
    db->CommitTrans();
    EXPECT_EQ(ageOfFirst().toDisplayText(), QStringLiteral("7"));
}

TEST_F(JetTest, ReadsThroughADamagedIndexAreMadeRowByRowAndEveryRowIsFound) {
    qint64 indexRoot = 0;
    {
        auto db = createPeople(QStringLiteral("index.db"));
        QList<std::pair<QString, int>> people;
        for (int n = 1; n <= Rows; ++n)
            people.append({QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0')), n});
        addPeople(*db, people);
        auto schema = db->OpenRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index'"),
                                        RecordsetType::Snapshot);
        // The root page of the index is looked up while the file is intact, since the damage is
        // aimed at that page.
        indexRoot = schema->Field(0).toLong();
    }
    QFile file(path(QStringLiteral("index.db")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so root page 5 would start at 4 * 1024 = 4096, and the byte
    // changed would be at 4196.
    const qint64 offset = (indexRoot - 1) * PageSize + 100;
    char byte = 0;
    ASSERT_TRUE(file.seek(offset) && file.getChar(&byte));
    ASSERT_TRUE(file.seek(offset) && file.putChar(char(byte ^ 0x04)));
    file.close();
    auto db = Database::Open(path(QStringLiteral("index.db")), true, false, QStringLiteral(";PWD=pw"));

    const struct {
        const char* what;
        std::function<void(Recordset&)> read;
    } cases[] = {
        {"a column of every row",
         [](Recordset& rs) {
             const QList<Value> names = rs.ColumnValues(QStringLiteral("Name"));
             ASSERT_EQ(names.size(), Rows);
             EXPECT_EQ(names.last().toText(), QStringLiteral("P30"));
         }},
        {"a row found by the indexed column",
         [](Recordset& rs) {
             // The lower-case p17 must find P17, so the search ignores case. Positions count from
             // 0, which puts row 17 at 16.
             rs.FindFirst(QStringLiteral("Name"), QStringLiteral("p17"));
             ASSERT_FALSE(rs.NoMatch());
             EXPECT_EQ(rs.AbsolutePosition(), 16);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, so that the damage reported below was met by this read. The
        // table's own pages are intact, hence no unreadable rows and a full count.
        auto rs = db->OpenRecordset(QStringLiteral("People"), RecordsetType::Dynaset, {}, RowCheck::WhenNeeded);
        EXPECT_EQ(errorOf([&] { c.read(*rs); }), 0);
        EXPECT_TRUE(rs->MetDamage()) << "the damage is told, though no row was lost";
        EXPECT_EQ(rs->UnreadableRecordCount(), 0);
        EXPECT_EQ(rs->RecordCount(), Rows);
    }
}
