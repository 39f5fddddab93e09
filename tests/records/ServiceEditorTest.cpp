/*
 * Runs the service editor through its real form and checks what a save, a refusal, a failure or a
 * cancel leaves in the database, the service list and gCurrentServiceRecord. Message boxes are
 * modal, so a test scripts its answers before the action that raises them. The action usually runs
 * inside withEditor, which closes the editor before it returns, so values from the boxes are
 * copied to locals inside the action and checked afterwards.
 */
#include "RecordsFixture.h"

#include "platform/browser/BrowserTesting.h"
#include "records/frmInsertISP.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmLogin.h"
#include "storage/modEncryptionFunctions.h"
#include "support/UserInput.h"
#include "userdb/AutoLoginStepStore.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/UserDatabaseSession.h"
#include "widgets/AutoFillComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

QStringList comboEntries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

QStringList prompts(const ScriptedDesktop& user) {
    QStringList texts;
    for (const ScriptedDesktop::Box& box : user.boxes())
        texts << box.prompt;
    return texts;
}

// One START step at position 0 is enough here, since the tests count a service's steps and do not
// replay them.
clsAutoFillTableType loginStep(const QString& service) {
    clsAutoFillTableType step;
    step.Service_Name = service;
    step.Event_Order_Position = 0;
    step.Field_ID = QStringLiteral("https://login.example/");
    step.Field_Element = QStringLiteral("START");
    return step;
}

// How many recorded login steps a service has.
int stepsOf(const QString& service) {
    QList<clsAutoFillTableType> steps;
    // A load that reports an error counts as 0, the same as a service without steps.
    return LoadAutoLoginFields(service, steps) == 0 ? static_cast<int>(steps.size()) : 0;
}

using ServiceEditorTest = PasswordScreenTest;

// One row of the save table: what is typed into which form, and the state expected afterwards. The
// box text may be just a part of the message shown.
struct SaveCase {
    const char* what;
    qint32 formId;
    QStringList services; // the password screen stands on the first
    QString typedName;
    QString box; // the box the save shows
    bool saved;
    QStringList listAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SaveCase. A failing row is then reported by its description instead of a dump of bytes.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.what;
}

class SaveTable : public ServiceEditorTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTable, SavesOrRefusesWithItsMessage) {
    const SaveCase& c = GetParam();
    addServices(c.services);
    const bool edit = c.formId == EditForm;
    if (!c.box.isEmpty())
        user.answerNextBox(mb::OK, c.box);

    const bool stayedOpen = withEditor(c.formId, [&](frmInsertISP& editor) {
        // The test is isNull and not isEmpty, because the two differ here: "" is typed as an empty
        // name and must be refused, while the null NoChange leaves the loaded name alone.
        if (!c.typedName.isNull())
            editor.cmbServiceName->setEditText(c.typedName);
        if (!edit)
            editor.cmbUsername->setEditText(QStringLiteral("someone"));
        editor.cmdConfirm_Click();
    });

    EXPECT_EQ(stayedOpen, !c.saved);
    EXPECT_TRUE(user.allAnswersUsed());
    // Exactly one box: a save must not add a second message, and a refusal must not be followed by
    // a success message.
    EXPECT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(serviceList(), c.listAfter);
    if (c.saved) {
        // After a save the screen has to stand on the saved service, also when the insert was made
        // while another one was shown.
        EXPECT_EQ(screen().cmbService->text(), c.typedName);
        EXPECT_EQ(gCurrentServiceRecord.isp_name, c.typedName);
    }
}

const QString NoChange; // a null name: the editor's name is left as loaded

