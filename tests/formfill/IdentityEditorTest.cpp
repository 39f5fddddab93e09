/*
 * Drives the identity and card editor with clicks, keys and direct handler calls, then reads the
 * records back from the user database to check what was written. A test opens the editor on a tab
 * in insert or edit mode, queues the answers to the message boxes it expects, saves or closes, and
 * compares the stored records and gFormFillerRecord, the record being shown. Answers have to be
 * queued before the action that raises the box. Tests that type keys need the editor as the active
 * window, since keys go to the focused control. Where cases share one fixture, the database or the
 * main window is put back in step between them.
 */
#include "FormFillerFixture.h"

#include "formfill/frmAutoFillerInsert.h"
#include "shell/SessionState.h"
#include "support/UserInput.h"
#include "userdb/FormFillerNavigation.h"
#include "userdb/UserDatabaseSession.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

class IdentityEditorTest : public FormFillerTest {
protected:
    void SetUp() override {
        FormFillerTest::SetUp();
        // The tests rely on these two calls giving the identities id1 and id2 and the card card1,
        // with First1 and c1 as the first name and comments of id1. Other counts would break the
        // expected lists.
        addIdentities(2);
        addCards(1);
    }

    // The editor as the form filler opens it: on the tab shown, to insert or to edit.
    static std::unique_ptr<frmAutoFillerInsert> openEditor(bool insert, int tab) {
        // The tab and the mode are set before the editor is constructed, as it takes no arguments
        // that could tell it either. Tabs 0 to 2 belong to the identity's pages 1 to 3 and tab 3
        // to the card's page 4. The mode flag is global and outlives the editor, so it is set on
        // each opening.
        window().SSTab2->setCurrentIndex(tab);
        gInsertEditMode = insert ? 1 : 0;
        auto editor = std::make_unique<frmAutoFillerInsert>();
        editor->show();
        return editor;
    }

    // The editor made the active window, so keys go where its focus is, as a user's do.
    static std::unique_ptr<frmAutoFillerInsert> openActiveEditor(bool insert, int tab) {
        auto editor = openEditor(insert, tab);
        activateWindow(*editor);
        return editor;
    }

    // A click on control, then keys to whatever has the focus.
    static void clickAndType(QWidget* control, const QString& text) {
        // The point near the top left corner lands in the text part of an editable list, away from
        // its arrow at the right. Text already in the box stays; the keys are inserted where the
        // click puts the cursor.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
        userinput::type(text);
    }

    // Clicks the save button; the box it shows must hold message.
    void clickSave(frmAutoFillerInsert& editor, const QString& message) {
        // The box is raised and answered while the click is still being handled, so the answer has
        // to be waiting beforehand. Checking afterwards that it was used proves that the box did
        // appear.
        user.answerNextBox(mb::OK, message);
        QTest::mouseClick(editor.cmdSaveExit, Qt::LeftButton);
        EXPECT_TRUE(user.allAnswersUsed());
    }

    // The identity's comments box, whatever kind of box it is.
    static QWidget* commentsBox(frmAutoFillerInsert& editor) {
        // Found by object name, and null if the editor has no such child. Callers that need the
        // text or the viewport cast the result to QPlainTextEdit themselves.
        return editor.findChild<QWidget*>(QStringLiteral("txtInfo201"));
    }

    // The stored identity (or card) of that identifier, read into a record of its own.
    static FormFillerRecord stored(const QString& identifier, bool card = false) {
        FormFillerRecord rec;
        // A failed lookup is reported with the identifier but does not stop the test: rec is still
        // returned, and the caller's later checks run on whatever the lookup left in it.
        EXPECT_TRUE(card ? GoToCreditCardRecordByIdentifier(rec, identifier)
                         : GoToPersonalRecordByIdentifier(rec, identifier))
            << identifier.toStdString();
        return rec;
    }
};

