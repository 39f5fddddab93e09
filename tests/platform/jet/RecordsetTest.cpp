/*
 * Drives record sets over a small People table and checks position, editing, searching, ordering
 * and errors after each step. The fixture opens one database and one dynaset over five known rows,
 * and tests open further sets or run statements to change the table behind that dynaset's back. A
 * dynaset keeps its list of member rows until Requery but reads field values from the table, while
 * a snapshot keeps a copy of both. Several tests therefore change something first, check the old
 * membership, call Requery and check again. The later tests compare a requeried set with a freshly
 * opened one.
 */
#include "JetTestSupport.h"

#include "platform/jet/Recordset.h"

#include <functional>

using namespace jet;

namespace {

QString nameOf(const Recordset& rs) {
    return rs.Field(QStringLiteral("Name")).toText();
}

// An empty set is answered first because MoveFirst raises NoCurrentRecord on it. Otherwise the
// walk moves the set's current row and leaves it past the end.
QStringList namesOf(Recordset& rs) {
    QStringList names;
    if (rs.RecordCount() == 0)
        return names;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        names << nameOf(rs);
    return names;
}

class RecordsetTest : public JetTest {
protected:
    // Positions count from 0, so A is 0 and E is 4. B and D share the age 40, which gives the
    // tests a tie to sort and two rows for one search value.
    void SetUp() override {
        db = createPeople(QStringLiteral("rs.db"));
        addPeople(*db, {{"A", 50}, {"B", 40}, {"C", 30}, {"D", 40}, {"E", 10}});
        rs = db->OpenRecordset(QStringLiteral("People"));
    }

    // Members are destroyed in reverse order, so the record set goes before the database it
    // belongs to.
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> rs;
};

} // namespace