// Names clash without regard to letter case, so ALPHA is refused beside Alpha, and Alpha cannot
// become beta beside Beta. Alpha may still become ALPHA, because a record does not clash with
// itself. A renamed service keeps its place in the list: Alpha, Beta turns into Gamma, Beta.
INSTANTIATE_TEST_SUITE_P(
    ServiceEditor, SaveTable,
    testing::Values(
        SaveCase{"insert into an empty account", InsertForm, {}, "Alpha", "Record Inserted!", true, {"Alpha"}},
        SaveCase{"insert a second service", InsertForm, {"Alpha"}, "Beta", "Record Inserted!", true, {"Alpha", "Beta"}},
        SaveCase{"insert without a name",
                 InsertForm,
                 {"Alpha"},
                 "",
                 "You must enter a unique Service name!",
                 false,
                 {"Alpha"}},
        SaveCase{"insert a name used in other letter case",
                 InsertForm,
                 {"Alpha"},
                 "ALPHA",
                 "Service Name already exists.",
                 false,
                 {"Alpha"}},
        SaveCase{"edit without a change",
                 EditForm,
                 {"Alpha"},
                 NoChange,
                 "There are no changes to update!",
                 false,
                 {"Alpha"}},
        SaveCase{"edit to an empty name",
                 EditForm,
                 {"Alpha"},
                 "",
                 "You must enter a unique Service name!",
                 false,
                 {"Alpha"}},
        SaveCase{"rename onto another service in other letter case",
                 EditForm,
                 {"Alpha", "Beta"},
                 "beta",
                 "Service Name already exists.",
                 false,
                 {"Alpha", "Beta"}},
        SaveCase{"rename", EditForm, {"Alpha", "Beta"}, "Gamma", "Record Amended!", true, {"Gamma", "Beta"}},
        SaveCase{"rename in letter case only", EditForm, {"Alpha"}, "ALPHA", "Record Amended!", true, {"ALPHA"}}));

TEST_F(ServiceEditorTest, EditingAnEmptyAccountIsRefused) {
    // The form is opened directly and not with the screen's button, so the mode must be set by
    // hand first: 0 for editing here, 1 for inserting in the log-out test.
    gInsertEditMode = 0;
    user.answerNextBox(mb::OK, QStringLiteral("Error: Cannot edit an empty Database!"));
    bool stayedOpen = false;
    whenModal([&stayedOpen] {
        auto& editor = dynamic_cast<frmInsertISP&>(*gSubForms[EditForm]);
        editor.cmbServiceName->setEditText(QStringLiteral("Alpha"));
        editor.cmdConfirm_Click();
        stayedOpen = editor.isVisible();
        // The typed name is still unsaved, so without this the close would raise the discard
        // question, for which no answer is scripted.
        editor.ConfirmOnClose = false;
        editor.close();
    });
    OpenSubForm(EditForm, 1, 0, true);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_TRUE(IsServiceTableEmpty());
}

TEST_F(ServiceEditorTest, InsertStoresEveryFieldAndTodayAsTheSetupDate) {
    addServices({QStringLiteral("Alpha")});
    user.answerNextBox(mb::OK, QStringLiteral("Record Inserted!"));
    withEditor(InsertForm, [](frmInsertISP& editor) {
        editor.cmbServiceName->setEditText(QStringLiteral("Mail"));
        editor.cmbURL->setEditText(QStringLiteral("https://mail.example/"));
        // A letter outside ASCII, to show that text survives encryption, storage and the way back
        // to the screen.
        editor.cmbUsername->setEditText(QStringLiteral("märta"));
        editor.txtfields[3]->setText(QStringLiteral("s3cret"));
        editor.txtfields[34]->setText(QStringLiteral("2030"));
        editor.cmdConfirm_Click();
    });
    // Field 4 is not typed by the test: the editor fills in the current date, so the expected text
    // is built with the system's short date format.
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const struct {
        int field;
        QString value;
    } expected[] = {{0, "Mail"}, {1, "https://mail.example/"}, {2, "märta"}, {3, "s3cret"}, {4, today}, {34, "2030"}};
    // The boxes in txtfields and the stored fields share their numbers, so the password typed into
    // box 3 is read back from field 3.
    for (const auto& [field, value] : expected)
        EXPECT_EQ(GetServiceFieldDecrypted(gCurrentServiceRecord, qint16(field), ENC_BLOWFISH), value) << field;
    EXPECT_EQ(screen().txtfields[2]->text(), QStringLiteral("märta"));
}

TEST_F(ServiceEditorTest, ANewServiceStartsWithoutAutoLoginWhateverTheShownOneHad) {
    addServices({QStringLiteral("Alpha")});
    // Alpha is the shown record and gets values other than 0, saved as well, so that zeros after
    // the insert cannot simply be what was there before.
    gCurrentServiceRecord.AutoFillStatus = 2;
    gCurrentServiceRecord.AutoFillBrowserOption = 4;
    ASSERT_EQ(SaveAutoLoginStatus(gCurrentServiceRecord), 0);
    user.answerNextBox(mb::OK, QStringLiteral("Record Inserted!"));
    withEditor(InsertForm, [](frmInsertISP& editor) {
        editor.cmbServiceName->setEditText(QStringLiteral("Beta"));
        editor.cmdConfirm_Click();
    });
    ASSERT_EQ(gCurrentServiceRecord.isp_name, QStringLiteral("Beta"));
    EXPECT_EQ(gCurrentServiceRecord.AutoFillStatus, 0);
    EXPECT_EQ(gCurrentServiceRecord.AutoFillBrowserOption, 0);
}

