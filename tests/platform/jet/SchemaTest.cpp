/*
 * Stores table definitions and typed values through Database and Recordset and checks what comes
 * back. Each test starts from createPeople, which gives it a database of its own holding the
 * People table. The schema and text tests close that database and open it again before comparing,
 * so the result has to come from the stored file. The other two stay in one session and check
 * which error number a bad definition or value raises, and what a good value turns into.
 */
#include "JetTestSupport.h"

#include "platform/jet/Recordset.h"

using namespace jet;

namespace {

// Serves both as the definition to append and as the expected result, so an edit here changes both
// sides together. Event_Order_Position gives no size or zero-length flag and takes the FieldDef
// defaults, which must survive storage too.
TableDef stepsTable() {
    return {QStringLiteral("Steps"),
            {{QStringLiteral("Service_Name"), FieldType::Text, 255, true},
             {QStringLiteral("Event_Order_Position"), FieldType::Integer},
             {QStringLiteral("Value_To_Set"), FieldType::Memo, 0, false}},
            {{QStringLiteral("indexAFServiceName"), QStringLiteral("Service_Name")},
             {QStringLiteral("byPosition"), QStringLiteral("Event_Order_Position")}}};
}

// Compares fields and indexes by position, so a changed order counts as a difference. Names are
// compared with their exact case. A failed ASSERT leaves only this helper, and the calling test
// goes on.
void expectSameDefinition(const TableDef& actual, const TableDef& expected) {
    EXPECT_EQ(actual.name, expected.name);
    ASSERT_EQ(actual.fields.size(), expected.fields.size()) << expected.name.toStdString();
    for (int i = 0; i < expected.fields.size(); ++i) {
        SCOPED_TRACE(expected.fields[i].name.toStdString());
        EXPECT_EQ(actual.fields[i].name, expected.fields[i].name);
        EXPECT_EQ(actual.fields[i].type, expected.fields[i].type);
        EXPECT_EQ(actual.fields[i].size, expected.fields[i].size);
        EXPECT_EQ(actual.fields[i].allowZeroLength, expected.fields[i].allowZeroLength);
    }
    // Fatal like the field count above: the loop below indexes both lists by the expected size,
    // and a shorter actual list would be read past its end.
    ASSERT_EQ(actual.indexes.size(), expected.indexes.size());
    for (int i = 0; i < expected.indexes.size(); ++i) {
        EXPECT_EQ(actual.indexes[i].name, expected.indexes[i].name);
        EXPECT_EQ(actual.indexes[i].field, expected.indexes[i].field);
    }
}

} // namespace

TEST_F(JetTest, SchemaReadsBackAfterReopening) {
    auto db = createPeople(QStringLiteral("schema.db"));
    db->AppendTableDef(stepsTable());
    // An index name may repeat in another table, as the engine's index names are per table.
    db->AppendTableDef({QStringLiteral("Other"),
                        {{QStringLiteral("Name"), FieldType::Text, 10, true}},
                        {{QStringLiteral("byName"), QStringLiteral("Name")}}});
    db->Close();

    db = Database::Open(path(QStringLiteral("schema.db")), true, false, QStringLiteral(";PWD=pw"));
    // ElementsAre is strict about order, so names must come back in the order of creation, not
    // sorted.
    EXPECT_THAT(db->TableNames(), testing::ElementsAre("People", "Steps", "Other"));
    expectSameDefinition(db->GetTableDef(QStringLiteral("People")), peopleTable());
    // Lower-case "steps" must find the table, while the definition returned must still carry the
    // name "Steps" as created.
    expectSameDefinition(db->GetTableDef(QStringLiteral("steps")), stepsTable());
    EXPECT_EQ(errorOf([&] { db->GetTableDef(QStringLiteral("Nothing")); }), err::ItemNotFound);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("People"))->FieldCount(), peopleTable().fields.size())
        << "the hidden row id is no field";
}

TEST_F(JetTest, BadTableDefinitionsAreRefusedWhole) {
    auto db = createPeople(QStringLiteral("bad.db"));
    // A valid field shared by the cases, so that each definition has just the one fault it is
    // listed for.
    const FieldDef name{QStringLiteral("Name"), FieldType::Text, 10, true};
    // Names clash regardless of case: "people" meets People, field "NAME" meets "Name" and index
    // "I" meets "i". The sizes 0 and 256 lie just outside the range 1 to 255 for text.
    const struct {
        const char* what;
        TableDef def;
        qint32 error;
    } cases[] = {
        {"existing table", {QStringLiteral("people"), {name}, {}}, err::TableExists},
        {"no fields", {QStringLiteral("T1"), {}, {}}, err::NoFieldDefined},
        {"field twice",
         {QStringLiteral("T2"), {name, {QStringLiteral("NAME"), FieldType::Long}}, {}},
         err::FieldDefinedTwice},
        {"text without size",
         {QStringLiteral("T3"), {{QStringLiteral("A"), FieldType::Text, 0}}, {}},
         err::InvalidArgument},
        {"text over 255",
         {QStringLiteral("T4"), {{QStringLiteral("A"), FieldType::Text, 256}}, {}},
         err::InvalidArgument},
        {"index on unknown field",
         {QStringLiteral("T5"), {name}, {{QStringLiteral("i"), QStringLiteral("X")}}},
         err::ItemNotFound},
        {"index twice",
         {QStringLiteral("T6"),
          {name},
          {{QStringLiteral("i"), QStringLiteral("Name")}, {QStringLiteral("I"), QStringLiteral("Name")}}},
         err::IndexExists},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { db->AppendTableDef(c.def); }), c.error) << c.what;
    // A refused definition must leave nothing behind. T5, for example, has a good field and fails
    // only on its index, yet no T5 may be listed.
    EXPECT_THAT(db->TableNames(), testing::ElementsAre("People"));
}