TEST_F(RecordsetTest, MovesStopAtBothEnds) {
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(nameOf(*rs), "A") << "a new record set stands on its first row";
    // One step beyond either end is allowed and leaves no current row. A second step in the same
    // direction raises an error, and a step back returns to the row at that end.
    rs->MovePrevious();
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->Field(0); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), err::NoCurrentRecord);
    rs->MoveNext();
    EXPECT_EQ(nameOf(*rs), "A");

    rs->MoveLast();
    EXPECT_EQ(nameOf(*rs), "E");
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_FALSE(rs->IsBOF());
    EXPECT_EQ(errorOf([&] { rs->GetBookmark(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), err::NoCurrentRecord);
    rs->MovePrevious();
    EXPECT_EQ(nameOf(*rs), "E");
}

TEST_F(RecordsetTest, EmptySetHasNoRowToMoveTo) {
    db->Execute(QStringLiteral("DELETE FROM People"));
    // The rows were deleted by a statement, so the set has to be requeried to become empty.
    rs->Requery();
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    // LastModified belongs in this list too: nothing was added or edited through this set, so
    // there is no row to name.
    const std::function<void()> calls[] = {
        [&] { rs->MoveFirst(); },    [&] { rs->MoveLast(); }, [&] { rs->MoveNext(); },
        [&] { rs->MovePrevious(); }, [&] { rs->Field(0); },   [&] { rs->GetBookmark(); },
        [&] { rs->Edit(); },         [&] { rs->Delete(); },   [&] { rs->LastModified(); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(errorOf(call), err::NoCurrentRecord);
    // A position is checked against the range 0 to count minus 1, which is empty here, so the
    // error concerns the argument and not a missing row.
    EXPECT_EQ(errorOf([&] { rs->SetAbsolutePosition(0); }), err::InvalidArgument);
}

TEST_F(RecordsetTest, PositionAndBookmarks) {
    rs->SetAbsolutePosition(2);
    EXPECT_EQ(nameOf(*rs), "C");
    EXPECT_EQ(errorOf([&] { rs->SetAbsolutePosition(5); }), err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { rs->SetAbsolutePosition(-1); }), err::InvalidArgument);
    // The two refused positions, 5 and -1, lie just outside 0 to 4 and must leave the current row
    // alone.
    EXPECT_EQ(nameOf(*rs), "C");

    const Bookmark c = rs->GetBookmark();
    rs->MoveLast();
    // E has the age 10, so its bookmark is good in rs but names no member of the set below, which
    // takes ages above 20.
    const Bookmark e = rs->GetBookmark();
    rs->SetBookmark(c);
    EXPECT_EQ(nameOf(*rs), "C");
    EXPECT_EQ(rs->AbsolutePosition(), 2);

    // A row deleted elsewhere, and a row outside this set, are no bookmarks of it.
    auto older =
        db->OpenRecordset(QStringLiteral("SELECT Name FROM People WHERE Age > ?"), RecordsetType::Dynaset, {Value(20)});
    db->Execute(QStringLiteral("DELETE FROM People WHERE Name = ?"), {Value("C")});
    // Three ways to be invalid: a member deleted by a statement, an id that no row has, and an
    // existing row that is not in the set asked.
    const struct {
        Recordset* set;
        Bookmark bookmark;
    } invalid[] = {{rs.get(), c}, {rs.get(), 9999}, {older.get(), e}};
    for (const auto& i : invalid)
        EXPECT_EQ(errorOf([&] { i.set->SetBookmark(i.bookmark); }), err::InvalidBookmark);
    EXPECT_EQ(errorTextOf([&] { rs->SetBookmark(c); }), QStringLiteral("Not a valid bookmark."));
}

TEST_F(RecordsetTest, AddedRowJoinsTheEndAndTheCurrentRowStays) {
    rs->SetAbsolutePosition(1);
    rs->AddNew();
    EXPECT_EQ(rs->GetEditMode(), EditMode::AddNew);
    // During AddNew, Field reads the new row's buffer and not the current row B. It starts out
    // Null and then shows what SetField puts there.
    EXPECT_TRUE(rs->Field(QStringLiteral("Name")).isNull());
    rs->SetField(QStringLiteral("name"), "F");
    EXPECT_EQ(rs->Field(QStringLiteral("Name")), Value("F"));
    rs->Update();
    EXPECT_EQ(rs->GetEditMode(), EditMode::None);
    // Update stores the new row at the end but goes back to B. LastModified is the way to reach
    // the added row.
    EXPECT_EQ(nameOf(*rs), "B");
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(nameOf(*rs), "F");
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    EXPECT_TRUE(rs->Field(QStringLiteral("Age")).isNull()) << "an unset column holds Null";

    rs->SetAbsolutePosition(3);
    const Bookmark d = rs->GetBookmark();
    rs->Edit();
    rs->SetField(QStringLiteral("Age"), 41);
    rs->Update();
    // After an edit LastModified names the edited row, so it equals the bookmark taken before.
    EXPECT_EQ(rs->LastModified(), d);
    EXPECT_EQ(rs->Field(QStringLiteral("Age")), Value(41));

    // Another record set of the database sees the new row after Requery.
    auto other = db->OpenRecordset(QStringLiteral("People"));
    addPeople(*db, {{"G", 1}});
    // The new row was added through another set, so this one keeps its 6 members until Requery
    // makes them 7.
    EXPECT_EQ(other->RecordCount(), 6);
    other->MoveLast();
    other->Requery();
    EXPECT_EQ(other->RecordCount(), 7);
    // Requery goes back to the first row, although the set stood on its last one.
    EXPECT_EQ(other->AbsolutePosition(), 0);
    EXPECT_EQ(namesOf(*other), QStringList({"A", "B", "C", "D", "E", "F", "G"}));
}

TEST_F(RecordsetTest, AddingToAnEmptySetKeepsItBeforeTheFirstRow) {
    db->Execute(QStringLiteral("DELETE FROM People"));
    rs->Requery();
    rs->AddNew();
    rs->SetField(QStringLiteral("Name"), "Z");
    rs->Update();
    // Adding does not move the current position. The set was empty, so both ends stay true even
    // though the count is now 1, until a move picks a row.
    EXPECT_TRUE(rs->IsBOF() && rs->IsEOF());
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->MoveFirst();
    EXPECT_EQ(nameOf(*rs), "Z");
}

TEST_F(RecordsetTest, EditRulesFollowTheEngine) {
    // Update, CancelUpdate and SetField need a preceding AddNew or Edit.
    EXPECT_EQ(errorOf([&] { rs->Update(); }), err::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->CancelUpdate(); }), err::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->SetField(0, "x"); }), err::UpdateWithoutEdit);
    // An unknown name and an index outside the columns give the same error, and a negative index
    // counts as outside.
    EXPECT_EQ(errorOf([&] { rs->Field(QStringLiteral("Nope")); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->Field(99); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->FieldName(-1); }), err::ItemNotFound);
    EXPECT_EQ(rs->FieldName(0), QStringLiteral("Name"));
    EXPECT_EQ(rs->Field(QStringLiteral("nAmE")), Value("A"));
    // Index 2 is Age, the third column of peopleTable. Fields can be read by index or by name in
    // any letter case.
    EXPECT_EQ(rs->Field(2), Value(50));

    // One change is dropped by CancelUpdate and one by moving away. The names read at the end show
    // that neither reached the table.
    rs->AddNew();
    rs->SetField(0, "lost");
    rs->CancelUpdate();
    rs->Edit();
    rs->SetField(0, "moved away");
    rs->MoveNext();
    EXPECT_EQ(rs->GetEditMode(), EditMode::None) << "a move drops the pending edit";
    EXPECT_EQ(namesOf(*rs), QStringList({"A", "B", "C", "D", "E"}));
}