TEST_F(ServiceEditorTest, RenamedServicesKeepTheirRecordedLoginSteps) {
    const struct {
        const char* what;
        QString newName;
        // Steps still found under Alpha after the rename: 0 once they belong to Gamma, but 1 after
        // the change to ALPHA, because the lookup matches both spellings.
        int stepsUnderOldSpelling;
    } cases[] = {
        {"a new name", "Gamma", 0},
        // Names compare without regard to case, so the steps stay reachable under either spelling.
        {"letter case only", "ALPHA", 1},
    };
    for (const auto& c : cases) {
        addServices({QStringLiteral("Alpha")});
        ASSERT_EQ(SaveAutoLoginFields({loginStep(QStringLiteral("Alpha"))}), 0);
        user.answerNextBox(mb::OK, QStringLiteral("Record Amended!"));
        withEditor(EditForm, [&c](frmInsertISP& editor) {
            editor.cmbServiceName->setEditText(c.newName);
            editor.cmdConfirm_Click();
        });
        EXPECT_EQ(gCurrentServiceRecord.isp_name, c.newName) << c.what;
        EXPECT_EQ(stepsOf(c.newName), 1) << c.what;
        EXPECT_EQ(stepsOf(QStringLiteral("Alpha")), c.stepsUnderOldSpelling) << c.what;
        // Removes the renamed service, so that the next round's addServices starts from an empty
        // account and its new Alpha is the record at position 1.
        ASSERT_TRUE(DeleteCurrentServiceRecord(gCurrentServiceRecord));
    }
}

TEST_F(ServiceEditorTest, ALogOutClosesTheEditorWithoutTheDiscardQuestion) {
    addServices({QStringLiteral("Alpha")});
    gInsertEditMode = 1;
    // withEditor does not fit here: it looks at the editor again after the action, and by then the
    // log-out has closed it.
    whenModal([] {
        dynamic_cast<frmInsertISP&>(*gSubForms[InsertForm]).cmbServiceName->setEditText(QStringLiteral("Unsaved"));
        // Calls the log-out timer's handler directly, so the test need not wait for the time to
        // run out. The unsaved name above is what would normally raise the discard question.
        LoginWindow().TimerLogOutUserSub_Timer();
    });
    OpenSubForm(InsertForm, 1, 0, true);
    EXPECT_TRUE(user.boxes().isEmpty());
    EXPECT_EQ(gSubForms[InsertForm], nullptr);
    EXPECT_TRUE(gLoggedInUserName.isEmpty());
}

TEST_F(ServiceEditorTest, AFailedWriteKeepsTheEditorOpenAndChangesNothing) {
    addServices({QStringLiteral("Alpha")});
    ASSERT_EQ(SaveAutoLoginFields({loginStep(QStringLiteral("Alpha"))}), 0);
    // Both %1 marks take the same word, so the first round creates refuse_INSERT BEFORE INSERT.
    // From then on SQLite aborts such a statement on ISPDetails2 and hands back the text "injected
    // failure", which the editor's box has to show. The triggers come after addServices, whose own
    // inserts would otherwise fail.
    for (const char* change : {"INSERT", "UPDATE"})
        gUserDB->Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON ISPDetails2 BEGIN "
                                        "SELECT RAISE(ABORT, 'injected failure'); END")
                             .arg(QString::fromLatin1(change)));
    for (const qint32 formId : {InsertForm, EditForm}) {
        user.answerNextBox(mb::OK, QStringLiteral("injected failure"));
        QString typedAfterFailure;
        const bool stayedOpen = withEditor(formId, [&typedAfterFailure](frmInsertISP& editor) {
            editor.cmbServiceName->setEditText(QStringLiteral("Renamed"));
            editor.txtfields[8]->setText(QStringLiteral("a comment"));
            editor.cmdConfirm_Click();
            // Both boxes are joined into one text to show that a failed save keeps what the user
            // typed, ready for another try.
            typedAfterFailure = editor.cmbServiceName->currentText() + QLatin1Char('|') + editor.txtfields[8]->text();
        });
        EXPECT_TRUE(stayedOpen) << formId;
        EXPECT_EQ(typedAfterFailure, QStringLiteral("Renamed|a comment")) << formId;
        // Looks through the boxes of both rounds so far, since a success message at any point
        // would be wrong.
        const QString shown = prompts(user).join(QLatin1Char('\n'));
        EXPECT_FALSE(shown.contains(QStringLiteral("Record Inserted!")) ||
                     shown.contains(QStringLiteral("Record Amended!")));
        EXPECT_EQ(serviceList(), QStringList{QStringLiteral("Alpha")});
        // The record in memory must not run ahead of the database: after the refused write it
        // still has the old name and an empty comment.
        EXPECT_EQ(gCurrentServiceRecord.isp_name, QStringLiteral("Alpha"));
        EXPECT_EQ(GetServiceFieldDecrypted(gCurrentServiceRecord, 8, ENC_BLOWFISH), QString());
        // The login steps must not move to the new name when the write of the record itself fails.
        EXPECT_EQ(stepsOf(QStringLiteral("Alpha")), 1);
        EXPECT_EQ(stepsOf(QStringLiteral("Renamed")), 0);
    }
    EXPECT_TRUE(user.allAnswersUsed());
}