TEST_F(JetTest, StoringEnforcesTheColumnTypes) {
    auto db = createPeople(QStringLiteral("types.db"));
    auto rs = db->OpenRecordset(QStringLiteral("People"));
    // An error of 0 means the value is accepted, and only then is the stored column compared.
    // Halves round to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. A true value of any
    // form is stored as -1. Dates count days, with 25569 being 1 January 1970 and 25569.5 noon of
    // that day.
    const struct {
        const char* column;
        Value value;
        qint32 error;
        Value stored;
    } cases[] = {
        {"Name", QString(20, u'x'), 0, QString(20, u'x')},
        {"Name", QString(21, u'x'), err::FieldTooSmall, {}},
        {"Name", 42, 0, "42"},
        {"Name", 2.5, 0, "2.5"},
        {"Name", "", 0, ""},
        {"Code", "", err::ZeroLengthNotAllowed, {}},
        {"Notes", QString(5000, u'm'), 0, QString(5000, u'm')},
        {"Small", 255, 0, 255},
        {"Small", 256, err::NumericOverflow, {}},
        {"Small", -1, err::NumericOverflow, {}},
        {"Age", 32767, 0, 32767},
        {"Age", -32768, 0, -32768},
        {"Age", 32768, err::NumericOverflow, {}},
        {"Age", "12", 0, 12},
        {"Age", " 7 ", 0, 7},
        {"Age", 2.5, 0, 2},
        {"Age", 3.5, 0, 4},
        {"Age", "abc", err::DataTypeConversion, {}},
        {"Age", "", err::DataTypeConversion, {}},
        {"Count", qint64(2147483647), 0, qint64(2147483647)},
        {"Count", qint64(2147483648), err::NumericOverflow, {}},
        {"Count", qint64(-2147483649), err::NumericOverflow, {}},
        {"Ratio", "2.25", 0, 2.25},
        {"Active", 1, 0, -1},
        {"Active", 7, 0, -1},
        {"Active", true, 0, -1},
        {"Active", false, 0, 0},
        {"Active", "True", 0, -1},
        {"Active", "maybe", err::DataTypeConversion, {}},
        {"Born", Value::date(25569.5), 0, Value::date(25569.5)},
        {"Born", 25569, 0, Value::date(25569.0)},
        {"Born", "soon", err::DataTypeConversion, {}},
        {"Age", Value(), 0, Value()},
    };
    for (const auto& c : cases) {
        // Display text is used because it accepts Null, which the last case holds; the cut to 30
        // characters keeps the 5000-character memo out of the trace.
        SCOPED_TRACE(QStringLiteral("%1 <- %2").arg(c.column, c.value.toDisplayText().left(30)).toStdString());
        rs->AddNew();
        // Only SetField runs inside errorOf, so a bad value must be refused when it is assigned,
        // not later by Update.
        const qint32 error = errorOf([&] { rs->SetField(c.column, c.value); });
        EXPECT_EQ(error, c.error);
        if (error != 0) {
            // Drops the row begun by AddNew, so the next case starts a new one with nothing
            // pending.
            rs->CancelUpdate();
            continue;
        }
        rs->Update();
        // Moves to the row just written, so that Field reads the stored value of this case and not
        // that of another row.
        rs->SetBookmark(rs->LastModified());
        EXPECT_EQ(rs->Field(c.column), c.stored);
    }
}

TEST_F(JetTest, TextSurvivesByteExact) {
    // The zero character sits in the middle, so code that treats text as a C string would cut it
    // to "a".
    const QString nul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    QString latin1;
    // The counter is wider than a byte because it must reach 0x100 to end the loop. The result has
    // 128 characters.
    for (char16_t c = 0x80; c <= 0xFF; ++c)
        latin1 += QChar(c);
    // Name holds at most 20 characters, so it gets two slices, 0x80 to 0x93 and 0x94 to 0xA7,
    // while Notes takes the whole run. Texts such as "0123", "1e3" and "-0" would change if they
    // were ever stored as numbers. Both lists need the same length, as one index walks them
    // together.
    const QList<Value> names = {Value(), "", "0123", "1e3", nul, latin1.left(20), latin1.mid(20, 20)};
    const QList<Value> notes = {Value(), "", "0123", "-0", nul, latin1, latin1 + nul};

    auto db = createPeople(QStringLiteral("text.db"));
    {
        // The inner block ends the recordset's life before the database is closed.
        auto rs = db->OpenRecordset(QStringLiteral("People"));
        for (int i = 0; i < names.size(); ++i) {
            rs->AddNew();
            rs->SetField(QStringLiteral("Name"), names[i]);
            rs->SetField(QStringLiteral("Notes"), notes[i]);
            rs->Update();
        }
    }
    db->Close();
    db = Database::Open(path(QStringLiteral("text.db")), true, false, QStringLiteral(";PWD=pw"));
    for (const RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        auto rs = db->OpenRecordset(QStringLiteral("People"), type);
        ASSERT_EQ(rs->RecordCount(), names.size());
        // Rows are expected in the order they were added; MoveNext in the loop header keeps the
        // row in step with i.
        for (int i = 0; i < names.size(); ++i, rs->MoveNext()) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rs->Field(QStringLiteral("Name")), names[i]);
            EXPECT_EQ(rs->Field(QStringLiteral("Notes")), notes[i]);
            // Checks Null by itself, so that a mix-up of the first two rows, Null and empty text,
            // shows plainly.
            EXPECT_EQ(rs->Field(QStringLiteral("Name")).isNull(), names[i].isNull());
        }
    }
}
