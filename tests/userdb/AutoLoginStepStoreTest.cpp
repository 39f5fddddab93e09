/*
 * Checks how recorded login steps are saved, loaded, renamed and deleted as rows of
 * AutoFillFields, and how the settings that go with them reach ISPDetails2. A typical test puts
 * rows in with addStep, calls a store function and reads the table back in stored order, so both
 * the result code and the rows left behind are compared. The codes are 0 for success, 1 for a
 * failure or refusal announced by a message box, and 4 when no step matches. The answer to an
 * expected box has to be queued before the call that raises it.
 */
#include "UserDbFixture.h"

#include "platform/desktop/MsgBox.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

namespace {

// Adds a builder for steps and a reader for stored rows to the shared database fixture. Built
// steps carry field IDs such as new0 while rows from addStep carry id0, so a listing tells saved
// rows from those that were there before.
class AutoLoginStepStoreTest : public UserDbTest {
protected:
    void TearDown() override {
        // The text source is set through a free function and outlives the fixture object. Left in
        // place, the lambda of one test would go on supplying values such as shown3 to later
        // tests, and the one that runs without the password screen would not get the current
        // service's value.
        SetShownFieldTextSource(nullptr);
        UserDbTest::TearDown();
    }

    // The position is worked into the ID and the value: position 2 gives new2 and value2. The
    // remaining members are fixed, so tests that need a different one change it after the call.
    static clsAutoFillTableType step(const QString& service, qint16 position) {
        clsAutoFillTableType s;
        s.Service_Name = service;
        s.Event_Order_Position = position;
        s.Associated_Field = 2;
        s.Field_ID = QStringLiteral("new%1").arg(position);
        s.Field_Element = QStringLiteral("INPUT");
        s.Field_Type = QStringLiteral("TEXT");
        s.Value_To_Set = QStringLiteral("value%1").arg(position);
        s.CheckBox_Value = true;
        s.Parent_Frame_Number = 3;
        s.Image_Alternative = QStringLiteral("alt");
        s.Page_Number = 2;
        return s;
    }