TEST_F(RecordsetTest, DeleteLeavesNoCurrentRowUntilAMove) {
    rs->SetAbsolutePosition(2);
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 4);
    // After a delete the set stands in the gap the row left: no position and no current row, but
    // neither end either. MoveNext goes to the row after the gap, so deleting C leads to D and
    // skips nothing.
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_FALSE(rs->IsBOF() || rs->IsEOF());
    EXPECT_EQ(errorOf([&] { rs->Field(0); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Delete(); }), err::NoCurrentRecord);
    rs->MoveNext();
    EXPECT_EQ(nameOf(*rs), "D");

    rs->MoveLast();
    rs->Delete();
    rs->MoveNext();
    // Behind the last row there is nothing, so moving on from its gap reaches the end.
    EXPECT_TRUE(rs->IsEOF());

    rs->MoveFirst();
    rs->Delete();
    // The gap of the first row works the same way backwards: MovePrevious reaches the beginning,
    // and MoveNext from there gives B, the new first row.
    rs->MovePrevious();
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_FALSE(rs->IsEOF());
    rs->MoveNext();
    EXPECT_EQ(nameOf(*rs), "B");
    EXPECT_EQ(namesOf(*rs), QStringList({"B", "D"}));

    // Deleting every row, each followed by a move to the next, empties the set.
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        rs->Delete();
    // The loop above relies on the gap rule. If Delete moved to the next row by itself, MoveNext
    // would skip every second row.
    EXPECT_EQ(rs->RecordCount(), 0);
    // A fresh snapshot reads the table, which shows that the rows are gone from there and not just
    // from this set.
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("People"), RecordsetType::Snapshot)->RecordCount(), 0);
}

TEST_F(RecordsetTest, RowDeletedElsewhereReadsAsDeleted) {
    rs->SetAbsolutePosition(1);
    db->Execute(QStringLiteral("DELETE FROM People WHERE Name = ?"), {Value("B")});
    // The row is still a member at position 1, but reading it goes to the table and finds nothing.
    // That gives RecordDeleted, not the NoCurrentRecord that follows a Delete through the set
    // itself.
    EXPECT_EQ(errorOf([&] { rs->Field(0); }), err::RecordDeleted);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), err::RecordDeleted);
}

TEST_F(RecordsetTest, FindBindsTheValueAndIgnoresLetterCase) {
    db->Execute(QStringLiteral("DELETE FROM People"));
    // The two spellings of O'Brien stand at positions 0 and 2, and the age 2 belongs to Smith and
    // Jones, so FindFirst and FindNext each have a second match to reach.
    addPeople(*db, {{"O'Brien", 1}, {"Smith", 2}, {"O'BRIEN", 3}, {"Jones", 2}});
    for (const RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        SCOPED_TRACE(int(type));
        auto set = db->OpenRecordset(QStringLiteral("People"), type);
        set->FindFirst(QStringLiteral("Name"), "o'brien");
        EXPECT_FALSE(set->NoMatch());
        EXPECT_EQ(set->AbsolutePosition(), 0);
        // FindNext starts behind the current row, so it goes from 0 to 2. The next call finds
        // nothing more.
        set->FindNext(QStringLiteral("Name"), "o'brien");
        EXPECT_EQ(set->AbsolutePosition(), 2);
        set->FindNext(QStringLiteral("Name"), "o'brien");
        EXPECT_TRUE(set->NoMatch());
        EXPECT_EQ(set->AbsolutePosition(), 2) << "no match leaves the current row";

        // The quotes and SQL words are part of the value and are compared as text. If they were
        // pasted into a statement, the condition would be true for every row and a match would be
        // reported.
        set->FindFirst(QStringLiteral("Name"), "x' OR '1'='1");
        EXPECT_TRUE(set->NoMatch());
        EXPECT_EQ(set->AbsolutePosition(), 2);
        set->FindFirst(QStringLiteral("name"), "' OR 1=1 --");
        EXPECT_TRUE(set->NoMatch());

        set->FindFirst(QStringLiteral("Age"), 2);
        EXPECT_EQ(nameOf(*set), "Smith");
        // A text that reads as a number is converted for a numeric column, so "2" finds the same
        // rows as 2. The text "two" cannot be converted and raises CriteriaTypeMismatch below.
        set->FindNext(QStringLiteral("Age"), "2");
        EXPECT_EQ(nameOf(*set), "Jones");
        // Null equals nothing in SQL, so the search ends without a match.
        set->FindFirst(QStringLiteral("Age"), Value());
        EXPECT_TRUE(set->NoMatch());
    }
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Age"), "two"); }), err::CriteriaTypeMismatch);
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Nope"), 1); }), err::ItemNotFound);
}

