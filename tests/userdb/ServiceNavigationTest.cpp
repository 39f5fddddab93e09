/*
 * Checks moving through, adding, changing, deleting and finding services, where each service is
 * split over a row in ISPDetails and a row in ISPDetails2. Most tests fill the tables with
 * openWith, act on gCurrentServiceRecord, and then compare three things: the raw columns, the
 * record shown and the positions of the two recordsets. The halves must stay in step, so a write
 * that fails on the second table has to leave the first as it was. Tests cause such failures with
 * overlong values or with triggers. Message boxes are queued on desktop before the call that
 * raises them.
 */
#include "UserDbFixture.h"

#include "platform/desktop/MsgBox.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

namespace {

class ServiceNavigationTest : public UserDbTest {
protected:
    // Services named as given, each with the user name "user-" & its name; the first one is shown.
    void openWith(const QStringList& names) {
        // Rows go in before the recordsets are opened, and the load comes last because it reads
        // from them. With no names the recordsets are opened on empty tables.
        for (const QString& name : names)
            addService(name, QStringLiteral("user-") + name, QStringLiteral("pw-") + name);
        ASSERT_EQ(OpenServiceRecordsets(), 0);
        LoadCurrentServiceRecord(gCurrentServiceRecord);
    }

    QString shown() const { return gCurrentServiceRecord.isp_name; }
    // Field 2 is the username, which is held encrypted, while the name returned by shown() is
    // plain text.
    QString shownUsername() const { return GetServiceFieldDecrypted(gCurrentServiceRecord, 2, ENC_BLOWFISH); }

    // Both halves of every service, in stored order.
    void expectTables(const QStringList& names) {
        // Comparing whole columns catches a lost, extra or reordered row in either table, not just
        // a wrong value.
        EXPECT_EQ(column(QStringLiteral("ISPDetails"), QStringLiteral("isp_name")), names);
        EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("isp_name")), names);
    }

    void expectCursorsTogetherOn(int position) {
        EXPECT_EQ(GetCurrentServiceRecordIndex(), position);
        // AbsolutePosition counts from 0 and GetCurrentServiceRecordIndex from 1, so the first
        // service has position 0 + 1 = 1.
        EXPECT_EQ(gRsISPDetails2->AbsolutePosition() + 1, position);
    }

    // The test's own fault: the database refuses any change of ISPDetails2 rows.
    void failSecondTableWrites() {
        // arg() replaces both %1 marks, giving for example refuse_INSERT BEFORE INSERT. ABORT
        // undoes only the failing statement and keeps earlier changes of an open transaction, so
        // undoing the write to ISPDetails is left to the code under test. Call this after the
        // services are added, since it blocks those inserts too.
        for (const char* change : {"INSERT", "UPDATE", "DELETE"})
            execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON ISPDetails2 BEGIN "
                                   "SELECT RAISE(ABORT, 'injected failure'); END")
                        .arg(QString::fromLatin1(change)));
    }
};