    // Service name and field ID of every step row, in stored order.
    QStringList stepRows() const {
        // The two columns are read separately and paired by index, which relies on both reads
        // returning the same rows in the same order.
        const QStringList names = column(QStringLiteral("AutoFillFields"), QStringLiteral("Service_Name"));
        const QStringList ids = column(QStringLiteral("AutoFillFields"), QStringLiteral("Field_ID"));
        QStringList rows;
        for (qsizetype i = 0; i < names.size(); ++i)
            rows << names[i] + u'/' + ids[i];
        return rows;
    }
};

TEST_F(AutoLoginStepStoreTest, SavingReplacesTheServicesStepsInElementOrder) {
    addStep(QStringLiteral("Bank"), 0);
    addStep(QStringLiteral("Other"), 0);
    addStep(QStringLiteral("Bank"), 1);
    // The positions run 0, 2, 1, so the outcome tells list order from position order: the rows end
    // up as new0, new2, new1. The old Bank rows go and the new ones are added at the end, which is
    // why Other/id0, once in the middle, comes first.
    const QList<clsAutoFillTableType> steps = {step(QStringLiteral("Bank"), 0), step(QStringLiteral("Bank"), 2),
                                               step(QStringLiteral("Bank"), 1)};
    EXPECT_EQ(SaveAutoLoginFields(steps), 0);
    EXPECT_EQ(stepRows(), QStringList({QStringLiteral("Other/id0"), QStringLiteral("Bank/new0"),
                                       QStringLiteral("Bank/new2"), QStringLiteral("Bank/new1")}));
    // A ticked check box is stored as -1, not 1. The last row is the step with position 1, since
    // it was last in the list.
    EXPECT_EQ(column(QStringLiteral("AutoFillFields"), QStringLiteral("Checkbox_Value")).last(), QStringLiteral("-1"));
    EXPECT_EQ(column(QStringLiteral("AutoFillFields"), QStringLiteral("Parent_Frame_Number")).last(),
              QStringLiteral("3"));
}

TEST_F(AutoLoginStepStoreTest, AFailedSaveKeepsTheOldRecording) {
    addStep(QStringLiteral("Bank"), 0);
    addStep(QStringLiteral("Bank"), 1);
    QList<clsAutoFillTableType> steps = {step(QStringLiteral("Bank"), 0), step(QStringLiteral("Bank"), 1)};
    // The first step is valid and only the second, with its ID of 249 characters, makes the save
    // fail. The old rows must both survive, so neither the removal of id0 and id1 nor the write of
    // new0 may remain in the table.
    steps[1].Field_ID = QString(249, QLatin1Char('x'));
    desktop.answerNextBox(mb::OK, QStringLiteral("Error writing Autofill data!"));
    EXPECT_EQ(SaveAutoLoginFields(steps), 1);
    EXPECT_EQ(stepRows(), QStringList({QStringLiteral("Bank/id0"), QStringLiteral("Bank/id1")}));
}

TEST_F(AutoLoginStepStoreTest, LoadingOrdersTheStepsByPosition) {
    // Stored order is 3, 0, 1, 2, 4, so the ascending result has to come from sorting. The SELECT
    // element keeps the stored values in play, because a text or password INPUT could have its
    // value replaced on loading.
    for (int position : {3, 0, 1, 2, 4})
        addStep(QStringLiteral("Bank"), position, QStringLiteral("SELECT"));
    addStep(QStringLiteral("Other"), 0);
    // This entry must be gone after a successful load: the list is replaced, not appended to, and
    // its Actioned mark does not carry over to the loaded steps.
    QList<clsAutoFillTableType> steps = {step(QStringLiteral("stale"), 9)};
    steps[0].Actioned = true;
    // The lower-case name still finds the steps of Bank, and the loaded steps keep the stored
    // spelling.
    ASSERT_EQ(LoadAutoLoginFields(QStringLiteral("bank"), steps), 0);
    ASSERT_EQ(steps.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(steps[i].Event_Order_Position, i);
        EXPECT_EQ(steps[i].Field_ID, QStringLiteral("id%1").arg(i));
        EXPECT_EQ(steps[i].Value_To_Set, QStringLiteral("stored%1").arg(i));
        EXPECT_FALSE(steps[i].Actioned);
        EXPECT_EQ(steps[i].Page_Number, 1);
        EXPECT_EQ(steps[i].Service_Name, QStringLiteral("Bank"));
    }
}

TEST_F(AutoLoginStepStoreTest, TextAndPasswordBoxesTakeTheShownFieldOthersKeepTheirValue) {
    // The value is replaced only for an INPUT of type TEXT or PASSWORD, compared without regard to
    // case, whose field index is in range. Row 0 has index 3 and becomes shown3, and index 0 is
    // valid too. Row 3 is a check box and keeps stored3, while -1 and 35 lie outside the range and
    // leave stored6 and stored7.
    const struct {
        const char* element;
        const char* type;
        int field;
        const char* expected;
    } cases[] = {
        {"input", "password", 3, "shown3"},  {"INPUT", "Text", 2, "shown2"},       {"INPUT", "TEXT", 0, "shown0"},
        {"INPUT", "CHECKBOX", 2, "stored3"}, {"SELECT", "TEXT", 2, "stored4"},     {"A", "", 2, "stored5"},
        {"INPUT", "TEXT", -1, "stored6"},    {"INPUT", "PASSWORD", 35, "stored7"},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
        addStep(QStringLiteral("Bank"), i, QString::fromLatin1(cases[i].element), QString::fromLatin1(cases[i].type),
                cases[i].field);
    // The index comes back as part of the text, so a step that took the wrong field would show it
    // in its value.
    SetShownFieldTextSource([](int index) { return QStringLiteral("shown%1").arg(index); });
    QList<clsAutoFillTableType> steps;
    ASSERT_EQ(LoadAutoLoginFields(QStringLiteral("Bank"), steps), 0);
    ASSERT_EQ(steps.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(steps[i].Value_To_Set, QString::fromLatin1(cases[i].expected)) << i;
}

TEST_F(AutoLoginStepStoreTest, WithoutThePasswordScreenTheShownFieldIsTheCurrentServicesValue) {
    addStep(QStringLiteral("Bank"), 0, QStringLiteral("INPUT"), QStringLiteral("PASSWORD"), 3);
    // With no text source set, field index 3 is answered from this global record, so it must be
    // filled before the load.
    gCurrentServiceRecord = serviceNamed(QStringLiteral("Bank"), QStringLiteral("ann"), QStringLiteral("pw-ann"));
    QList<clsAutoFillTableType> steps;
    ASSERT_EQ(LoadAutoLoginFields(QStringLiteral("Bank"), steps), 0);
    EXPECT_EQ(steps[0].Value_To_Set, QStringLiteral("pw-ann"));
}

TEST_F(AutoLoginStepStoreTest, AServiceWithoutStepsLoadsNothingSilently) {
    addStep(QStringLiteral("Bank"), 0);
    QList<clsAutoFillTableType> steps = {step(QStringLiteral("kept"), 0)};
    // The quotes are part of the name being looked up. If they were read as SQL, the condition
    // would hold for each row and Bank's step would be loaded. Instead the result is 4, no box is
    // queued or needed, and the caller's list keeps its old entry.
    EXPECT_EQ(LoadAutoLoginFields(QStringLiteral("Bank' OR '1'='1"), steps), 4);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0].Service_Name, QStringLiteral("kept"));
}

TEST_F(AutoLoginStepStoreTest, ANameWithAnApostropheTouchesOnlyItsOwnSteps) {
    const QString name = QStringLiteral("Bob's Bank");
    // The rows of Bob stand before and after the one for Bob's Bank. A name cut off at the
    // apostrophe would hit them, so both must come through the save, rename and delete below
    // unchanged.
    addStep(QStringLiteral("Bob"), 0);
    addStep(name, 0);
    addStep(QStringLiteral("Bob"), 1);
    ASSERT_EQ(SaveAutoLoginFields({step(name, 0), step(name, 1)}), 0);
    EXPECT_EQ(stepRows(), QStringList({QStringLiteral("Bob/id0"), QStringLiteral("Bob/id1"),
                                       QStringLiteral("Bob's Bank/new0"), QStringLiteral("Bob's Bank/new1")}));
    QList<clsAutoFillTableType> steps;
    ASSERT_EQ(LoadAutoLoginFields(name, steps), 0);
    EXPECT_EQ(steps.size(), 2);
    // The address is kept in the start step, so saved steps with a position 0 have to exist before
    // it can be set.
    EXPECT_EQ(SetAutoLoginURL(name, QStringLiteral("https://bob.example/login")), 0);
    QString url;
    qint16 type = 0;
    EXPECT_EQ(GetAutoLoginURLAndType(name, url, type), 0);
    EXPECT_EQ(url, QStringLiteral("https://bob.example/login"));
    EXPECT_EQ(RenameAutoLoginService(name, QStringLiteral("Bob's New")), 0);
    EXPECT_EQ(column(QStringLiteral("AutoFillFields"), QStringLiteral("Service_Name")),
              QStringList({QStringLiteral("Bob"), QStringLiteral("Bob"), QStringLiteral("Bob's New"),
                           QStringLiteral("Bob's New")}));
    EXPECT_EQ(DeleteAutoLoginFields(serviceNamed(QStringLiteral("Bob's New"))), 0);
    EXPECT_EQ(stepRows(), QStringList({QStringLiteral("Bob/id0"), QStringLiteral("Bob/id1")}));
}

TEST_F(AutoLoginStepStoreTest, TheStartStepGivesTheAddressAndTheLoginType) {
    // Only the exact upper-case NETWORK gives login type 2. Other types, including lower-case
    // network and empty text, give 1.
    const struct {
        const char* type;
        qint16 expected;
    } cases[] = {{"NETWORK", 2}, {"network", 1}, {"TEXT", 1}, {"", 1}};
    int n = 0;
    for (const auto& c : cases) {
        const QString service = QStringLiteral("service %1").arg(++n);
        // Position 1 is stored first, so taking the first row found would return id1. The start
        // step is the one with position 0, and its field ID serves as the address.
        addStep(service, 1);
        addStep(service, 0, QStringLiteral("INPUT"), QString::fromLatin1(c.type));
        QString url;
        qint16 loginType = 0;
        EXPECT_EQ(GetAutoLoginURLAndType(service, url, loginType), 0);
        EXPECT_EQ(url, QStringLiteral("id0"));
        EXPECT_EQ(loginType, c.expected) << c.type;
    }
}

TEST_F(AutoLoginStepStoreTest, WithoutAStartStepNothingIsReadOrWritten) {
    addStep(QStringLiteral("Bank"), 1);
    // When there is no start step the address is still cleared, but the login type keeps the
    // caller's 7. A caller has to check the result code before using either.
    QString url = QStringLiteral("old");
    qint16 loginType = 7;
    EXPECT_EQ(GetAutoLoginURLAndType(QStringLiteral("Bank"), url, loginType), 4);
    EXPECT_EQ(url, QString());
    EXPECT_EQ(loginType, 7);
    // Setting the address changes an existing start step and does not create one, so the single
    // row stays as it was.
    EXPECT_EQ(SetAutoLoginURL(QStringLiteral("Bank"), QStringLiteral("https://x.example")), 4);
    EXPECT_EQ(stepRows(), QStringList{QStringLiteral("Bank/id1")});
}

TEST_F(AutoLoginStepStoreTest, RenameAndDeleteRefuseEmptyNamesAndReportNoSteps) {
    addStep(QStringLiteral("Bank"), 0);
    // An empty name is refused on either side of the rename, and each refusal raises its own box.
    // An unknown but non-empty name, further down, only returns 4 without a box.
    desktop.answerNextBox(mb::OK, QStringLiteral("Cannot change or set to empty string."));
    EXPECT_EQ(RenameAutoLoginService(QStringLiteral("Bank"), QString()), 1);
    desktop.answerNextBox(mb::OK, QStringLiteral("Cannot change or set to empty string."));
    EXPECT_EQ(RenameAutoLoginService(QString(), QStringLiteral("New")), 1);
    desktop.answerNextBox(mb::OK, QStringLiteral("No string provided for service name delete."));
    EXPECT_EQ(DeleteAutoLoginFields(ServiceRecord()), 1);
    EXPECT_EQ(RenameAutoLoginService(QStringLiteral("Nobody"), QStringLiteral("New")), 4);
    EXPECT_EQ(DeleteAutoLoginFields(serviceNamed(QStringLiteral("Nobody"))), 4);
    EXPECT_EQ(stepRows(), QStringList{QStringLiteral("Bank/id0")});
    EXPECT_EQ(desktop.boxes()[0].style, mb::Critical);
}

TEST_F(AutoLoginStepStoreTest, StatusGoesIntoTheCurrentServicesSecondHalf) {
    addService(QStringLiteral("Alpha"));
    addService(QStringLiteral("Beta"));
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    // Makes Beta the current record. Alpha's zeros in the checks below show that the save touches
    // this one row and not the first or both.
    MoveLastServiceRecord(gCurrentServiceRecord);
    gCurrentServiceRecord.AutoFillStatus = 1;
    gCurrentServiceRecord.AutoFillBrowserOption = 8;
    gCurrentServiceRecord.AutoFillFillLevel = 2;
    EXPECT_EQ(SaveAutoLoginStatus(gCurrentServiceRecord), 0);
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("AutoFillStatus")),
              QStringList({QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("AutoFillBrowserOption")),
              QStringList({QStringLiteral("0"), QStringLiteral("8")}));
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("AutoFillFillLevel")),
              QStringList({QStringLiteral("0"), QStringLiteral("2")}));
}