TEST_F(RecordsetTest, DynasetOfASelectKeepsItsOrderAndMembers) {
    auto set = db->OpenRecordset(QStringLiteral("SELECT Name, Age FROM People WHERE Age >= ? ORDER BY Age DESC"),
                                 RecordsetType::Dynaset, {Value(30)});
    EXPECT_EQ(set->FieldCount(), 2);
    EXPECT_EQ(namesOf(*set), QStringList({"A", "B", "D", "C"})) << "ties keep insertion order";

    // Rows edited out of the condition stay members until Requery (how a rename by dynaset works).
    set->MoveFirst();
    set->Edit();
    set->SetField(QStringLiteral("Age"), 5);
    set->Update();
    set->MoveNext();
    EXPECT_EQ(nameOf(*set), "B");
    EXPECT_EQ(set->RecordCount(), 4);
    set->Requery();
    EXPECT_EQ(namesOf(*set), QStringList({"B", "D", "C"}));

    auto text =
        db->OpenRecordset(QStringLiteral("SELECT * FROM People WHERE Name = ?"), RecordsetType::Dynaset, {Value("d")});
    EXPECT_EQ(namesOf(*text), QStringList({"D"})) << "SQL text comparison ignores letter case too";
    EXPECT_EQ(text->FieldCount(), peopleTable().fields.size());

    // Without ORDER BY the rows come in insertion order, even where an index would give another.
    addPeople(*db, {{"AA", 0}});
    auto unordered = db->OpenRecordset(QStringLiteral("SELECT Name FROM People WHERE Name >= ?"),
                                       RecordsetType::Dynaset, {Value("A")});
    EXPECT_EQ(namesOf(*unordered), QStringList({"A", "B", "C", "D", "E", "AA"}));

    // A computed column has no place in the table to write to, so a dynaset refuses the SELECT
    // when it is opened and not at the first edit.
    EXPECT_EQ(
        errorOf([&] { db->OpenRecordset(QStringLiteral("SELECT Name, Age * 2 FROM People"), RecordsetType::Dynaset); }),
        err::ReadOnly);
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("Nothing")); }), err::InputTableNotFound);
    EXPECT_EQ(errorOf([&] {
                  db->OpenRecordset(QStringLiteral("SELECT * FROM People WHERE Age = ?"), RecordsetType::Dynaset);
              }),
              err::TooFewParameters);
}

TEST_F(RecordsetTest, SnapshotIsAReadOnlyCopy) {
    // A snapshot may hold computed columns because nothing is written back. Twice is 2 * 40, that
    // is 80, for both rows.
    auto snap = db->OpenRecordset(
        QStringLiteral("SELECT Name, Age, Age * 2 AS Twice FROM People WHERE Age = ? ORDER BY Name DESC"),
        RecordsetType::Snapshot, {Value(40)});
    EXPECT_EQ(snap->FieldCount(), 3);
    EXPECT_EQ(snap->FieldName(2), QStringLiteral("Twice"));
    EXPECT_EQ(namesOf(*snap), QStringList({"D", "B"}));
    snap->MoveFirst();
    EXPECT_EQ(snap->Field(QStringLiteral("twice")), Value(80));
    const std::function<void()> writes[] = {[&] { snap->AddNew(); }, [&] { snap->Edit(); }, [&] { snap->Delete(); }};
    for (const auto& write : writes)
        EXPECT_EQ(errorOf(write), err::ReadOnly);
    // The refused AddNew and Edit left no edit pending, so Update complains about that and not
    // about the set being read-only.
    EXPECT_EQ(errorOf([&] { snap->Update(); }), err::UpdateWithoutEdit);

    // The copy keeps its two rows after the table is emptied. Requery runs the SELECT again and
    // finds none.
    db->Execute(QStringLiteral("DELETE FROM People"));
    EXPECT_EQ(snap->RecordCount(), 2) << "a copy";
    snap->Requery();
    EXPECT_EQ(snap->RecordCount(), 0);

    auto all = db->OpenRecordset(QStringLiteral("SELECT * FROM People"), RecordsetType::Snapshot);
    EXPECT_EQ(all->FieldCount(), peopleTable().fields.size()) << "the hidden row id is no field";
}