TEST_F(ServiceNavigationTest, SteppingStopsAtBothEndsAndKeepsBothTablesTogether) {
    openWith({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    // The steps run in sequence, each starting where the one before ended. The second and fourth
    // try to go past the last and the first service and must stay there.
    const struct {
        void (*move)(ServiceRecord&);
        const char* expected;
        int position;
    } steps[] = {
        {MoveLastServiceRecord, "Gamma", 3},    {MoveNextServiceRecord, "Gamma", 3},
        {MoveFirstServiceRecord, "Alpha", 1},   {MovePreviousServiceRecord, "Alpha", 1},
        {MoveNextServiceRecord, "Beta", 2},     {MoveNextServiceRecord, "Gamma", 3},
        {MovePreviousServiceRecord, "Beta", 2},
    };
    for (const auto& step : steps) {
        step.move(gCurrentServiceRecord);
        EXPECT_EQ(shown(), QString::fromLatin1(step.expected));
        EXPECT_EQ(shownUsername(), QStringLiteral("user-") + QString::fromLatin1(step.expected));
        expectCursorsTogetherOn(step.position);
    }
    EXPECT_EQ(GetServiceRecordCount(), 3);
}

TEST_F(ServiceNavigationTest, SteppingOnAnEmptyTableDoesNothing) {
    openWith({});
    // A record that was never stored stands on screen, so a move that loaded or blanked it would
    // be seen.
    gCurrentServiceRecord = serviceNamed(QStringLiteral("Unsaved"));
    for (auto move : {MoveNextServiceRecord, MovePreviousServiceRecord, MoveFirstServiceRecord, MoveLastServiceRecord})
        move(gCurrentServiceRecord);
    EXPECT_EQ(shown(), QStringLiteral("Unsaved"));
    EXPECT_EQ(GetCurrentServiceRecordIndex(), 0);
    EXPECT_TRUE(IsServiceTableEmpty());
    EXPECT_TRUE(desktop.boxes().isEmpty());
}

TEST_F(ServiceNavigationTest, MovingToAPositionChecksItsRange) {
    openWith({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    MoveNextServiceRecord(gCurrentServiceRecord);
    // The valid range is 1 to 3 here. The values test just below it, a negative number and just
    // above it, and a refused move must leave Beta shown.
    for (qint16 outside : {qint16(0), qint16(-1), qint16(4)}) {
        EXPECT_EQ(MoveToServiceRecordPosition(gCurrentServiceRecord, outside), 1) << outside;
        EXPECT_EQ(shown(), QStringLiteral("Beta"));
    }
    EXPECT_EQ(MoveToServiceRecordPosition(gCurrentServiceRecord, 3), 0);
    EXPECT_EQ(shown(), QStringLiteral("Gamma"));
    expectCursorsTogetherOn(3);
}

TEST_F(ServiceNavigationTest, MovingToAPositionInAnEmptyTableSaysSo) {
    openWith({});
    // An empty table has its own result, 2, although position 1 would otherwise be the lowest
    // valid one; out of range gives 1.
    EXPECT_EQ(MoveToServiceRecordPosition(gCurrentServiceRecord, 1), 2);
}

struct InsertCase {
    const char* label;
    QStringList existing;
    QString name;
};

// GoogleTest finds this overload through the argument's type and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const InsertCase& c, std::ostream* os) {
    *os << c.label;
}

class ServiceInsertTest : public ServiceNavigationTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(ServiceInsertTest, WritesBothHalvesAndShowsTheNewService) {
    const InsertCase& c = GetParam();
    openWith(c.existing);
    ServiceRecord rec = serviceNamed(c.name, QStringLiteral("new-user"), QStringLiteral("new-pw"));
    // Field 25 is Question_Asked, which is stored in ISPDetails2, so the new service has data in
    // both halves.
    SetServiceFieldEncrypted(rec, 25, QStringLiteral("first pet?"), ENC_BLOWFISH);
    // Set to a value other than 0 to show that an insert does not take it over: both the stored
    // row and the record shown must have 0 afterwards.
    rec.AutoFillStatus = 4;
    gCurrentServiceRecord = rec;
    EXPECT_EQ(InsertServiceRecord(gCurrentServiceRecord), 0);
    expectTables(c.existing + QStringList{c.name});
    EXPECT_EQ(decrypted(QStringLiteral("ISPDetails"), QStringLiteral("username")).last(), QStringLiteral("new-user"));
    EXPECT_EQ(decrypted(QStringLiteral("ISPDetails2"), QStringLiteral("Question_Asked")).last(),
              QStringLiteral("first pet?"));
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("AutoFillStatus")).last(), QStringLiteral("0"));
    // A new row is expected to give "(null)" for Spare1, while an update leaves an empty string
    // there.
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("Spare1")).last(), QStringLiteral("(null)"));
    EXPECT_EQ(shown(), c.name);
    // Compared without decrypting, so the record shown after the insert must hold the very same
    // encrypted text as the one passed in.
    EXPECT_EQ(gCurrentServiceRecord.username, rec.username);
    EXPECT_EQ(gCurrentServiceRecord.AutoFillStatus, 0);
    expectCursorsTogetherOn(int(c.existing.size()) + 1);
}

