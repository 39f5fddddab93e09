#include "FormFillerFixture.h"

#include "formfill/frmAutoFillerInsert.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "support/UserInput.h"
#include "userdb/FormFillerNavigation.h"
#include "widgets/AutoFillComboBox.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

namespace {

constexpr int EmailBox = 2;
constexpr int CommentsBox = 201;
constexpr int CardNumberBox = 104;
constexpr int EditFormId = 9;

struct Kind {
    const char* name;
    bool card;
};

void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

// An account whose file lost a page in the middle of the identities' or the cards' rows: the records before and
// after the damage can be read.
class DamagedRecordsTest : public FormFillerTest, public testing::WithParamInterface<Kind> {
protected:
    static constexpr int BatchSize = 24;
    static constexpr int Stored = 2 * BatchSize;

    const bool card = GetParam().card;
    qint64 firstBatchEnd = 0;

    // Two batches of records, each written into the file by a log-out; the last page the first batch wrote is
    // damaged.
    void SetUp() override {
        FormFillerTest::SetUp();
        addAndLogOut(1, BatchSize);
        firstBatchEnd = databasePageCount(Alice);
        logIn(Alice, AlicePassword);
        addAndLogOut(BatchSize + 1, Stored);
        damageDatabasePage(Alice, firstBatchEnd);
    }

    // Adds records first to last of the kind through the data layer, then logs out so that the file holds them.
    void addAndLogOut(int first, int last) {
        window();
        for (int n = first; n <= last; ++n) {
            FormFillerRecord rec = card ? numberedCard(n) : numberedIdentity(n);
            ASSERT_EQ(card ? InsertCreditCardRecord(rec) : InsertPersonalRecord(rec), 0);
        }
        closeSession();
    }

    // Expects the one report of the records the form filler could not read, as it opens; their number, or -1
    // for an unknown number.
    int expectReport(const std::function<void()>& open) {
        user.answerNextBox(mb::OK, QStringLiteral("could not be read"));
        const qsizetype before = user.boxes().size();
        open();
        EXPECT_TRUE(user.allAnswersUsed());
        EXPECT_EQ(user.boxes().size(), before + 1) << "one report, no box per record";
        const QRegularExpressionMatch reported =
            QRegularExpression(QStringLiteral("^(\\d+|An unknown number of) identity or credit card records? of this "
                                              "account could not be "
                                              "read because its User Database is damaged; the other records can "
                                              "still be used.\r\nPlease restore this account's database from a "
                                              "backup"))
                .match(user.boxes().back().prompt);
        EXPECT_TRUE(reported.hasMatch()) << user.boxes().back().prompt.toStdString();
        return reported.captured(1).startsWith(u'A') ? -1 : reported.captured(1).toInt();
    }

    // Clicks the tab of the kind, as a person does.
    void showTheKind() const {
        activate();
        QTabBar* tabs = window().SSTab2->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(card ? frmAutoFiller::CardTab : 0).center());
    }

    // Logs in, which opens the form filler, and shows the kind; the number of records reported unreadable.
    int logInAndShowTheKind() {
        const int unreadable = expectReport([] { logInThroughTheWindow(Alice, AlicePassword); });
        EXPECT_EQ(gLoggedInUserName, Alice);
        showTheKind();
        return unreadable;
    }

    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Clicks Edit, and in the editor clicks the box with code box, types text over what it held and saves.
    void editShownRecord(int box, const QString& text) {
        whenModal([this, box, text] {
            auto* editor = qobject_cast<frmAutoFillerInsert*>(gSubForms[EditFormId].data());
            ASSERT_NE(editor, nullptr);
            // Whatever happens, the editor does not stay open.
            const auto closed = qScopeGuard([editor] { editor->close(); });
            activateWindow(*editor);
            QTest::mouseClick(editor->txtInfo.at(box), Qt::LeftButton, {}, QPoint(5, 5));
            userinput::retype(text);
            user.answerNextBox(mb::OK, QStringLiteral("Record Amended!"));
            QTest::mouseClick(editor->cmdSaveExit, Qt::LeftButton);
        });
        click(window().cmdEdit);
        EXPECT_TRUE(user.allAnswersUsed());
    }

    // The number in the identifier of the record shown; both halves of an identity must be its own.
    int shownRecord() const {
        frmAutoFiller& shown = window();
        const QString identifier = card ? shown.cmbCCID->text() : shown.cmbPersonalRecordID[0]->text();
        const int n = identifier.mid(card ? 4 : 2).toInt();
        if (card) {
            EXPECT_EQ(shown.txtInfo.at(CardNumberBox)->text(), QStringLiteral("4000-%1").arg(n));
        } else {
            EXPECT_EQ(shown.txtInfo.at(EmailBox)->text(), QStringLiteral("e%1@example.org").arg(n));
            EXPECT_EQ(shown.txtInfo.at(CommentsBox)->text(), QStringLiteral("c%1").arg(n));
        }
        return n;
    }

    // Clicks start, then step until the record shown stays; the records shown on the way, each with its place.
    QList<int> stepThrough(QPushButton* start, QPushButton* step, int expectedCount) const {
        frmAutoFiller& shown = window();
        const bool forwards = step == shown.cmdNext;
        QList<int> seen;
        click(start);
        for (;;) {
            seen << shownRecord();
            EXPECT_EQ(shown.txtRecordnumber->text().toInt(), forwards ? seen.size() : expectedCount + 1 - seen.size());
            EXPECT_EQ(shown.txtNoofRecords->text().toInt(), expectedCount);
            if (seen.size() > expectedCount)
                break;
            click(step);
            if (shownRecord() == seen.last())
                break;
        }
        return seen;
    }