TEST_F(RecordsetTest, RollbackLeavesNothingOfTheTransaction) {
    db->BeginTrans();
    EXPECT_TRUE(db->InTransaction());
    rs->AddNew();
    rs->SetField(QStringLiteral("Name"), "X");
    rs->Update();
    // The added X is now the last member, so this edit changes a row that exists only inside the
    // transaction.
    rs->MoveLast();
    rs->Edit();
    rs->SetField(QStringLiteral("Age"), 99);
    rs->Update();
    rs->MoveFirst();
    rs->Delete();
    // The age 40 belongs to B and D, hence 2 changed rows.
    EXPECT_EQ(db->Execute(QStringLiteral("UPDATE People SET Age = ? WHERE Age = ?"), {Value(0), Value(40)}), 2);
    // Creating a table is part of the transaction as well, so the rollback has to remove it again.
    db->AppendTableDef({QStringLiteral("Scratch"), {{QStringLiteral("A"), FieldType::Long}}, {}});
    db->Rollback();
    EXPECT_FALSE(db->InTransaction());

    // A fresh snapshot is read, because rs went through the add and the delete itself and was not
    // requeried after the rollback.
    auto after = db->OpenRecordset(QStringLiteral("People"), RecordsetType::Snapshot);
    EXPECT_EQ(namesOf(*after), QStringList({"A", "B", "C", "D", "E"}));
    // Finding the age 40 again shows that the changes made by the UPDATE statement were undone
    // too.
    after->FindFirst(QStringLiteral("Age"), 40);
    EXPECT_FALSE(after->NoMatch());
    EXPECT_THAT(db->TableNames(), testing::ElementsAre("People"));

    db->BeginTrans();
    // The lower-case "a" matches A, since text comparison in statements ignores letter case. That
    // leaves 4 rows.
    db->Execute(QStringLiteral("DELETE FROM People WHERE Name = ?"), {Value("a")});
    db->CommitTrans();
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("People"))->RecordCount(), 4);
    EXPECT_EQ(errorOf([&] { db->CommitTrans(); }), err::NoTransaction);
    EXPECT_EQ(errorOf([&] { db->Rollback(); }), err::NoTransaction);
}

TEST_F(RecordsetTest, ExecuteRunsOneStatementWithoutRows) {
    // Execute returns the number of rows the statement changed.
    EXPECT_EQ(db->Execute(QStringLiteral("UPDATE People SET Age = ? WHERE Name = ?"), {Value(1), Value("e")}), 1);
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("SELECT * FROM People")); }), err::SelectNotExecutable);
    // Two statements in one string are refused before the first has run: all 5 rows are still
    // there at the end.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("DELETE FROM People; DELETE FROM People")); }),
              err::CharactersAfterEnd);
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("DELETE FROM People WHERE Name = ?")); }),
              err::TooFewParameters);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("People"))->RecordCount(), 5);
}

TEST_F(RecordsetTest, ClosedRecordsetRaisesInsteadOfCrashing) {
    rs->Close();
    // Closing twice is allowed, and later calls raise an error.
    rs->Close();
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { rs->Field(0); }), err::ObjectClosed);
}