TEST_F(IdentityEditorTest, SaveChecksTheIdentifierAndTheAgeBeforeAnythingIsWritten) {
    const QStringList identities = {QStringLiteral("id1"), QStringLiteral("id2")};
    // Each row is one attempt to save. Identifiers are compared without regard to letter case, so
    // ID1 clashes with id1 on insert, yet an edited identity may change the case of its own name.
    const struct {
        const char* name;
        bool insert;
        int tab;
        const char* identifier;
        // Ignored for cards. The number at the start counts: 12abc is stored as 12 and abc as 0,
        // whereas 40000 is above the 16-bit maximum of 32767 and the insert is reported as failed.
        const char* age;
        // In the order the boxes appear. A pasted identifier with forbidden characters gives two:
        // the notice about the characters, then the report that the record was inserted.
        QStringList messages;
        bool saved;
        // A refused identity ends on page 1, which holds the identifier, even when the editor was
        // opened on tab 2. A card stays on page 4, and the edit opened on tab 1 and saved is still
        // on page 2.
        qint16 pageAfter;
        // An inserted identifier has to be the last in its list, because the clean-up below picks
        // the record to delete with last().
        QStringList identitiesAfter;
        QStringList cardsAfter;
        int storedAge = -1; // -1: not looked at
    } cases[] = {
        {"identity without identifier, from page 3",
         true,
         2,
         "",
         "",
         {"You cannot enter an Identity record without"},
         false,
         1,
         identities,
         {"card1"}},
        {"card without identifier",
         true,
         3,
         "",
         "",
         {"You cannot enter a Credit Card record without"},
         false,
         4,
         identities,
         {"card1"}},
        {"identity differing in case only, inserted",
         true,
         0,
         "ID1",
         "",
         {"An Identity record already exists"},
         false,
         1,
         identities,
         {"card1"}},
        {"card differing in case only, inserted",
         true,
         3,
         "CARD1",
         "",
         {"An Credit Card record already exists"},
         false,
         4,
         identities,
         {"card1"}},
        {"identity's own name in other letter case, edited",
         false,
         1,
         "ID1",
         " 0",
         {"Record Amended!"},
         true,
         2,
         {"ID1", "id2"},
         {"card1"}},
        {"identity renamed to another's name",
         false,
         0,
         "Id2",
         " 0",
         {"You have edited the 'Record Identifier'"},
         false,
         1,
         identities,
         {"card1"}},
        {"age with letters after the number",
         true,
         0,
         "aged",
         "12abc",
         {"Record Inserted!"},
         true,
         1,
         {"id1", "id2", "aged"},
         {"card1"},
         12},
        {"age without a number",
         true,
         0,
         "ageless",
         "abc",
         {"Record Inserted!"},
         true,
         1,
         {"id1", "id2", "ageless"},
         {"card1"},
         0},
        {"age beyond a 16-bit number",
         true,
         0,
         "old",
         "40000",
         {"Unable to insert new Record!"},
         false,
         1,
         identities,
         {"card1"}},
        {"pasted identity identifier",
         true,
         0,
         "O'Brien",
         "",
         {"contains characters disallowed", "Record Inserted!"},
         true,
         1,
         {"id1", "id2", "O-Brien"},
         {"card1"}},
        {"pasted card identifier",
         true,
         3,
         "visa|gold",
         "",
         {"contains characters disallowed", "Record Inserted!"},
         true,
         4,
         identities,
         {"card1", "visa-gold"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Proves that the previous row was cleaned up. It is fatal because every later row would
        // otherwise fail for reasons of its predecessor.
        ASSERT_EQ(storedIdentities(), identities);
        const FormFillerRecord before = gFormFillerRecord;
        auto editor = openEditor(c.insert, c.tab);
        const bool card = c.tab == frmAutoFiller::CardTab;
        // Box 109 holds the card's identifier and box 25 the identity's. Setting the text from
        // code bypasses the filter on typed keys, as pasting is meant to here, so O'Brien reaches
        // the save with its apostrophe and is stored as O-Brien.
        editor->txtInfo.at(card ? 109 : 25)->setText(QString::fromUtf8(c.identifier));
        if (!card)
            editor->txtInfo.at(21)->setText(QString::fromUtf8(c.age));
        for (const QString& message : c.messages)
            user.answerNextBox(mb::OK, message);

        editor->cmdSaveExit_Click();

        EXPECT_TRUE(user.allAnswersUsed());
        // The editor closes itself after a successful save only; after a refusal it stays open
        // with the user's input.
        EXPECT_EQ(editor->isVisible(), !c.saved);
        EXPECT_EQ(editor->Saved, c.saved);
        EXPECT_EQ(editor->CurrentPage, c.pageAfter);
        EXPECT_TRUE(editor->framepage[c.pageAfter]->isVisibleTo(editor.get()));
        EXPECT_EQ(storedIdentities(), c.identitiesAfter);
        EXPECT_EQ(storedCards(), c.cardsAfter);
        // A refused save must leave the shown record alone. After a successful one its identifier
        // may rightly differ, so the comparison is limited to refusals.
        if (!c.saved) {
            EXPECT_EQ(gFormFillerRecord.PersonalDetails.Personal_Record_Identifier,
                      before.PersonalDetails.Personal_Record_Identifier);
        }
        // The editor is destroyed before its record is deleted or renamed and the window reloaded
        // underneath it.
        editor.reset();
        // Back to the two identities and the card for the next case.
        if (c.saved) {
            if (c.insert) {
                // The list that grew tells which kind was added: three identities mean an identity
                // such as aged, two cards mean the card visa-gold. The same test on the cards
                // picks the table to read from and, below, the delete call.
                FormFillerRecord added =
                    stored(c.identitiesAfter.size() > 2 ? c.identitiesAfter.last() : c.cardsAfter.last(),
                           c.cardsAfter.size() > 1);
                if (c.storedAge >= 0) {
                    EXPECT_EQ(added.PersonalDetails.Age, c.storedAge);
                }
                if (c.cardsAfter.size() > 1)
                    ASSERT_TRUE(DeleteCreditCardRecord(added, added.CreditCardDetails.Record_number));
                else
                    ASSERT_TRUE(DeletePersonalRecord(added, added.RecordNumber));
            } else {
                // Only one edited row is saved, the one turning id1 into ID1, so undoing it means
                // writing the old name back. UpdatePersonalRecord returns 0 on success.
                FormFillerRecord renamed = stored(QStringLiteral("ID1"));
                renamed.PersonalDetails.Personal_Record_Identifier = QStringLiteral("id1");
                ASSERT_EQ(UpdatePersonalRecord(renamed), 0);
            }
        }
        // An insert makes the new record the shown one, and that record has just been deleted.
        // Both numbers go back to 1 before the reload, so that the next row starts from the first
        // identity and the first card.
        gFormFillerRecord.RecordNumber = 1;
        gFormFillerRecord.CreditCardDetails.Record_number = 1;
        reloadWindow();
    }
}

// The jump to page 1 must also reset what the buttons work from. If only the visible frame
// changed, Back would stay enabled and Forward would not lead to page 2 next.
TEST_F(IdentityEditorTest, AFailedCheckOnPageThreeTurnsToPageOneWithTheButtonsOfPageOne) {
    auto editor = openEditor(true, 0);
    editor->cmdForward_Click();
    editor->cmdForward_Click();
    ASSERT_EQ(editor->CurrentPage, 3);
    user.answerNextBox(mb::OK, QStringLiteral("You cannot enter an Identity record without"));
    editor->cmdSaveExit_Click();
    EXPECT_EQ(editor->CurrentPage, 1);
    EXPECT_FALSE(editor->cmdBack->isEnabled());
    EXPECT_TRUE(editor->cmdForward->isEnabled());
    editor->cmdForward_Click();
    EXPECT_EQ(editor->CurrentPage, 2);
    EXPECT_TRUE(editor->framepage[2]->isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->framepage[1]->isVisibleTo(editor.get()));
    // Only a country chosen: nothing worth asking about.
    editor->txtInfo.at(25)->clear();
    editor->cmbCountry->setEditText(QStringLiteral("Latvia"));
    // No answer is queued, so the editor has to close without raising a box.
    EXPECT_TRUE(editor->close());
}

TEST_F(IdentityEditorTest, ANewIdentityInheritsNothingOfTheIdentityShown) {
    // The shown identity is given distinct values and stored first, so that anything carried over
    // into the new identity would be visible in its stored record instead of matching a default by
    // chance.
    gFormFillerRecord.MiscDeatils.Misc_4 = QStringLiteral("hidden");
    gFormFillerRecord.PersonalDetails.DaytimePhoneOption = 2;
    gFormFillerRecord.PersonalDetails.EveningPhoneOption = 1;
    ASSERT_EQ(UpdatePersonalRecord(gFormFillerRecord), 0);
    auto editor = openEditor(true, 0);
    editor->txtInfo.at(25)->setText(QStringLiteral("fresh"));
    user.answerNextBox(mb::OK, QStringLiteral("Record Inserted!"));
    editor->cmdSaveExit_Click();

    const FormFillerRecord fresh = stored(QStringLiteral("fresh"));
    EXPECT_EQ(fresh.MiscDeatils.Misc_4, QString());
    EXPECT_EQ(fresh.PersonalDetails.DaytimePhoneOption, 0);
    EXPECT_EQ(fresh.PersonalDetails.EveningPhoneOption, 0);
    EXPECT_EQ(fresh.PersonalDetails.First_Name, QString());
    EXPECT_EQ(fresh.MiscDeatils.Comments, QString());
    // The blanking must apply to the new identity alone: the one shown when the editor was opened
    // keeps its value.
    EXPECT_EQ(stored(QStringLiteral("id1")).MiscDeatils.Misc_4, QStringLiteral("hidden"));
    // After an insert the new identity becomes the shown record.
    EXPECT_EQ(gFormFillerRecord.PersonalDetails.Personal_Record_Identifier, QStringLiteral("fresh"));
}

TEST_F(IdentityEditorTest, AnUnchangedRecordHasNothingToSaveAndOneChangedBoxIsSaved) {
    // Identity and card are compared over different fields, so each needs its own proof that
    // filling the boxes from a record does not count as a change.
    for (const int tab : {0, frmAutoFiller::CardTab}) {
        SCOPED_TRACE(tab);
        auto editor = openEditor(false, tab);
        EXPECT_FALSE(editor->HasFFRecordChanged());
        user.answerNextBox(mb::OK, QStringLiteral("There are no changed details to save!"));
        editor->cmdSaveExit_Click();
        EXPECT_TRUE(editor->isVisible());
        // Nothing changed: closing asks nothing.
        EXPECT_TRUE(editor->close());
        EXPECT_TRUE(user.allAnswersUsed());
    }

    auto editor = openEditor(false, 0);
    editor->txtInfo.at(16)->setText(QStringLiteral("Other"));
    EXPECT_TRUE(editor->HasFFRecordChanged());
    // Answering No keeps the editor open, and close() returns false. The edit is still in the box,
    // which is why the save that follows has something to amend.
    user.answerNextBox(mb::No, QStringLiteral("You have made unsaved changes"));
    EXPECT_FALSE(editor->close());
    user.answerNextBox(mb::OK, QStringLiteral("Record Amended!"));
    editor->cmdSaveExit_Click();
    EXPECT_FALSE(editor->isVisible());
    const FormFillerRecord saved = stored(QStringLiteral("id1"));
    EXPECT_EQ(saved.PersonalDetails.Last_Name, QStringLiteral("Other"));
    // Fields that were not touched must come back as they were, on this page and on the comments
    // page, since the save writes a whole record.
    EXPECT_EQ(saved.PersonalDetails.First_Name, QStringLiteral("First1"));
    EXPECT_EQ(saved.MiscDeatils.Comments, QStringLiteral("c1"));
    EXPECT_EQ(gFormFillerRecord.PersonalDetails.Last_Name, QStringLiteral("Other"));
}

TEST_F(IdentityEditorTest, AFailedWriteKeepsTheEditorOpenAndTheShownRecordAsStored) {
    const struct {
        const char* name;
        bool insert;
        // The event and table at which the database refuses the write. The insert is stopped at
        // Misc_details, and even then no new identity may remain in the list of stored identities.
        const char* trigger;
        const char* report;
    } cases[] = {
        {"update", false, "BEFORE UPDATE ON Personal_Details", "Error Updating Record!"},
        {"insert", true, "BEFORE INSERT ON Misc_details", "Unable to insert new Record!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger makes SQLite abort the statement, so the failure comes from the database
        // itself after the editor's own checks have passed. The identifier typed below is new and
        // therefore does not trip the check for duplicates.
        gUserDB->Execute(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                             .arg(QString::fromLatin1(c.trigger)));
        const FormFillerRecord before = gFormFillerRecord;
        auto editor = openEditor(c.insert, 0);
        editor->txtInfo.at(25)->setText(QStringLiteral("renamed"));
        editor->txtInfo.at(1)->setText(QStringLiteral("Changed"));
        user.answerNextBox(mb::OK, QString::fromLatin1(c.report));

        editor->cmdSaveExit_Click();

        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(editor->Saved);
        // The typed values must not reach the shown record before the write has succeeded;
        // otherwise the main window would present data that is not stored.
        EXPECT_EQ(gFormFillerRecord.PersonalDetails.First_Name, before.PersonalDetails.First_Name);
        EXPECT_EQ(gFormFillerRecord.PersonalDetails.Personal_Record_Identifier,
                  before.PersonalDetails.Personal_Record_Identifier);
        EXPECT_EQ(gFormFillerRecord.RecordNumber, before.RecordNumber);
        EXPECT_EQ(storedIdentities(), QStringList({QStringLiteral("id1"), QStringLiteral("id2")}));
        // The next case creates a trigger of the same name, which would fail while this one
        // exists.
        gUserDB->Execute(QStringLiteral("DROP TRIGGER refuse"));
        // After the failed write the input still counts as unsaved, so closing asks; Yes lets the
        // editor go.
        user.answerNextBox(mb::Yes, QStringLiteral("You have made unsaved changes"));
        EXPECT_TRUE(editor->close());
    }
}

TEST_F(IdentityEditorTest, TheListsKeepToTheirLengths) {
    auto editor = openActiveEditor(true, 0);
    clickAndType(editor->cmbCountry, QString(57, QLatin1Char('a')));
    EXPECT_EQ(editor->cmbCountry->currentText(), QString(56, QLatin1Char('a')));
    // The limit holds for text set from code as well as for typed keys: 60 characters are cut to
    // 56.
    editor->cmbCountry->setEditText(QString(60, QLatin1Char('b')));
    EXPECT_EQ(editor->cmbCountry->currentText(), QString(56, QLatin1Char('b')));
    clickAndType(editor->cmbTitle, QString(20, QLatin1Char('t')));
    EXPECT_EQ(editor->cmbTitle->currentText(), QString(16, QLatin1Char('t')));
    // A key typed into a full list is refused where it is typed: nothing at the end is pushed out.
    userinput::press(Qt::Key_Home);
    userinput::type(QStringLiteral("X"));
    EXPECT_EQ(editor->cmbTitle->currentText(), QString(16, QLatin1Char('t')));
    // The year list takes eight characters, so the last two of the ten typed digits are refused.
    clickAndType(editor->cmbDOB[2], QStringLiteral("1970123456"));
    EXPECT_EQ(editor->cmbDOB[2]->currentText(), QStringLiteral("19701234"));
    // The identifier box drops the characters the identifier rule forbids, as they are typed.
    clickAndType(editor->txtInfo.at(25), QStringLiteral("a[b]c'd*e|f?g#h"));
    // The seven characters [ ] ' * | ? # vanish and the eight letters stay. Typed characters are
    // dropped, whereas pasted ones are replaced by a hyphen at the save.
    EXPECT_EQ(editor->txtInfo.at(25)->text(), QStringLiteral("abcdefgh"));
    user.answerNextBox(mb::Yes, QStringLiteral("You have made unsaved changes"));
    EXPECT_TRUE(editor->close());
}

TEST_F(IdentityEditorTest, StoredValuesLongerThanTheirBoxesAreShownWholeAndOnlyTheUsersEditIsSaved) {
    // Conversions and imports store values longer than a box lets a user type; the columns hold them.
    const struct {
        const char* name;
        int tab;
        QString value;
        // Returns a reference, so that one accessor serves both to plant the long value and to
        // read the stored result.
        std::function<QString&(FormFillerRecord&)> member;
        // A function rather than a pointer, because the editor whose control is wanted is only
        // created inside the loop.
        std::function<QWidget*(frmAutoFillerInsert&)> control;
    } cases[] = {
        {"address line", 1, QString(104, QLatin1Char('a')),
         [](FormFillerRecord& rec) -> QString& { return rec.PersonalDetails.Address1; },
         [](frmAutoFillerInsert& editor) -> QWidget* { return editor.txtInfo.at(6); }},
        {"phone prefix", 0, QStringLiteral("+44 (0) 20 7946-0000"),
         [](FormFillerRecord& rec) -> QString& { return rec.PersonalDetails.Phone_AreaCode1; },
         [](frmAutoFillerInsert& editor) -> QWidget* { return editor.txtInfo.at(9103); }},
        {"title list", 0, QStringLiteral("The Right Honourable Professor"),
         [](FormFillerRecord& rec) -> QString& { return rec.PersonalDetails.Title; },
         [](frmAutoFillerInsert& editor) -> QWidget* { return editor.cmbTitle; }},
        {"card's bank", frmAutoFiller::CardTab, QString(56, QLatin1Char('b')),
         [](FormFillerRecord& rec) -> QString& { return rec.CreditCardDetails.Issuing_Bank; },
         [](frmAutoFillerInsert& editor) -> QWidget* { return editor.txtInfo.at(101); }},
        {"card's start month list", frmAutoFiller::CardTab, QStringLiteral("September 07"),
         [](FormFillerRecord& rec) -> QString& { return rec.CreditCardDetails.Start_Date; },
         [](frmAutoFillerInsert& editor) -> QWidget* { return editor.cmbStartDate[0]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool card = c.tab == frmAutoFiller::CardTab;
        FormFillerRecord rec = stored(card ? QStringLiteral("card1") : QStringLiteral("id1"), card);
        c.member(rec) = c.value;
        ASSERT_EQ(card ? UpdateCreditCardRecord(rec) : UpdatePersonalRecord(rec), 0);
        // The value was written straight to the database; the reload brings it into the shown
        // record, from which the editor fills its boxes.
        reloadWindow();
        auto editor = openActiveEditor(false, c.tab);
        QWidget* control = c.control(*editor);
        // Reads the control anew at each call. A control that is not a list must be a line edit,
        // as the cast is used without a check.
        const auto shown = [control] {
            auto* combo = qobject_cast<QComboBox*>(control);
            return combo ? combo->currentText() : qobject_cast<QLineEdit*>(control)->text();
        };
        EXPECT_EQ(shown(), c.value);
        // If a box cut the value on loading, the editor would see a change here, and saving would
        // shorten the stored value without the user having touched it.
        clickSave(*editor, QStringLiteral("There are no changed details to save!"));

        // Typing cannot lengthen it; deleting its last character changes nothing else.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
        userinput::press(Qt::Key_End);
        userinput::type(QStringLiteral("x"));
        EXPECT_EQ(shown(), c.value);
        userinput::press(Qt::Key_Backspace);
        // The address goes from 104 characters to 103, which is still more than the 100 a user
        // could type, and must be kept and stored at that length.
        EXPECT_EQ(shown(), c.value.chopped(1));
        clickSave(*editor, QStringLiteral("Record Amended!"));
        EXPECT_FALSE(editor->isVisible());
        FormFillerRecord after = stored(card ? QStringLiteral("card1") : QStringLiteral("id1"), card);
        EXPECT_EQ(c.member(after), c.value.chopped(1));
    }
}

// Each box is given more than it takes, and the surplus at the end is lost: 101 characters become
// 100 in the address line, 20 become 16 in the title and 250 become 248 in the comments.
TEST_F(IdentityEditorTest, TypingStopsAtEachBoxsLimit) {
    auto editor = openActiveEditor(true, 0);
    clickAndType(editor->txtInfo.at(25), QStringLiteral("new"));
    QTest::mouseClick(editor->cmdForward, Qt::LeftButton);
    clickAndType(editor->txtInfo.at(6), QString(101, QLatin1Char('a')));
    EXPECT_EQ(editor->txtInfo.at(6)->text(), QString(100, QLatin1Char('a')));
    clickAndType(editor->cmbTitle, QString(20, QLatin1Char('t')));
    EXPECT_EQ(editor->cmbTitle->currentText(), QString(16, QLatin1Char('t')));
    QTest::mouseClick(editor->cmdForward, Qt::LeftButton);
    // The second Forward has led to page 3, where the comments are. Their limit is checked on the
    // stored record below.
    clickAndType(commentsBox(*editor), QString(250, QLatin1Char('c')));
    clickSave(*editor, QStringLiteral("Record Inserted!"));
    const FormFillerRecord added = stored(QStringLiteral("new"));
    EXPECT_EQ(added.PersonalDetails.Address1, QString(100, QLatin1Char('a')));
    EXPECT_EQ(added.MiscDeatils.Comments, QString(248, QLatin1Char('c')));
}

TEST_F(IdentityEditorTest, CommentsTakeSeveralLinesAndKeepTheirLineBreaks) {
    auto editor = openActiveEditor(false, 2);
    auto* comments = qobject_cast<QPlainTextEdit*>(commentsBox(*editor));
    ASSERT_NE(comments, nullptr);
    EXPECT_NE(comments->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A QPlainTextEdit receives mouse events through its viewport, so a click sent to the widget
    // itself would not place the cursor.
    QTest::mouseClick(comments->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // Selecting everything first lets the typed text replace the stored c1 instead of joining it.
    userinput::press(Qt::Key_A, Qt::ControlModifier);
    userinput::type(QStringLiteral("first"));
    userinput::press(Qt::Key_Return);
    userinput::type(QStringLiteral("second"));
    clickSave(*editor, QStringLiteral("Record Amended!"));
    // Return puts a single break into the box, and the save writes it as carriage return and line
    // feed.
    EXPECT_EQ(stored(QStringLiteral("id1")).MiscDeatils.Comments, QStringLiteral("first\r\nsecond"));

    // Shown again as two lines, and unchanged as far as the editor can tell; so is a text stored with bare
    // line feeds.
    for (const QString& text : {QStringLiteral("first\r\nsecond"), QStringLiteral("one\ntwo\n")}) {
        FormFillerRecord rec = stored(QStringLiteral("id1"));
        rec.MiscDeatils.Comments = text;
        ASSERT_EQ(UpdatePersonalRecord(rec), 0);
        reloadWindow();
        editor = openActiveEditor(false, 2);
        // The assignment above destroyed the previous editor together with its comments box, so
        // the pointer has to be fetched again.
        comments = qobject_cast<QPlainTextEdit*>(commentsBox(*editor));
        // One block more than there are line feeds: the text ending in a line feed has two of them
        // and shows three blocks, the last one empty.
        EXPECT_EQ(comments->document()->blockCount(), text.count(QLatin1Char('\n')) + 1);
        clickSave(*editor, QStringLiteral("There are no changed details to save!"));
        EXPECT_TRUE(editor->close());
    }
}

TEST_F(IdentityEditorTest, TextTooLongForItsColumnsIsRefusedNamingEachFieldBeforeAnythingIsWritten) {
    // Cyrillic letters take two bytes each once stored: 60 fill Address Line 1's box but not its 104-byte column,
    // 40 fill the Town box but not its 56-byte column.
    const QString address(60, QChar(0x0434));
    // In bytes that is 120 against 104 and 80 against 56, so the limits on typed characters let
    // both through and only the check at the save can stop them.
    const QString town(40, QChar(0x0436));
    // The edit has to come first. The insert leaves kyiv in the database, and the check that just
    // id1 and id2 are stored would then fail in a later pass.
    for (const bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insert" : "edit");
        const FormFillerRecord before = stored(QStringLiteral("id1"));
        auto editor = openActiveEditor(insert, 1);
        if (insert) {
            // Typed without a click: a new identity opened from tab 1 has the focus in the
            // identifier box, one page before the address.
            userinput::type(QStringLiteral("kyiv"));
            QTest::mouseClick(editor->cmdForward, Qt::LeftButton);
        }
        QTest::mouseClick(editor->txtInfo.at(6), Qt::LeftButton, {}, QPoint(5, 5));
        userinput::retype(address);
        userinput::press(Qt::Key_Tab);
        userinput::press(Qt::Key_Tab);
        // Two Tabs lead from box 6 to box 8. This is fatal because the town would otherwise be
        // typed over some other field.
        ASSERT_EQ(QApplication::focusWidget(), editor->txtInfo.at(8));
        userinput::retype(town);
        ASSERT_EQ(editor->txtInfo.at(6)->text(), address);
        ASSERT_EQ(editor->txtInfo.at(8)->text(), town);

        clickSave(*editor, QStringLiteral("too long to be stored"));
        // Both fields must be named in the one box, so the user learns of every field to shorten
        // at once.
        const QString message = user.boxes().last().prompt;
        EXPECT_TRUE(
            message.contains(QStringLiteral("\"Address Line 1\": it holds 60 characters and can hold at most 104")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("\"Town\": it holds 40 characters and can hold at most 56")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("nothing has been saved"))) << message.toStdString();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(editor->Saved);
        // The user is taken to the first field to shorten.
        EXPECT_EQ(editor->CurrentPage, 2);
        EXPECT_EQ(QApplication::focusWidget(), editor->txtInfo.at(6));
        EXPECT_EQ(storedIdentities(), QStringList({QStringLiteral("id1"), QStringLiteral("id2")}));
        const FormFillerRecord after = stored(QStringLiteral("id1"));
        EXPECT_EQ(after.PersonalDetails.Address1, before.PersonalDetails.Address1);
        EXPECT_EQ(after.PersonalDetails.Town, before.PersonalDetails.Town);

        // Shortened to what the columns hold, the non-Latin text is stored whole.
        userinput::retype(address.left(52));
        userinput::press(Qt::Key_Tab);
        userinput::press(Qt::Key_Tab);
        userinput::retype(town.left(28));
        clickSave(*editor, insert ? QStringLiteral("Record Inserted!") : QStringLiteral("Record Amended!"));
        EXPECT_FALSE(editor->isVisible());
        const FormFillerRecord saved = stored(insert ? QStringLiteral("kyiv") : QStringLiteral("id1"));
        EXPECT_EQ(saved.PersonalDetails.Address1, address.left(52));
        EXPECT_EQ(saved.PersonalDetails.Town, town.left(28));
        reloadWindow();
    }
}

// QPlainTextEdit returns its text with a line feed for each kind of break and an ordinary space
// for a no-break space. Saving that text as it is would rewrite characters the user never touched,
// so the editor has to carry the stored ones over.
TEST_F(IdentityEditorTest, TypingAtTheEndOfTheCommentsKeepsEveryOtherCharacterAsStored) {
    const QChar nbsp(0x00A0);
    const struct {
        const char* name;
        QString comments;
    } cases[] = {
        {"no-break spaces", QStringLiteral("Flat%1B,%1%1door%1code").arg(nbsp)},
        {"line feeds", QStringLiteral("one\ntwo\n")},
        {"carriage return and line feed", QStringLiteral("one\r\ntwo\r\n")},
        {"lone carriage returns", QStringLiteral("one\rtwo\r")},
        {"mixed line breaks", QStringLiteral("a\r\nb\nc\rd\n\re\r\n")},
        {"no-break spaces among mixed line breaks", QStringLiteral("%1a\r\r\n%1\nb%1").arg(nbsp)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormFillerRecord rec = stored(QStringLiteral("id1"));
        rec.MiscDeatils.Comments = c.comments;
        ASSERT_EQ(UpdatePersonalRecord(rec), 0);
        reloadWindow();
        auto editor = openActiveEditor(false, 2);
        auto* comments = qobject_cast<QPlainTextEdit*>(commentsBox(*editor));
        ASSERT_NE(comments, nullptr);
        QTest::mouseClick(comments->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        // Ctrl+End goes to the end of the whole text, past a final break, so the keys extend the
        // text without altering what is there.
        userinput::press(Qt::Key_End, Qt::ControlModifier);
        userinput::type(QStringLiteral("zz"));
        clickSave(*editor, QStringLiteral("Record Amended!"));
        // The stored text must differ by the two typed letters alone: one\rtwo\r has to come back
        // as one\rtwo\rzz.
        EXPECT_EQ(stored(QStringLiteral("id1")).MiscDeatils.Comments, c.comments + QStringLiteral("zz"));
    }
}

} // namespace