// The cases cover an empty table and names with quotes. A name pasted into SQL text would end at
// its first apostrophe, so these must reach both tables as plain data.
const InsertCase Inserts[] = {
    {"Only", {}, QStringLiteral("Only One")},
    {"Apostrophes", {QStringLiteral("Alpha"), QStringLiteral("Beta")}, QStringLiteral("O'Brien's Bank")},
    {"InjectionShaped", {QStringLiteral("Alpha")}, QStringLiteral("x' OR '1'='1")},
};

INSTANTIATE_TEST_SUITE_P(Services, ServiceInsertTest, ::testing::ValuesIn(Inserts),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ServiceNavigationTest, FailedSecondHalfOfAnInsertLeavesBothTablesAsTheyWere) {
    openWith({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // Standing on row 2 before the failed insert shows that the recordsets return to where they
    // were, not to the first row.
    MoveLastServiceRecord(gCurrentServiceRecord);
    ServiceRecord rec = serviceNamed(QStringLiteral("Gamma"));
    rec.Question_Asked = QString(300, QLatin1Char('x')); // longer than its column
    desktop.answerNextBox(mb::OK, QStringLiteral("Error Updating Record!\r\n"));
    EXPECT_EQ(InsertServiceRecord(rec), 1);
    expectTables({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    EXPECT_EQ(GetServiceRecordCount(), 2);
    expectCursorsTogetherOn(2);
    // One more move proves that the recordsets can still be used after the failure.
    MoveFirstServiceRecord(gCurrentServiceRecord);
    EXPECT_EQ(shown(), QStringLiteral("Alpha"));
}

TEST_F(ServiceNavigationTest, FailedSecondTableWriteRollsBackTheFirst) {
    openWith({QStringLiteral("Alpha")});
    failSecondTableWrites();
    desktop.answerNextBox(mb::OK, QStringLiteral("injected failure"));
    // The assignment yields a reference to gCurrentServiceRecord, so the insert works on the
    // global record itself and not on a temporary.
    EXPECT_EQ(InsertServiceRecord(gCurrentServiceRecord = serviceNamed(QStringLiteral("Beta"))), 1);
    expectTables({QStringLiteral("Alpha")});
}

const QStringList ThreeServices = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};

// The position counts from 1. After a delete the previous service is shown, or the next one if the
// first was deleted, and an empty name means that none is left.
struct PositionCase {
    const char* label;
    QStringList existing;
    qint16 position;
    const char* shownAfterDelete;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.label;
}

// Copies ThreeServices while it is being initialised, so it has to stay below it: globals in one
// source file are initialised from top to bottom.
const PositionCase FirstMiddleLastOnly[] = {
    {"First", ThreeServices, 1, "Beta"},
    {"Middle", ThreeServices, 2, "Alpha"},
    {"Last", ThreeServices, 3, "Beta"},
    {"Only", {QStringLiteral("Alpha")}, 1, ""},
};

class ServicePositionTest : public ServiceNavigationTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ServicePositionTest, UpdateRewritesBothHalvesOfTheShownService) {
    const PositionCase& c = GetParam();
    openWith(c.existing);
    // Gives these columns values other than their defaults, so the checks below can tell what an
    // update keeps (AutoFillFillLevel, AutoFillBrowserOption) from what it clears (Spare1).
    execute(QStringLiteral("UPDATE ISPDetails2 SET AutoFillStatus = 1, AutoFillBrowserOption = 2, "
                           "AutoFillFillLevel = 4, Spare1 = 'old'"));
    ASSERT_EQ(MoveToServiceRecordPosition(gCurrentServiceRecord, c.position), 0);
    // Field 0 is the name, which stays readable. Changing it means both halves must be renamed
    // together, or they would no longer match.
    SetServiceFieldEncrypted(gCurrentServiceRecord, 0, QStringLiteral("Renamed"), ENC_BLOWFISH);
    SetServiceFieldEncrypted(gCurrentServiceRecord, 2, QStringLiteral("changed"), ENC_BLOWFISH);
    // Field 34 is Expires in ISPDetails2, so this edit tests the second half as field 2 tests the
    // first.
    SetServiceFieldEncrypted(gCurrentServiceRecord, 34, QStringLiteral("2030"), ENC_BLOWFISH);
    EXPECT_EQ(UpdateCurrentServiceRecord(gCurrentServiceRecord), 0);

    QStringList expected = c.existing;
    // Position 2, for example, is list index 1, which gives Alpha, Renamed, Gamma.
    expected[c.position - 1] = QStringLiteral("Renamed");
    expectTables(expected);
    EXPECT_EQ(decrypted(QStringLiteral("ISPDetails"), QStringLiteral("username"))[c.position - 1],
              QStringLiteral("changed"));
    EXPECT_EQ(decrypted(QStringLiteral("ISPDetails2"), QStringLiteral("Expires"))[c.position - 1],
              QStringLiteral("2030"));
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("Spare1"))[c.position - 1], QString());
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("AutoFillFillLevel"))[c.position - 1],
              QStringLiteral("4"));
    EXPECT_EQ(shown(), QStringLiteral("Renamed"));
    EXPECT_EQ(gCurrentServiceRecord.AutoFillBrowserOption, 2);
    expectCursorsTogetherOn(c.position);
}