TEST_F(ServiceEditorTest, AFailedMoveOfTheLoginStepsUndoesTheRename) {
    addServices({QStringLiteral("Alpha")});
    ASSERT_EQ(SaveAutoLoginFields({loginStep(QStringLiteral("Alpha"))}), 0);
    // Here the service's own row can be updated and just the change to its login steps is refused.
    // The test therefore passes only if the two writes stand or fall together, with Alpha still in
    // place and no Gamma left behind.
    gUserDB->Execute(QStringLiteral("CREATE TRIGGER refuse_steps BEFORE UPDATE ON AutoFillFields BEGIN "
                                    "SELECT RAISE(ABORT, 'injected failure'); END"));
    user.answerNextBox(mb::OK, QStringLiteral("injected failure"));
    const bool stayedOpen = withEditor(EditForm, [](frmInsertISP& editor) {
        editor.cmbServiceName->setEditText(QStringLiteral("Gamma"));
        editor.cmdConfirm_Click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(serviceList(), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(stepsOf(QStringLiteral("Alpha")), 1);
    EXPECT_FALSE(ServiceNameExists(QStringLiteral("Gamma")));
}

TEST_F(ServiceEditorTest, TooLongForItsColumnIsRefusedWholeBeforeTheSave) {
    addServices({QStringLiteral("Alpha")});
    // 20 characters of address and 280 letters make 300, above the 248 the column holds.
    const QString address = QStringLiteral("https://example.com/") + QString(280, QLatin1Char('a'));
    const struct {
        const char* what;
        std::function<void(frmInsertISP&)> fill;
        QString field;
        int length;
        // This can equal length: 56 accented letters count as 56 characters, but take twice that
        // room once stored, so they are refused although the message gives 56 for both numbers.
        int columnHolds;
    } cases[] = {
        {"a 300-character address pasted into the address box",
         [&address](frmInsertISP& editor) { editor.cmbURL->setEditText(address); }, "URL", 300, 248},
        {"a password of 56 accented letters, twice that once stored",
         [](frmInsertISP& editor) { editor.txtfields[3]->setText(QString(56, QChar(0xE9))); }, "Password", 56, 56},
        {"a user name of 105 characters",
         [](frmInsertISP& editor) { editor.cmbUsername->setEditText(QString(105, QLatin1Char('u'))); }, "Username", 105,
         104},
    };
    for (const auto& c : cases) {
        // The comma after %3 ends the number, so an expected 56 would not match a message that
        // says 560.
        user.answerNextBox(mb::OK,
                           QStringLiteral("\"%1\" field is too long to be stored: it holds %2 characters and can hold "
                                          "at most %3,")
                               .arg(c.field)
                               .arg(c.length)
                               .arg(c.columnHolds));
        int urlLength = 0;
        const bool stayedOpen = withEditor(InsertForm, [&](frmInsertISP& editor) {
            editor.cmbServiceName->setEditText(QStringLiteral("Beta"));
            c.fill(editor);
            editor.cmdConfirm_Click();
            urlLength = static_cast<int>(editor.cmbURL->currentText().size());
        });
        EXPECT_TRUE(stayedOpen) << c.what;
        EXPECT_TRUE(user.allAnswersUsed()) << c.what;
        EXPECT_EQ(serviceList(), QStringList{QStringLiteral("Alpha")}) << c.what;
        // The address must still have its 300 characters after the refusal. A box that cut it to
        // 248 would have let a shortened address be saved without a word.
        if (c.field == QLatin1String("URL")) {
            EXPECT_EQ(urlLength, address.size());
        }
    }
}

TEST_F(ServiceEditorTest, EveryFieldTooLongForItsColumnIsNamedInOneMessage) {
    addServices({QStringLiteral("Alpha")});
    user.answerNextBox(mb::OK, QStringLiteral("These fields are too long to be stored:"));
    const bool stayedOpen = withEditor(InsertForm, [](frmInsertISP& editor) {
        // Clicks and key strokes are used instead of setText, so the text also passes the limits
        // the boxes put on typing. Those let 56 accented letters through, and the check at the
        // save has to catch them.
        userinput::clickInto(*editor.cmbServiceName);
        userinput::type(QStringLiteral("Beta"));
        userinput::clickInto(*editor.txtfields[3]);
        userinput::type(QString(56, QChar(0xE9)));
        userinput::clickInto(*editor.txtfields[8]);
        // 200 letters are fewer than the 248 the message names, but a Cyrillic letter takes two
        // bytes in UTF-8, which makes 400.
        userinput::type(QString(200, QChar(0x0436)));
        QTest::mouseClick(editor.cmdConfirm, Qt::LeftButton);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(user.allAnswersUsed());
    // Both fields have to be named in the same box, so the one prompt is searched twice.
    const QString message = user.boxes().last().prompt;
    EXPECT_TRUE(message.contains(QStringLiteral("\"Password\": it holds 56 characters and can hold at most 56")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\"Comments\": it holds 200 characters and can hold at most 248")))
        << message.toStdString();
    EXPECT_EQ(serviceList(), QStringList{QStringLiteral("Alpha")});
}

TEST_F(ServiceEditorTest, AStoredValueBeyondTheTypingLimitIsEditedWhole) {
    addServices({QStringLiteral("Alpha")});
    // The FTP address column holds more than its box lets a user type.
    const QString ftp(56, QLatin1Char('f'));
    // Written through the data layer, because the editor's box would not accept this many typed
    // characters.
    SetServiceFieldEncrypted(gCurrentServiceRecord, 17, ftp, ENC_BLOWFISH);
    ASSERT_EQ(UpdateCurrentServiceRecord(gCurrentServiceRecord), 0);
    // This answer is the real check. QLineEdit cuts a text set beyond its maximum length, and a
    // cut value would differ from the stored one, so the save would count it as a change and write
    // the shortened address.
    user.answerNextBox(mb::OK, QStringLiteral("There are no changes to update!"));
    QString shown;
    withEditor(EditForm, [&shown](frmInsertISP& editor) {
        shown = editor.txtfields[17]->text();
        editor.cmdConfirm_Click();
    });
    EXPECT_EQ(shown, ftp);
}

TEST_F(ServiceEditorTest, AStoredValueBeyondItsTypingLimitDoesNotBlockSavingAnotherField) {
    addServices({QStringLiteral("Alpha")});
    // 6 characters and 50 letters give 56, the same length as in the test above.
    const QString ftp = QStringLiteral("ftp://") + QString(50, QLatin1Char('f'));
    SetServiceFieldEncrypted(gCurrentServiceRecord, 17, ftp, ENC_BLOWFISH);
    SetServiceFieldEncrypted(gCurrentServiceRecord, 8, QStringLiteral("old"), ENC_BLOWFISH);
    ASSERT_EQ(UpdateCurrentServiceRecord(gCurrentServiceRecord), 0);
    user.answerNextBox(mb::OK, QStringLiteral("Record Amended!"));
    const bool stayedOpen = withEditor(EditForm, [](frmInsertISP& editor) {
        // Key strokes go to the focus widget, and a box can take the focus only in an active
        // window.
        activateWindow(editor);
        QTest::mouseClick(editor.txtfields[8], Qt::LeftButton, {}, QPoint(5, 5));
        // The click may put the cursor anywhere in the text. End moves it behind "old", so the
        // keys that follow give "old and new".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" and new"));
        QTest::mouseClick(editor.cmdConfirm, Qt::LeftButton);
    });
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(GetServiceFieldDecrypted(gCurrentServiceRecord, 8, ENC_BLOWFISH), QStringLiteral("old and new"));
    // Saving the comment must write the untouched address back whole, though it is longer than its
    // box lets a user type.
    EXPECT_EQ(GetServiceFieldDecrypted(gCurrentServiceRecord, 17, ENC_BLOWFISH), ftp);
}

TEST_F(ServiceEditorTest, DiscardQuestionThroughCancelAndTheCloseBox) {
    addServices({QStringLiteral("Alpha")});
    const QString question = QStringLiteral("You will lose the currently entered data");
    // Cancel and the close box have to ask the same question: No keeps the editor open, Yes closes
    // it. The answer is the part that decides, not the way out that was tried.
    const struct {
        const char* what;
        qint32 formId;
        bool closeBox;
        int answer;
        bool stays;
    } cases[] = {
        {"insert, Cancel, No", InsertForm, false, mb::No, true},
        {"insert, close box, No", InsertForm, true, mb::No, true},
        {"insert, close box, Yes", InsertForm, true, mb::Yes, false},
        {"edit, Cancel, No", EditForm, false, mb::No, true},
        {"edit, close box, No", EditForm, true, mb::No, true},
        {"edit, Cancel, Yes", EditForm, false, mb::Yes, false},
    };
    for (const auto& c : cases) {
        user.answerNextBox(c.answer, question);
        bool open = false;
        withEditor(c.formId, [&](frmInsertISP& editor) {
            // One changed box is enough to make the question due.
            editor.txtfields[6]->setText(QStringLiteral("555-1234"));
            if (c.closeBox)
                editor.close();
            else
                editor.cmdCancel_Click();
            open = editor.isVisible();
        });
        EXPECT_EQ(open, c.stays) << c.what;
        EXPECT_TRUE(user.allAnswersUsed()) << c.what;
    }
    // Nothing typed: nothing to ask.
    bool open = true;
    // No answer is scripted for this round: with nothing typed, Cancel has to close the editor
    // straight away.
    withEditor(InsertForm, [&open](frmInsertISP& editor) {
        editor.cmdCancel_Click();
        open = editor.isVisible();
    });
    EXPECT_FALSE(open);
    // None of the rounds confirmed anything, so the typed numbers must not have produced a record.
    EXPECT_EQ(serviceList(), QStringList{QStringLiteral("Alpha")});
}

TEST_F(ServiceEditorTest, ConfirmAndInsertNextEmptiesTheBoxesAndKeepsTheLists) {
    addServices({QStringLiteral("Alpha")});
    user.answerNextBox(mb::OK, QStringLiteral("Record Inserted!"));
    // Two answers, because both Beta and Gamma are saved from the same open editor.
    user.answerNextBox(mb::OK, QStringLiteral("Record Inserted!"));
    QStringList listsBefore;
    QStringList listsAfter;
    QStringList texts;
    withEditor(InsertForm, [&](frmInsertISP& editor) {
        // Joins the entries of the three lists, so that one comparison shows whether emptying the
        // edit texts also removed suggestions.
        const auto lists = [&editor] {
            return comboEntries(*editor.cmbServiceName) + comboEntries(*editor.cmbURL) +
                   comboEntries(*editor.cmbUsername);
        };
        listsBefore = lists();
        editor.cmbServiceName->setEditText(QStringLiteral("Beta"));
        editor.cmbURL->setEditText(QStringLiteral("beta.example"));
        editor.txtfields[31]->setText(QStringLiteral("1234"));
        editor.cmdConfirmInsert_Click();
        listsAfter = lists();
        // Collected in a fixed order, three combo texts, then the text boxes, then the title,
        // which the expected list below has to follow.
        for (QComboBox* combo : {editor.cmbServiceName, editor.cmbURL, editor.cmbUsername})
            texts << combo->currentText();
        for (QLineEdit* box : editor.txtfields)
            texts << box->text();
        texts << editor.windowTitle();
        // A second record saved from the emptied form shows that the editor really is ready for
        // the next insert, and not merely blank.
        editor.cmbServiceName->setEditText(QStringLiteral("Gamma"));
        editor.cmdConfirm_Click();
    });
    EXPECT_EQ(listsAfter, listsBefore);
    // Builds the list with one null string for each combo and text box. Qt treats a null and an
    // empty string as equal, so these match emptied boxes. The title is appended in the comparison
    // and shows that the editor is still inserting.
    QStringList empty(3 + frmInsertISP::FieldCount);
    EXPECT_EQ(texts, empty << QStringLiteral("Tarvik - Insert New Record"));
    EXPECT_EQ(serviceList(), (QStringList{"Alpha", "Beta", "Gamma"}));
}

TEST_F(ServiceEditorTest, SuggestionListsInBothModes) {
    addServices({QStringLiteral("Alpha")});
    // The lists start with a heading and a blank entry, and suggestions follow from the third
    // entry on.
    const QString header = QStringLiteral("---------------Possible Suggestions:----------------");
    QStringList insertUrls;
    QStringList insertNames;
    QStringList users;
    withEditor(InsertForm, [&](frmInsertISP& editor) {
        insertUrls = comboEntries(*editor.cmbURL);
        insertNames = comboEntries(*editor.cmbServiceName);
        users = comboEntries(*editor.cmbUsername);
    });
    // No browser window has been opened here, so inserting has nothing to suggest for address and
    // name. User names come from the stored services instead.
    EXPECT_EQ(insertUrls, (QStringList{header, ""}));
    EXPECT_EQ(insertNames, (QStringList{header, ""}));
    EXPECT_EQ(users, (QStringList{"------------Other Username's in use:------------", "", "user-Alpha"}));

    QStringList editUrls;
    QStringList editNames;
    withEditor(EditForm, [&](frmInsertISP& editor) {
        editUrls = comboEntries(*editor.cmbURL);
        editNames = comboEntries(*editor.cmbServiceName);
    });
    // Editing adds the values of the service itself, so its own address and name can be picked
    // again.
    EXPECT_EQ(editUrls, (QStringList{header, "", "www.Alpha.example"}));
    EXPECT_EQ(editNames, (QStringList{header, "", "Alpha"}));
}

TEST_F(ServiceEditorTest, SuggestionsComeFromTheOpenBrowserWindows) {
    TestHttpServer server;
    server.addPage(QStringLiteral("/signin"), "<html><body><form><input name=u></form></body></html>");
    BrowserWindow* window = browsertesting::openWindow(server.url(QStringLiteral("/signin")));
    ASSERT_NE(window, nullptr);
    QStringList urls;
    QStringList names;
    withEditor(InsertForm, [&](frmInsertISP& editor) {
        urls = comboEntries(*editor.cmbURL);
        names = comboEntries(*editor.cmbServiceName);
    });
    // Closed while the server still exists, since it goes away at the end of the test.
    browsertesting::closeAllWindows();
    const QString header = QStringLiteral("---------------Possible Suggestions:----------------");
    // The port is known only at run time, so the expected address is put together from it. The
    // page is offered without its scheme, then its host alone with a slash, and the name
    // suggestion is the bare host without the port.
    const QString page = QStringLiteral("127.0.0.1:%1/signin").arg(server.port());
    EXPECT_EQ(urls, (QStringList{header, "", page, "127.0.0.1/"}));
    EXPECT_EQ(names, (QStringList{header, "", "127.0.0.1"}));
}

TEST_F(ServiceEditorTest, ForbiddenNameCharactersAreSwallowedOrReplaced) {
    user.answerNextBox(mb::OK, QStringLiteral("contains some characters disallowed"));
    QStringList typed;
    withEditor(InsertForm, [&typed](frmInsertISP& editor) {
        // Sent key by key, so the boxes can refuse single characters: a*b#c leaves abc in the name
        // box and d|e leaves de in box 0, while box 6 is no name and keeps its question mark.
        QTest::keyClicks(editor.cmbServiceName, QStringLiteral("a*b#c"));
        QTest::keyClicks(editor.txtfields[0], QStringLiteral("d|e"));
        QTest::keyClicks(editor.txtfields[6], QStringLiteral("f?g"));
        typed << editor.cmbServiceName->currentText() << editor.txtfields[0]->text() << editor.txtfields[6]->text();
        // Text set in one go does not pass the key handling, as with a paste, so the check on
        // losing the focus has to deal with it. It replaces instead of removing: x'y[z] becomes
        // x-y-z-. The handler is called directly because the focus does not really move.
        editor.cmbServiceName->setEditText(QStringLiteral("x'y[z]"));
        editor.cmbServiceName_LostFocus();
        typed << editor.cmbServiceName->currentText();
    });
    EXPECT_EQ(typed, (QStringList{"abc", "de", "f?g", "x-y-z-"}));
    EXPECT_TRUE(user.allAnswersUsed());
}

TEST_F(ServiceEditorTest, GeneratedPasswordFollowsTheSettingsAndIsTakenOnYes) {
    // A setting of 0 is not a length of zero: the accepted password below has 8 characters. With
    // lower and upper case off, it may contain digits only.
    gCurrentUser.AUTO_PWD_LENGTH = 0;
    gCurrentUser.AUTO_PWD_NUMERIC = true;
    gCurrentUser.AUTO_PWD_LOWERCASE = false;
    gCurrentUser.AUTO_PWD_UPPERCASE = false;
    user.answerNextBox(mb::No, QStringLiteral("Genereated Password:"));
    user.answerNextBox(mb::Yes, QStringLiteral("Accept this Password?"));
    QStringList passwords;
    withEditor(InsertForm, [&passwords](frmInsertISP& editor) {
        editor.cmdGeneratePWD_Click();
        passwords << editor.txtfields[3]->text();
        editor.cmdGeneratePWD_Click();
        passwords << editor.txtfields[3]->text();
        editor.ConfirmOnClose = false;
    });
    ASSERT_EQ(passwords.size(), 2);
    // No leaves the password box as it was, which is empty for a new record.
    EXPECT_EQ(passwords[0], QString());
    EXPECT_EQ(passwords[1].size(), 8);
    EXPECT_TRUE(std::all_of(passwords[1].begin(), passwords[1].end(), [](QChar c) { return c.isDigit(); }));
    // The password the user said yes to must be the one in the box, not another one generated
    // after the question.
    EXPECT_TRUE(user.boxes().last().prompt.contains(passwords[1]));
}

TEST_F(ServiceEditorTest, ShowPasswordInEditModeAsksForThePassword) {
    addServices({QStringLiteral("Alpha")});
    gCurrentUser.PWD_FOR_SHOW_PWD = true;
    // Result 1 shows the password, 2 keeps it hidden with a message, and 3 keeps it hidden without
    // one. In both refusals the tick has to go again, so that the check box agrees with what is
    // shown.
    const struct {
        qint32 result;
        const char* message;
        QLineEdit::EchoMode echo;
        bool ticked;
    } cases[] = {
        {1, nullptr, QLineEdit::Normal, true},
        {2, "Incorrect Password!", QLineEdit::Password, false},
        {3, nullptr, QLineEdit::Password, false},
    };
    for (const auto& c : cases) {
        // Registered anew for each round, before the click that opens the dialog, because the
        // result is fixed when the factory is registered.
        answerPasswordChecks(c.result);
        if (c.message)
            user.answerNextBox(mb::OK, QString::fromLatin1(c.message));
        // NoEcho is not expected in any row, so an action that did not run cannot pass by
        // accident.
        QLineEdit::EchoMode echo = QLineEdit::NoEcho;
        bool ticked = false;
        withEditor(EditForm, [&](frmInsertISP& editor) {
            editor.chkShowPassword->click();
            echo = editor.txtfields[3]->echoMode();
            ticked = editor.chkShowPassword->isChecked();
        });
        EXPECT_EQ(echo, c.echo) << c.result;
        EXPECT_EQ(ticked, c.ticked) << c.result;
        EXPECT_TRUE(user.allAnswersUsed()) << c.result;
    }
}

TEST_F(ServiceEditorTest, LayoutsCycleAndEditingNeverOffersInsertNext) {
    addServices({QStringLiteral("Alpha")});
    gPasswordWindowLayout = 0;
    for (const qint32 formId : {InsertForm, EditForm}) {
        QList<ScreenLayoutId> layouts;
        QList<bool> insertNextShown;
        withEditor(formId, [&](frmInsertISP& editor) {
            for (int step = 0; step < 5; ++step) {
                // Read before the click, so the first value is the layout the editor opens with
                // and the fifth, after four clicks, shows the step from 4 back to 1.
                layouts << editor.CurrentLayout;
                // Asks whether the button would show if the editor did, so the result depends on
                // the button and its parents inside the editor alone.
                insertNextShown << editor.cmdConfirmInsert->isVisibleTo(&editor);
                editor.cmdResize_Click();
            }
        });
        EXPECT_EQ(layouts, (QList<ScreenLayoutId>{1, 2, 3, 4, 1})) << formId;
        EXPECT_EQ(insertNextShown, QList<bool>(5, formId == InsertForm)) << formId;
    }
    // Cycling the editor's layouts must leave the password screen's own setting as it was.
    EXPECT_EQ(gPasswordWindowLayout, 0);
}

TEST_F(ServiceEditorTest, ALayoutItCannotApplyIsReportedAsTheInputScreens) {
    withEditor(InsertForm, [this](frmInsertISP& editor) {
        // A line of the layout tables that is no line.
        editor.controls().add(QStringLiteral("Line8"), new QWidget(&editor));
        user.answerNextBox(mb::OK, QStringLiteral("Error defining Input screen layout!"));

        QTest::mouseClick(editor.cmdResize, Qt::LeftButton);

        EXPECT_TRUE(user.allAnswersUsed());
        // The layout error has to come with the critical style, which the text match alone would
        // not show.
        EXPECT_EQ(user.boxes().last().style, mb::Critical);
    });
}

} // namespace
