/*
 * Compares the schema that the jet classes write with what SQLite itself reports for the same
 * file. rawColumn opens the file over a connection of its own, so it sees columns or tables that
 * the Database class might hide. The writing Database has to be destroyed before that, because it
 * holds the file exclusively.
 */
#include "JetTestSupport.h"

#include "platform/jet/Recordset.h"

#include <QFile>
#include <sqlite3.h>

// A table holds its declared columns and nothing else; record sets find their rows through SQLite's own
// hidden row id.

using namespace jet;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// One column of every row of a statement, read from the file with the C API.
QStringList rawColumn(const QString& path, const QString& password, const char* sql, int column = 0) {
    // The key must be set before anything is read, and the page size after the key but before the
    // first query, because SQLCipher needs both to decrypt the first page. A statement that cannot
    // be prepared, for instance under a wrong key, gives an empty list.
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 1024", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    QStringList values;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

TEST_F(JetTest, ATableHoldsExactlyItsColumnsAndKeepsInsertionOrder) {
    {
        // The block ends the database's life, and with it the hold on the file, before the raw
        // reads.
        auto db = createPeople("people.db");
        addPeople(*db, {{"ann", 1}, {"bob", 2}, {"cy", 3}});
        auto rs = db->OpenRecordset("People");
        rs->FindFirst("Name", QString("cy"));
        // Deleting the newest row frees the highest row id, which SQLite may give to the next
        // insert. The order must still come out as bob, dee, eve.
        rs->Delete();
        addPeople(*db, {{"dee", 4}, {"eve", 5}});
        rs = db->OpenRecordset("People");
        rs->FindFirst("Name", QString("ann"));
        rs->Delete();
    }
    QStringList declared;
    for (const FieldDef& field : peopleTable().fields)
        declared << field.name;
    // Column 1 of table_info is the column's name.
    EXPECT_THAT(rawColumn(path("people.db"), "pw", "PRAGMA table_info(People)", 1), ElementsAreArray(declared));
    // The schema lists the table and its one index, named after table and index together, and no
    // helper tables.
    EXPECT_THAT(rawColumn(path("people.db"), "pw", "SELECT name FROM sqlite_master ORDER BY rowid"),
                ElementsAre("People", "People.byName"));

    auto db = Database::Open(path("people.db"), true, false, ";PWD=pw");
    auto rs = db->OpenRecordset("People");
    EXPECT_EQ(rs->FieldName(0), "Name");
    QStringList order;
    for (; !rs->IsEOF(); rs->MoveNext())
        order << rs->Field(0).toText();
    EXPECT_THAT(order, ElementsAre("bob", "dee", "eve"));
}

// A column called _rowid_ in any letter case would hide SQLite's row id from the statements that
// use that name. The aliases rowid and oid may be taken, since _rowid_ still reaches the id.
TEST_F(JetTest, TheNameOfTheHiddenRowIdIsNoColumnName) {
    auto db = Database::Create(path("t.db"), "pw");
    for (const char* name : {"_rowid_", "_ROWID_"})
        EXPECT_EQ(errorOf([&] {
                      db->AppendTableDef({"T", {{name, FieldType::Long}}, {}});
                  }),
                  err::InvalidArgument)
            << name;
    EXPECT_EQ(errorOf([&] {
                  db->AppendTableDef({"T", {{"rowid", FieldType::Long}, {"oid", FieldType::Long}}, {}});
              }),
              0);
}

} // namespace