    // Logs out and in again; every record shown from the first to the last.
    QList<int> recordsOfTheNextSession(int expectedCount) {
        closeSession();
        logInAndShowTheKind();
        return stepThrough(window().cmdFirst, window().cmdNext, expectedCount);
    }
};

TEST_P(DamagedRecordsTest, TheButtonsStepThroughEveryReadableRecordInOrder) {
    const int unreadable = logInAndShowTheKind();
    ASSERT_GT(unreadable, 0);
    const int readable = Stored - unreadable;
    frmAutoFiller& shown = window();

    const QList<int> forwards = stepThrough(shown.cmdFirst, shown.cmdNext, readable);
    ASSERT_EQ(forwards.size(), readable);
    EXPECT_TRUE(std::is_sorted(forwards.begin(), forwards.end()));
    EXPECT_EQ(std::adjacent_find(forwards.begin(), forwards.end()), forwards.end());
    // The damage lies between the first and the last record, which are both shown.
    EXPECT_EQ(forwards.first(), 1);
    EXPECT_EQ(forwards.last(), Stored);

    QList<int> backwards = stepThrough(shown.cmdLast, shown.cmdPervious, readable);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, forwards);
}

TEST_P(DamagedRecordsTest, TheRecordShownIsKeptOverAnEditAndTheNextOpening) {
    const int readable = Stored - logInAndShowTheKind();
    frmAutoFiller& shown = window();
    click(shown.cmdLast);
    click(shown.cmdPervious);
    ASSERT_EQ(shownRecord(), Stored - 1);
    const QString changed = card ? QStringLiteral("5000-1") : QStringLiteral("edited@example.org");

    editShownRecord(card ? CardNumberBox : EmailBox, changed);
    EXPECT_EQ(shown.txtInfo.at(card ? CardNumberBox : EmailBox)->text(), changed);
    EXPECT_EQ(shown.txtRecordnumber->text().toInt(), readable - 1);
    const QString identifier = card ? shown.cmbCCID->text() : shown.cmbPersonalRecordID[0]->text();
    EXPECT_EQ(identifier, card ? QStringLiteral("card%1").arg(Stored - 1) : QStringLiteral("id%1").arg(Stored - 1));

    const qsizetype boxes = user.boxes().size();
    reloadWindow();
    EXPECT_EQ(user.boxes().size(), boxes) << "the damage is told once a session";
    showTheKind();
    EXPECT_EQ(window().txtRecordnumber->text().toInt(), readable - 1);
    EXPECT_EQ(card ? window().cmbCCID->text() : window().cmbPersonalRecordID[0]->text(), identifier);
}

TEST_P(DamagedRecordsTest, ARemovedRecordLeavesTheOthersWholeInTheNextSession) {
    const int readable = Stored - logInAndShowTheKind();
    frmAutoFiller& shown = window();
    const QList<int> before = stepThrough(shown.cmdFirst, shown.cmdNext, readable);
    // The first record after the damage begins a page of its own, which a removal leaves well filled: the
    // removal need not touch the damaged page beside it.
    const qsizetype gap =
        std::adjacent_find(before.begin(), before.end(), [](int a, int b) { return b != a + 1; }) - before.begin();
    ASSERT_LT(gap + 2, before.size());
    const int removed = before[gap + 1];
    click(shown.cmdFirst);
    for (qsizetype place = 0; place <= gap; ++place)
        click(shown.cmdNext);
    ASSERT_EQ(shownRecord(), removed);

    user.answerNextBox(mb::Yes, QStringLiteral("Are you sure you want to remove this"));
    user.answerNextBox(mb::OK, QStringLiteral("Record Deleted!"));
    click(shown.cmdRemove);
    EXPECT_TRUE(user.allAnswersUsed());
    EXPECT_EQ(shownRecord(), before[gap + 2]) << "the record that took its place";
    EXPECT_EQ(shown.txtRecordnumber->text().toInt(), gap + 2);

    QList<int> expected = before;
    expected.removeOne(removed);
    EXPECT_EQ(recordsOfTheNextSession(readable - 1), expected);
}

// Whichever page of the later records is damaged, a whole part of the table's tree with it or its end, the
// report tells as many records as the form filler no longer shows, or that an unknown number could not be read.
TEST_P(DamagedRecordsTest, TheReportTellsHowManyRecordsAreOutOfReach) {
    const QString file = databaseFile(Alice);
    damageDatabasePage(Alice, firstBatchEnd); // the same bit flipped back
    QByteArray whole;
    {
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        whole = read.readAll();
    }
    const qint64 pages = databasePageCount(Alice);
    bool unknownTold = false;
    for (qint64 page = firstBatchEnd; page <= pages; ++page) {
        SCOPED_TRACE(page);
        {
            QFile write(file);
            ASSERT_TRUE(write.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(write.write(whole), whole.size());
        }
        damageDatabasePage(Alice, page);
        const int told = logInAndShowTheKind();
        const int shown = window().txtNoofRecords->text().toInt();
        unknownTold = unknownTold || told < 0;
        if (told >= 0)
            EXPECT_EQ(told, Stored - shown);
        else
            EXPECT_LT(shown, Stored);
        closeSession();
    }
    EXPECT_TRUE(unknownTold || !card) << "a damaged end of the cards' table was among the pages";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedRecordsTest, testing::Values(Kind{"identities", false}, Kind{"cards", true}),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

} // namespace
