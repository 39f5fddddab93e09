/*
 * Checks the functions that fill a list control from the tables of services, personal details and
 * credit cards. Each test adds rows, opens the recordsets, calls a fill function on a ComboBoxList
 * and reads the result back from the combo box behind it. Leftover entries are often put in the
 * box first, to show whether a fill replaces or keeps them. Several tests also move the recordset
 * beforehand and check that filling the list leaves it on the same row.
 */
#include "UserDbFixture.h"

#include "platform/desktop/MsgBox.h"
#include "platform/jet/Database.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/FormFillerIdentifierLists.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/ListControl.h"
#include "userdb/ServiceNameLists.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"

#include <QComboBox>

namespace {

class NameListsTest : public UserDbTest {
protected:
    // Reads the combo box itself, not the ComboBoxList, so the tests see what really reached the
    // widget.
    QStringList entries() const {
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        return items;
    }

    // Usernames are matched to names by index, and value() gives an empty string where the second
    // list is shorter. Rows have to be added before the recordsets are opened and the first
    // service is loaded.
    void openServices(const QStringList& names, const QStringList& usernames) {
        for (qsizetype i = 0; i < names.size(); ++i)
            addService(names[i], usernames.value(i));
        ASSERT_EQ(OpenServiceRecordsets(), 0);
        LoadCurrentServiceRecord(gCurrentServiceRecord);
    }

    QComboBox box;
    // Holds on to box, so it must be declared after it: members are constructed in order of
    // declaration.
    ComboBoxList list{box};
};

TEST_F(NameListsTest, ServiceNamesReplaceTheListInRowOrderAndKeepTheCurrentService) {
    openServices({QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid's")}, {});
    // Leaves the first row, so that a fill which ended on row 1 would be noticed.
    MoveNextServiceRecord(gCurrentServiceRecord);
    box.addItem(QStringLiteral("stale"));
    FillServiceNameList(list);
    EXPECT_EQ(entries(), QStringList({QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid's")}));
    EXPECT_EQ(GetCurrentServiceRecordIndex(), 2);
    EXPECT_EQ(gCurrentServiceRecord.isp_name, QStringLiteral("Alpha"));
}

TEST_F(NameListsTest, AnEmptyServiceTableEmptiesTheNameList) {
    openServices({}, {});
    box.addItem(QStringLiteral("deleted service"));
    FillServiceNameList(list);
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(NameListsTest, OtherUsernamesAreListedOnceEachAfterTheHeading) {
    openServices(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")},
        {QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("ann"), QString(), QStringLiteral("Ann")});
    execute(QStringLiteral("INSERT INTO ISPDetails (isp_name) VALUES ('F')"));
    // The row for F was added by SQL behind the open recordset, which needs a requery to include
    // it.
    gRsISPDetails->Requery();
    // F has no second half: the last second-half row is E's, which the load reports.
    desktop.answerNextBox(mb::OK, QStringLiteral("297840"));
    MoveLastServiceRecord(gCurrentServiceRecord);
    // setEditText works only on an editable combo box, and the typed text is needed to show that
    // the fill clears it.
    box.setEditable(true);
    box.setEditText(QStringLiteral("typed"));
    EXPECT_EQ(FillOtherUsernamesCombo(list), 0);
    // Six services give three names: the second ann is a duplicate, D and F have no username, and
    // Ann counts as different because case matters.
    EXPECT_EQ(entries(), QStringList({QStringLiteral("------------Other Username's in use:------------"), QString(),
                                      QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("Ann")}));
    EXPECT_EQ(box.currentText(), QString());
    EXPECT_EQ(GetCurrentServiceRecordIndex(), 6);
}

TEST_F(NameListsTest, OtherUsernamesLeaveTheBoxAloneWithoutServices) {
    openServices({}, {});
    box.addItem(QStringLiteral("kept"));
    // Unlike FillServiceNameList, which empties the box, this returns 2 and keeps the old entries.
    EXPECT_EQ(FillOtherUsernamesCombo(list), 2);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("kept")});
}

TEST_F(NameListsTest, IdentifiersAreListedInRowOrderAndAnEmptyTableEmptiesTheList) {
    for (const char* identifier : {"Home", "Work"})
        gUserDB->Execute(QStringLiteral("INSERT INTO Personal_Details (Record_Number, Personal_Record_Identifier) "
                                        "VALUES (1, ?)"),
                         {QString::fromLatin1(identifier)});
    // Record 3 has a NULL identifier and record 4 an empty one; together they add just one blank
    // entry.
    execute(QStringLiteral("INSERT INTO Personal_Details (Record_Number) VALUES (3)"));
    execute(QStringLiteral("INSERT INTO Personal_Details (Record_Number, Personal_Record_Identifier) VALUES (4, '')"));
    ASSERT_EQ(OpenFormFillerRecordsets(), 0);
    gRsPersonalDetails->MoveLast();
    box.addItem(QStringLiteral("stale"));
    FillPersonalRecordIdentifierCombo(list);
    EXPECT_EQ(entries(), QStringList({QStringLiteral("Home"), QStringLiteral("Work"), QString()}));
    // AbsolutePosition counts from 0, so 3 is the last of four rows, where MoveLast had put it.
    EXPECT_EQ(gRsPersonalDetails->AbsolutePosition(), 3);

    execute(QStringLiteral("DELETE FROM Personal_Details"));
    gRsPersonalDetails->Requery();
    FillPersonalRecordIdentifierCombo(list);
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(NameListsTest, CardIdentifiersAreListedInRowOrder) {
    ASSERT_EQ(OpenFormFillerRecordsets(), 0);
    box.addItem(QStringLiteral("stale"));
    FillCardIdentifierCombo(list);
    EXPECT_TRUE(entries().isEmpty()) << "no cards leave no entries";
    for (const char* identifier : {"Visa", "Store card"}) {
        FormFillerRecord rec;
        // The card count goes in with the new record and is copied back after the insert, so the
        // second card starts from the count the first one left.
        rec.NumberOfCCRecords = gFormFillerRecord.NumberOfCCRecords;
        rec.CreditCardDetails.Card_Identifier = QString::fromLatin1(identifier);
        ASSERT_EQ(InsertCreditCardRecord(rec), 0);
        gFormFillerRecord.NumberOfCCRecords = rec.NumberOfCCRecords;
    }
    gRsCreditCardDetails->MoveFirst();
    FillCardIdentifierCombo(list);
    EXPECT_EQ(entries(), QStringList({QStringLiteral("Visa"), QStringLiteral("Store card")}));
    EXPECT_EQ(gRsCreditCardDetails->AbsolutePosition(), 0);
}

} // namespace