TEST_F(AutoLoginStepStoreTest, AStatusTheColumnCannotHoldKeepsThePreviousValues) {
    addService(QStringLiteral("Alpha"));
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    gCurrentServiceRecord.AutoFillStatus = 1;
    // The status of 1 would fit by itself, but 70000 is more than the browser option column takes.
    // The status must therefore stay 0 too, as the settings are written as one edit.
    gCurrentServiceRecord.AutoFillBrowserOption = 70000;
    desktop.answerNextBox(mb::OK, QStringLiteral("Error writing Autofill data!"));
    EXPECT_EQ(SaveAutoLoginStatus(gCurrentServiceRecord), 1);
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("AutoFillStatus")),
              QStringList{QStringLiteral("0")});
    // The failed edit must have been given up, otherwise the recordset would still be in edit mode
    // when the next caller uses it.
    EXPECT_EQ(gRsISPDetails2->GetEditMode(), jet::EditMode::None);
}

TEST_F(AutoLoginStepStoreTest, ANewRecordingReplacesTheStepsAndSettingsTogetherOrNotAtAll) {
    addService(QStringLiteral("Bank"));
    addStep(QStringLiteral("Bank"), 0);
    addStep(QStringLiteral("Bank"), 1);
    addStep(QStringLiteral("Other"), 0);
    ASSERT_EQ(OpenServiceRecordsets(), 0);
    // The erase at the end is given no step list, so the name in the record is what ties it to
    // Bank's rows.
    gCurrentServiceRecord.isp_name = QStringLiteral("Bank");
    gCurrentServiceRecord.AutoFillStatus = 1;
    QList<clsAutoFillTableType> steps = {step(QStringLiteral("Bank"), 1), step(QStringLiteral("Bank"), 0)};
    // The failure lies in the steps, yet the status in ISPDetails2 must also stay 0, because both
    // tables change in one unit.
    steps[0].Field_ID = QString(249, QLatin1Char('x'));
    desktop.answerNextBox(mb::OK, QStringLiteral("Error writing Autofill data!"));
    EXPECT_EQ(ReplaceAutoLoginRecording(gCurrentServiceRecord, steps), 1);
    EXPECT_EQ(stepRows(),
              QStringList({QStringLiteral("Bank/id0"), QStringLiteral("Bank/id1"), QStringLiteral("Other/id0")}));
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("AutoFillStatus")),
              QStringList{QStringLiteral("0")});

    // The same record and list are used again with only the ID corrected. Position 1 comes first
    // in the list and is stored first, as Bank/user ahead of Bank/new0.
    steps[0].Field_ID = QStringLiteral("user");
    EXPECT_EQ(ReplaceAutoLoginRecording(gCurrentServiceRecord, steps), 0);
    EXPECT_EQ(stepRows(),
              QStringList({QStringLiteral("Other/id0"), QStringLiteral("Bank/user"), QStringLiteral("Bank/new0")}));
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("AutoFillStatus")),
              QStringList{QStringLiteral("1")});

    // Erasing removes the steps and also writes the settings from the record, so the new status of
    // 2 must arrive in the same call.
    gCurrentServiceRecord.AutoFillStatus = 2;
    EXPECT_EQ(EraseAutoLoginRecording(gCurrentServiceRecord), 0);
    EXPECT_EQ(stepRows(), QStringList{QStringLiteral("Other/id0")});
    EXPECT_EQ(column(QStringLiteral("ISPDetails2"), QStringLiteral("AutoFillStatus")),
              QStringList{QStringLiteral("2")});
}

} // namespace