TEST_P(ServicePositionTest, DeleteRemovesBothHalvesAndItsStepsAndShowsItsNeighbour) {
    const PositionCase& c = GetParam();
    openWith(c.existing);
    // One step per service makes the Service_Name column equal to the list of names, so it can be
    // compared with the services that remain.
    for (const QString& name : c.existing)
        addStep(name, 0);
    ASSERT_EQ(MoveToServiceRecordPosition(gCurrentServiceRecord, c.position), 0);
    EXPECT_TRUE(DeleteCurrentServiceRecord(gCurrentServiceRecord));

    QStringList remaining = c.existing;
    // Deleting position 2 removes index 1 and leaves Alpha and Gamma; the steps must shrink to the
    // same two names.
    remaining.removeAt(c.position - 1);
    expectTables(remaining);
    EXPECT_EQ(column(QStringLiteral("AutoFillFields"), QStringLiteral("Service_Name")), remaining);
    EXPECT_EQ(shown(), QString::fromLatin1(c.shownAfterDelete));
    // After the only service is deleted there is no current row to read a field from.
    if (!remaining.isEmpty()) {
        EXPECT_EQ(shownUsername(), QStringLiteral("user-") + shown());
        EXPECT_EQ(gRsISPDetails2->Field(0).toText(), shown());
    }
}