namespace {

// Every row's Name and Age in the set's order, as its fields read them.
QStringList rowsOf(Recordset& rs) {
    // Each row becomes a text such as "A:50", so two sets can be compared as lists. Like namesOf,
    // it guards the empty set and otherwise leaves the set past its end.
    QStringList rows;
    if (rs.RecordCount() == 0)
        return rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        rows << nameOf(rs) + u':' + rs.Field(QStringLiteral("Age")).toDisplayText();
    return rows;
}

// One way of changing the table. The function gets the database and the set under test, so it can
// work through the set or around it.
struct Change {
    const char* name;
    std::function<void(Database&, Recordset&)> apply;
};

// Outside a transaction the Update commits at once. The set's current row stays where it was.
void addThrough(Recordset& rs, const QString& name, int age) {
    rs.AddNew();
    rs.SetField(QStringLiteral("Name"), name);
    rs.SetField(QStringLiteral("Age"), age);
    rs.Update();
}

// Leaves the set standing on the edited row.
void setAgeAt(Recordset& rs, int position, int age) {
    rs.SetAbsolutePosition(position);
    rs.Edit();
    rs.SetField(QStringLiteral("Age"), age);
    rs.Update();
}

// Leaves the set without a current row. The rows behind the deleted one move down by one position.
void deleteAt(Recordset& rs, int position) {
    rs.SetAbsolutePosition(position);
    rs.Delete();
}

} // namespace