INSTANTIATE_TEST_SUITE_P(Services, ServicePositionTest, ::testing::ValuesIn(FirstMiddleLastOnly),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ServiceNavigationTest, FailedSecondHalfOfAnUpdateLeavesBothTablesAsTheyWere) {
    openWith({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    MoveLastServiceRecord(gCurrentServiceRecord);
    SetServiceFieldEncrypted(gCurrentServiceRecord, 0, QStringLiteral("Renamed"), ENC_BLOWFISH);
    SetServiceFieldEncrypted(gCurrentServiceRecord, 2, QStringLiteral("changed"), ENC_BLOWFISH);
    // Only this field of the second half is too long. The new name and username are valid for the
    // first half, so they would stay in ISPDetails if the update were not undone as a whole.
    gCurrentServiceRecord.Answer_Given = QString(300, QLatin1Char('x'));
    desktop.answerNextBox(mb::OK, QStringLiteral("Error Updating Record!"));
    EXPECT_EQ(UpdateCurrentServiceRecord(gCurrentServiceRecord), 1);
    expectTables({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    EXPECT_EQ(decrypted(QStringLiteral("ISPDetails"), QStringLiteral("username")),
              QStringList({QStringLiteral("user-Alpha"), QStringLiteral("user-Beta")}));
    expectCursorsTogetherOn(2);
}

TEST_F(ServiceNavigationTest, DeleteRefusesWhenTheScreenIsNotOnTheCurrentRows) {
    openWith({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // Differs from the current row only in the case of its first letter, and that is enough to
    // refuse the delete. Finding a service by name, in contrast, ignores case.
    ServiceRecord other = serviceNamed(QStringLiteral("alpha"));
    desktop.answerNextBox(mb::OK,
                          QStringLiteral("Error - File on screen should be aligned with DB! Remove cancelled!"));
    EXPECT_FALSE(DeleteCurrentServiceRecord(other));
    expectTables({QStringLiteral("Alpha"), QStringLiteral("Beta")});
}

TEST_F(ServiceNavigationTest, DeleteRefusesWhenTheSecondHalfIsAnotherService) {
    addServiceFirstHalfOnly(QStringLiteral("Alpha"));
    addServiceFirstHalfOnly(QStringLiteral("Beta"));
    // The second halves are added in the opposite order, so row 1 is Alpha in ISPDetails but Beta
    // in ISPDetails2.
    execute(QStringLiteral("INSERT INTO ISPDetails2 (isp_name) VALUES ('Beta')"));
    execute(QStringLiteral("INSERT INTO ISPDetails2 (isp_name) VALUES ('Alpha')"));
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    // The load reports that the halves differ.
    desktop.answerNextBox(mb::OK, QStringLiteral("297840"));
    LoadCurrentServiceRecord(gCurrentServiceRecord);
    desktop.answerNextBox(mb::OK, QStringLiteral("Remove cancelled!"));
    EXPECT_FALSE(DeleteCurrentServiceRecord(gCurrentServiceRecord));
    // Deleting by position alone would have removed Beta's half here instead of Alpha's.
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("isp_name")),
              QStringList({QStringLiteral("Beta"), QStringLiteral("Alpha")}));
}

TEST_F(ServiceNavigationTest, FailedSecondHalfOfADeleteLeavesBothTablesAndTheStepsAsTheyWere) {
    openWith({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    addStep(QStringLiteral("Beta"), 0);
    MoveLastServiceRecord(gCurrentServiceRecord);
    // Added after the services and the step are in place, so that the delete is the first change
    // the triggers refuse.
    failSecondTableWrites();
    desktop.answerNextBox(mb::OK, QStringLiteral("Error Deleting User Record!"));
    EXPECT_FALSE(DeleteCurrentServiceRecord(gCurrentServiceRecord));
    expectTables({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // The step belongs to the same unit of work: it must still be there when the service could not
    // be deleted.
    EXPECT_EQ(column(QStringLiteral("AutoFillFields"), QStringLiteral("Service_Name")),
              QStringList{QStringLiteral("Beta")});
    expectCursorsTogetherOn(2);
    EXPECT_EQ(shown(), QStringLiteral("Beta"));
}

TEST_F(ServiceNavigationTest, FindingByNameIgnoresCaseAndTouchesOnlyThatName) {
    openWith({QStringLiteral("Alpha"), QStringLiteral("Bob's Bank"), QStringLiteral("Gamma")});
    MoveLastServiceRecord(gCurrentServiceRecord);
    EXPECT_TRUE(GoToServiceRecordByName(gCurrentServiceRecord, serviceNamed(QStringLiteral("BOB'S BANK"))));
    EXPECT_EQ(shown(), QStringLiteral("Bob's Bank"));
    expectCursorsTogetherOn(2);

    // Changes the record only in memory. The failed search below is expected to show the stored
    // username again, so this edit is dropped.
    gCurrentServiceRecord.username = QStringLiteral("unsaved");
    // Pasted into a query, this text would make the condition true for any row, so a result of
    // false shows it is compared as a name.
    EXPECT_FALSE(GoToServiceRecordByName(gCurrentServiceRecord, serviceNamed(QStringLiteral("x' OR '1'='1"))));
    EXPECT_EQ(shown(), QStringLiteral("Bob's Bank"));
    EXPECT_EQ(shownUsername(), QStringLiteral("user-Bob's Bank"));
    expectCursorsTogetherOn(2);
}

TEST_F(ServiceNavigationTest, NameExistsIgnoresCaseAndLeavesTheCurrentService) {
    openWith({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    EXPECT_TRUE(ServiceNameExists(QStringLiteral("bEtA")));
    EXPECT_FALSE(ServiceNameExists(QStringLiteral("Beta'--")));
    // The beginning of a name is not a match; the whole name has to be equal apart from case.
    EXPECT_FALSE(ServiceNameExists(QStringLiteral("Bet")));
    EXPECT_EQ(GetCurrentServiceRecordIndex(), 1);
    EXPECT_EQ(shown(), QStringLiteral("Alpha"));
}

TEST_F(ServiceNavigationTest, MissingSecondTableWarnsOnEveryMove) {
    // ISPDetails gets a row while ISPDetails2 has none to go with it. openWith is not used,
    // because its load would raise a box before the moves under test.
    addServiceFirstHalfOnly(QStringLiteral("Alpha"));
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    desktop.answerNextBox(mb::OK, QStringLiteral("Database Synchronisation Error!"));
    desktop.answerNextBox(mb::OK, QStringLiteral("Database Syncronisation Error 297840!"));
    MoveNextServiceRecord(gCurrentServiceRecord);
    // Going to a position raises three boxes where the single step above raised two, so the queue
    // must hold exactly these, in this order.
    desktop.answerNextBox(mb::OK, QStringLiteral("12353"));
    desktop.answerNextBox(mb::OK, QStringLiteral("12353"));
    desktop.answerNextBox(mb::OK, QStringLiteral("297840"));
    // The missing half causes warnings only: the move still succeeds and shows the name from
    // ISPDetails.
    EXPECT_EQ(MoveToServiceRecordPosition(gCurrentServiceRecord, 1), 0);
    EXPECT_EQ(shown(), QStringLiteral("Alpha"));
}

TEST_F(ServiceNavigationTest, ASecondHalfOfAnotherServiceIsShownBlankAndNeverOverwritten) {
    openWith({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    execute(QStringLiteral("UPDATE ISPDetails2 SET isp_name = 'Gamma', Answer_Given = 'gamma answer' "
                           "WHERE isp_name = 'Beta'"));
    // The recordsets are opened again so that they pick up the rows changed by the SQL above.
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    desktop.answerNextBox(mb::OK, QStringLiteral("297840"));
    EXPECT_EQ(MoveToServiceRecordPosition(gCurrentServiceRecord, 2), 0);
    // Checked at this point to prove that the warning came from the move, before the next box is
    // queued for the update.
    EXPECT_TRUE(desktop.allAnswersUsed());
    EXPECT_EQ(shown(), QStringLiteral("Beta"));
    // Runs over the fields that belong to ISPDetails2. They must be blank, or Gamma's answer would
    // appear under Beta and could be saved there.
    for (int index = ServiceRecord::FirstSecondTableField; index < ServiceRecord::FieldCount; ++index)
        EXPECT_EQ(gCurrentServiceRecord.field(index), QString()) << index;

    ServiceRecord edited = serviceNamed(QStringLiteral("Beta"), QStringLiteral("new user"));
    // Field 26 is Answer_Given, the column that holds Gamma's text, so a wrong write would replace
    // it.
    SetServiceFieldEncrypted(edited, 26, QStringLiteral("beta answer"), ENC_BLOWFISH);
    desktop.answerNextBox(mb::OK, QStringLiteral("297840"));
    EXPECT_EQ(UpdateCurrentServiceRecord(edited), 1);

    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("isp_name")), (QStringList{"Alpha", "Gamma"}));
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("Answer_Given")).last(),
              QStringLiteral("gamma answer"));
    // The first half is refused as well: "new user" must not be stored when the second half can't
    // be.
    EXPECT_EQ(decrypted(QStringLiteral("ISPDetails"), QStringLiteral("username")).last(), QStringLiteral("user-Beta"));
}

} // namespace