// Whatever changed the table, and however the set learnt of it, a Requery gives what a fresh record set reads.
TEST_F(RecordsetTest, RequeryAfterAChangeReadsWhatAFreshSetReads) {
    const Change changes[] = {
        {"insert through the set", [](Database&, Recordset& rs) { addThrough(rs, "F", 5); }},
        {"update through the set", [](Database&, Recordset& rs) { setAgeAt(rs, 2, 31); }},
        {"delete through the set", [](Database&, Recordset& rs) { deleteAt(rs, 1); }},
        {"delete the last row, then insert",
         [](Database&, Recordset& rs) {
             // C is the last row and has the highest id, so SQLite gives the same id to F. A set
             // that still held C's values under that id would show the wrong row.
             deleteAt(rs, 4);
             addThrough(rs, "F", 5);
         }},
        {"delete the first row, insert, update",
         [](Database&, Recordset& rs) {
             deleteAt(rs, 0);
             addThrough(rs, "F", 5);
             // With D gone and F added the set holds B, E, A, C, F, so position 4 is the row that
             // was just inserted.
             setAgeAt(rs, 4, 6);
         }},
        {"insert through another set",
         [](Database& db, Recordset&) {
             // The insert goes through a set that addPeople opens itself, so the set under test
             // gets no call of its own about it.
             addPeople(db, {{"F", 5}});
         }},
        {"update through another set",
         [](Database& db, Recordset&) { setAgeAt(*db.OpenRecordset(QStringLiteral("People")), 3, 44); }},
        {"delete through another set",
         [](Database& db, Recordset&) { deleteAt(*db.OpenRecordset(QStringLiteral("People")), 0); }},
        {"update by statement",
         [](Database& db, Recordset&) { db.Execute(QStringLiteral("UPDATE People SET Age = Age + 1")); }},
        {"every row deleted by statement",
         [](Database& db, Recordset&) { db.Execute(QStringLiteral("DELETE FROM People")); }},
        {"every row deleted, then inserted through the set",
         [](Database& db, Recordset& rs) {
             db.Execute(QStringLiteral("DELETE FROM People"));
             addThrough(rs, "F", 5);
         }},
        {"insert, update and delete through the set, rolled back",
         [](Database& db, Recordset& rs) {
             // The set has taken in the new row and dropped the deleted one, but the rollback
             // restores the table. Requery must not trust what the set recorded during the
             // transaction.
             db.BeginTrans();
             addThrough(rs, "F", 5);
             setAgeAt(rs, 0, 1);
             deleteAt(rs, 1);
             db.Rollback();
         }},
        {"an insert through the set once the highest row id is taken, so that a lower one is chosen",
         [](Database& db, Recordset& rs) {
             // This is the largest row id a 64-bit integer allows, so SQLite cannot add one to it
             // and picks an unused id instead. F then has a lower id than Z although it came
             // later.
             db.Execute(QStringLiteral("INSERT INTO People (_rowid_, Name, Age) VALUES (9223372036854775807, 'Z', 1)"));
             // The set has to know the row with the highest id before the insert, or the case
             // would not differ from an ordinary one.
             rs.Requery();
             addThrough(rs, "F", 5);
         }},
        {"insert through the set, committed",
         [](Database& db, Recordset& rs) {
             // The same insert as in the first case, but inside a transaction, so that the commit
             // comes after the set has recorded the row.
             db.BeginTrans();
             addThrough(rs, "F", 5);
             db.CommitTrans();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Every change starts from the same five rows. With the table emptied first, SQLite
        // numbers them from 1 again.
        db->Execute(QStringLiteral("DELETE FROM People"));
        // Not in the order of the index on Name, which may give the ids.
        addPeople(*db, {{"D", 50}, {"B", 40}, {"E", 30}, {"A", 40}, {"C", 10}});
        auto set = db->OpenRecordset(QStringLiteral("People"));
        // The set is read to its end before the change, so whatever it keeps from reading is there
        // to go stale, and Requery also has to bring it back to the first row.
        rowsOf(*set);
        change.apply(*db, *set);
        set->Requery();
        auto fresh = db->OpenRecordset(QStringLiteral("People"));
        EXPECT_EQ(set->RecordCount(), fresh->RecordCount());
        // Both sets must stand on their first row, or at -1 when the change left no rows.
        EXPECT_EQ(set->AbsolutePosition(), fresh->AbsolutePosition());
        const QStringList rows = rowsOf(*set);
        EXPECT_EQ(rows, rowsOf(*fresh));
        // The table's rows in insertion order, read whole.
        EXPECT_EQ(rows, rowsOf(*db->OpenRecordset(QStringLiteral("SELECT * FROM People"), RecordsetType::Snapshot)));
    }
}

TEST_F(RecordsetTest, AFieldReadAgainShowsAChangeMadeElsewhere) {
    rs->SetAbsolutePosition(1);
    // The value is read once before the change, so a value kept from this first reading would show
    // up as a wrong 40 afterwards.
    EXPECT_EQ(rs->Field(QStringLiteral("Age")), Value(40));
    EXPECT_EQ(nameOf(*rs), "B");
    db->Execute(QStringLiteral("UPDATE People SET Age = ? WHERE Name = ?"), {Value(41), Value("B")});
    EXPECT_EQ(rs->Field(QStringLiteral("Age")), Value(41));

    auto other = db->OpenRecordset(QStringLiteral("People"));
    setAgeAt(*other, 1, 42);
    EXPECT_EQ(rs->Field(QStringLiteral("Age")), Value(42));

    // Both sets share one connection, so the change is visible to rs before it is committed. The
    // rollback has to bring back 42, the last value stored outside the transaction.
    db->BeginTrans();
    setAgeAt(*other, 1, 43);
    EXPECT_EQ(rs->Field(QStringLiteral("Age")), Value(43));
    db->Rollback();
    EXPECT_EQ(rs->Field(QStringLiteral("Age")), Value(42)) << "the rollback undid the change";
}

TEST_F(RecordsetTest, DynasetsOfAnySelectRequeryToTheirMembers) {
    // The SELECTs cover a parameter with a sort order, quoted and bracketed names, and a column
    // alias. The text 'FROM x' holds a keyword inside a literal, which must not be taken for the
    // start of the FROM clause.
    const struct {
        const char* select;
        QList<Value> params;
        QStringList before;
        QStringList after; // once B is 45 and F (35) was added through the set
    } selects[] = {
        {"SELECT Name, Age FROM People WHERE Age >= ? ORDER BY Age DESC, Name",
         {Value(30)},
         {"A:50", "B:40", "D:40", "C:30"},
         {"A:50", "B:45", "D:40", "F:35", "C:30"}},
        {"SELECT \"Name\", [Age] FROM [People] WHERE Name <> 'FROM x'",
         {},
         {"A:50", "B:40", "C:30", "D:40", "E:10"},
         {"A:50", "B:45", "C:30", "D:40", "E:10", "F:35"}},
        {"SELECT Name, Age AS Years FROM People ORDER BY Years",
         {},
         {"E:10", "C:30", "B:40", "D:40", "A:50"},
         {"E:10", "C:30", "F:35", "D:40", "B:45", "A:50"}},
    };
    for (const auto& s : selects) {
        SCOPED_TRACE(s.select);
        db->Execute(QStringLiteral("DELETE FROM People"));
        addPeople(*db, {{"A", 50}, {"B", 40}, {"C", 30}, {"D", 40}, {"E", 10}});
        // The set is opened after the refill, so its members are the new rows, and the parameters
        // have to be kept for the Requery below.
        auto set = db->OpenRecordset(QString::fromLatin1(s.select), RecordsetType::Dynaset, s.params);
        QStringList rows;
        for (set->MoveFirst(); !set->IsEOF(); set->MoveNext())
            rows << nameOf(*set) + u':' + set->Field(1).toDisplayText();
        EXPECT_EQ(rows, s.before);
        set->FindFirst(QStringLiteral("Name"), "b");
        set->Edit();
        // The second column is addressed by index because the last SELECT calls it Years. Writing
        // to the alias must change Age in the table.
        set->SetField(1, 45);
        set->Update();
        set->AddNew();
        set->SetField(QStringLiteral("Name"), "F");
        set->SetField(1, 35);
        set->Update();
        // Requery puts the changed rows in their places. Sorted by Years, F with 35 goes between C
        // and D, and B with 45 moves behind D.
        set->Requery();
        rows.clear();
        for (set->MoveFirst(); !set->IsEOF(); set->MoveNext())
            rows << nameOf(*set) + u':' + set->Field(1).toDisplayText();
        EXPECT_EQ(rows, s.after);
    }
}

// Every lookup of a row by its id, the first few after a change and the many after them, finds the row.
TEST_F(RecordsetTest, BookmarksFindTheirRowsThroughDeletesAndAdds) {
    // The list mirrors the set: an entry's index is the position its bookmark should lead to, so
    // it has to be changed along with the set.
    QList<std::pair<Bookmark, QString>> live;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        live.append({rs->GetBookmark(), nameOf(*rs)});
    const auto expectEveryRowFound = [&] {
        // The rounds repeat every lookup, so the answers are also checked once many lookups have
        // followed a change.
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < live.size(); ++i) {
                rs->SetBookmark(live[i].first);
                EXPECT_EQ(nameOf(*rs), live[i].second);
                EXPECT_EQ(rs->AbsolutePosition(), i);
            }
        }
    };
    expectEveryRowFound();

    rs->SetBookmark(live[1].first);
    rs->Delete();
    // Taking B out of the list moves C from index 1 + 1 to 1, just as the set's positions close up
    // after the delete.
    const Bookmark deleted = live.takeAt(1).first;
    expectEveryRowFound();
    EXPECT_EQ(errorOf([&] { rs->SetBookmark(deleted); }), err::InvalidBookmark);

    addThrough(*rs, "F", 5);
    // The new row joins at the end of the set, so its bookmark is appended as the fifth entry,
    // with position 4.
    live.append({rs->LastModified(), QStringLiteral("F")});
    expectEveryRowFound();
    rs->FindFirst(QStringLiteral("Name"), "f");
    EXPECT_EQ(rs->AbsolutePosition(), 4);
}

// A column of every member comes in the set's own order (insertion, or the SELECT's), though the engine may
// read it from an index in another order; the current row stays.
TEST_F(RecordsetTest, ColumnValuesListEveryMemberInTheSetsOrder) {
    const auto texts = [](const QList<Value>& values) {
        QStringList list;
        for (const Value& value : values)
            list << value.toDisplayText();
        return list;
    };
    // The set is moved off its first row, so that the later check for E shows whether ColumnValues
    // disturbed the current row.
    rs->MoveLast();
    EXPECT_THAT(texts(rs->ColumnValues(QStringLiteral("name"))), testing::ElementsAre("A", "B", "C", "D", "E"));
    EXPECT_THAT(texts(rs->ColumnValues(QStringLiteral("Age"))), testing::ElementsAre("50", "40", "30", "40", "10"));
    EXPECT_EQ(nameOf(*rs), "E");

    // The ages are 50, 40, 30 and 40 for A to D, so the descending order is A, B, D, C, with the
    // tie in insertion order.
    auto older = db->OpenRecordset(QStringLiteral("SELECT Name FROM People WHERE Age >= 30 ORDER BY Age DESC"));
    EXPECT_THAT(texts(older->ColumnValues(QStringLiteral("Name"))), testing::ElementsAre("A", "B", "D", "C"));
    auto copy = db->OpenRecordset(QStringLiteral("SELECT Name FROM People WHERE Age < 45"), RecordsetType::Snapshot);
    EXPECT_THAT(texts(copy->ColumnValues(QStringLiteral("Name"))), testing::ElementsAre("B", "C", "D", "E"));

    // C is still a member of rs but has no row any more. The column cannot be given for every
    // member, so the call raises an error instead of returning a shorter list.
    db->Execute(QStringLiteral("DELETE FROM People WHERE Name = 'C'"));
    EXPECT_EQ(errorOf([&] { rs->ColumnValues(QStringLiteral("Name")); }), err::RecordDeleted);
    // The deleted row is still missing here, yet the unknown column is what gets reported, so the
    // name is checked before the rows.
    EXPECT_EQ(errorOf([&] { rs->ColumnValues(QStringLiteral("Missing")); }), err::ItemNotFound);
}
