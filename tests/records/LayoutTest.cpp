/*
 * Checks the layout tables of the two record windows at three depths. First come single rows on a
 * small form of its own, where ApplyLayoutRows reads the global FormLayoutArray that SetLayoutRows
 * has filled. Then come the complete tables, which the Define functions write into the same
 * global, so a table has to be read before the next one is defined. Last comes the real password
 * screen, where a layout is applied or the size button clicked and the visible controls, tab order
 * and messages are compared. A message box needs its answer queued before the call that opens it.
 */
#include "RecordsFixture.h"

#include "base/RuntimeError.h"
#include "records/ControlRegistry.h"
#include "records/LayoutLine.h"
#include "records/LayoutTables.h"
#include "records/TabOrders.h"
#include "records/modSrceenLayoutArrays.h"
#include "shell/SessionState.h"
#include "widgets/AutoFillComboBox.h"
#include "widgets/TwipsScale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace {

// Rows of a layout table, field by field.
QList<QStringList> tableRows() {
    // Reads whatever table was defined last. The result is a copy, so it stays good when the next
    // table overwrites the global.
    QList<QStringList> rows;
    for (const QString& row : std::as_const(FormLayoutArray)) {
        QStringList fields = row.split(QLatin1Char(','));
        for (QString& field : fields)
            field = field.trimmed();
        // Splitting an empty string gives a list with one empty field, not an empty list. Empty
        // slots are therefore turned into empty lists here, and callers can find them with
        // isEmpty().
        rows.append(row.isEmpty() ? QStringList() : fields);
    }
    return rows;
}

// A small window of its own for the row rules.
class LayoutRows : public testing::Test {
protected:
    // The names given to the registry are the ones the rows use. The text box is registered as
    // element 4 of txtfields, so a row needs both name and index to reach it, while the other
    // controls have a name alone. Upper and lower case in a row's control name make no difference:
    // TXTFIELDS and cmburl are found below.
    LayoutRows() : registry(form) {
        form.setObjectName(QStringLiteral("frmTest"));
        frame = new QFrame(&form);
        box = new QLineEdit(&form);
        combo = new QComboBox(&form);
        button = new QPushButton(&form);
        line = new LayoutLine(&form);
        registry.add(QStringLiteral("Frame1"), frame);
        registry.add(QStringLiteral("txtfields"), 4, box);
        registry.add(QStringLiteral("cmbURL"), combo);
        registry.add(QStringLiteral("cmdGo"), button);
        registry.add(QStringLiteral("Line3"), line);
    }

    // A nullptr among the rows stands for a slot without a row, which ApplyLayoutRows has to pass
    // over.
    static void apply(std::initializer_list<const char*> rows) {
        const std::vector<const char*> table(rows);
        SetLayoutRows(table);
    }

    // Must be declared before the registry, which is constructed from it. The form also owns the
    // controls below through Qt's parent link, so the raw pointers are not deleted by hand; a
    // button moved into the frame still belongs to the form's tree.
    QWidget form;
    ControlRegistry registry;
    QFrame* frame;
    QLineEdit* box;
    QComboBox* combo;
    QPushButton* button;
    LayoutLine* line;
};

// A control row reads: type, name, index, two position values, height, width, visible, enabled,
// container. Height stands before width, so "150, 300, 285, 1500" becomes a box 1500 wide and 285
// high. A line row holds its two x values and then its two y values: "15, 1515, 30, 30" runs from
// (15, 30) to (1515, 30).
TEST_F(LayoutRows, EachRowTypeSetsItsOwnPropertiesInPixels) {
    const int comboHeight = combo->sizeHint().height();
    apply({" form, , 1, 2, 1500, 3000", nullptr, " TextBox,TXTFIELDS,4, 150, 300, 285, 1500,True,FALSE, Frame1",
           " ComboBox,cmburl,, 30, 45, 999, 600,True,True, Frame1",
           " CommandButton,cmdGo,, 60, 75, 300, 450,False,true, Frame1", " Line,Line3, , 15, 1515, 30, 30,True, , FORM",
           " Frame,Frame1,, 0, 0, 900, 1800,True,True, FORM"});

    ApplyLayoutRows(registry);

    // Lengths follow the window's font, as every table's do.
    const TwipsScale scale(form.font());
    // The form row has height before width as well: "1500, 3000" means 3000 wide. Its position
    // values 1 and 2 are not checked.
    EXPECT_EQ(form.size(), scale.size(3000, 1500));
    EXPECT_EQ(box->geometry(), scale.rect(150, 300, 1500, 285));
    EXPECT_FALSE(box->isEnabled());
    // A text box row never moves the box into another container.
    EXPECT_EQ(box->parentWidget(), &form);
    // A combo box row keeps the height the box's font gives it, the design's grown with the other lengths,
    // whatever height the row says; and its container.
    const int designHeight = scale.rect(30, 45, 600, 315).height();
    // The row asks for a height of 999, which must not show up. The expected height is the larger
    // of the box's own size hint and 315 twips scaled to the font, 21 pixels in the design's unit.
    EXPECT_EQ(combo->geometry(),
              QRect(scale.rect(30, 45, 600, 999).topLeft(), QSize(scale.x(600), qMax(comboHeight, designHeight))));
    EXPECT_EQ(combo->parentWidget(), &form);
    EXPECT_EQ(button->parentWidget(), frame);
    EXPECT_EQ(button->geometry(), scale.rect(60, 75, 450, 300));
    // The form is never shown, so isVisible() would be false for every control on it. isHidden()
    // reads the control's own state, which the row's False has set.
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(line->from(), QPoint(scale.x(15), scale.y(30)));
    EXPECT_EQ(line->to(), QPoint(scale.x(1515), scale.y(30)));
}

// The window words are matched with their letter case, so "form" fails where "FORM" works, and the
// window's own object name is no window word either. An unknown control name gives 730, a known
// array without the wanted index 340, and a length or a flag that cannot be read a type mismatch.
TEST_F(LayoutRows, AContainerWordOtherThanTheWindowsIsLookedUpAsAControl) {
    struct Case {
        const char* row;
        qint32 error;
    };
    const Case cases[] = {
        {" CommandButton,cmdGo,, 60, 75, 300, 450,True,True, form", 730},
        {" CommandButton,cmdGo,, 60, 75, 300, 450,True,True, frmTest", 730},
        {" CommandButton,cmdMissing,, 60, 75, 300, 450,True,True, FORM", 730},
        {" TextBox,txtfields,9, 60, 75, 300, 450,True,True, FORM", 340},
        {" CommandButton,cmdGo,, sixty, 75, 300, 450,True,True, FORM", rterr::TypeMismatch},
        {" CommandButton,cmdGo,, 60, 75, 300, 450,Yes,True, FORM", rterr::TypeMismatch},
    };
    for (const Case& c : cases) {
        apply({c.row});
        try {
            ApplyLayoutRows(registry);
            // Reached only when no error was thrown; without it a row wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << c.row;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.row;
        }
    }
}

TEST_F(LayoutRows, TheWindowWordsBringAControlBackOutOfAFrame) {
    for (const char* word : {"FORM", "frmISPDetails", "frmInsertISP"}) {
        // The button is put into the frame first and that is asserted, because a button already
        // lying on the form would satisfy the check below without any move.
        apply({" CommandButton,cmdGo,, 60, 75, 300, 450,True,True, Frame1"});
        ApplyLayoutRows(registry);
        ASSERT_EQ(button->parentWidget(), frame);
        const std::string row = std::string(" CommandButton,cmdGo,, 60, 75, 300, 450,True,True, ") + word;
        // Replaces the complete table with this one row, so the second call applies nothing else.
        FormLayoutArray = {QString::fromStdString(row)};
        ApplyLayoutRows(registry);
        EXPECT_EQ(button->parentWidget(), &form) << word;
        // Qt makes a widget invisible when its parent changes, so the row's visible flag has to
        // hold after the move too.
        EXPECT_FALSE(button->isHidden()) << word;
    }
}

// The tables' own unit: 15 twips a pixel.
int designPixels(const QString& twips) {
    // Rounds to the nearest pixel, so 3203 to 3217 twips all count as 214. Text that is no number
    // counts as 0.
    return qRound(twips.toInt() / 15.0);
}

// What one table must hold. The slot count includes the empty slots, and slots are numbered from 0
// with the form's row in slot 0.
struct TableSize {
    ScreenLayoutId id;
    std::function<void()> define;
    qsizetype slotCount;
    QSize inner; // design pixels
    QList<int> emptySlots;
};

TEST(LayoutTables, EachTableHasItsSlotsInnerSizeAndEmptySlots) {
    const TableSize tables[] = {
        {0, DefineISPDetailsLayout0, 30, {214, 112}, {}},
        {1, DefineISPDetailsLayout1, 39, {263, 169}, {}},
        {2, DefineISPDetailsLayout2, 44, {265, 236}, {}},
        {3, DefineISPDetailsLayout3, 91, {621, 295}, {14, 30}},
        {4, DefineISPDetailsLayout4, 135, {621, 514}, {130, 131, 132, 133, 134}},
        {1, [] { DefineInsertISPLayoutSmall(false); }, 30, {305, 265}, {}},
        {2, [] { DefineInsertISPLayoutMedium(false); }, 42, {305, 415}, {24}},
        {3, [] { DefineInsertISPLayoutWide(false); }, 78, {677, 334}, {37, 38}},
        {4, [] { DefineInsertISPLayoutFull(false); }, 108, {677, 568}, {}},
    };
    for (const TableSize& table : tables) {
        table.define();
        const QList<QStringList> rows = tableRows();
        // An assertion, since the lines below read slot 0 and would run past the end of an empty
        // table.
        ASSERT_EQ(rows.size(), table.slotCount);
        EXPECT_EQ(rows.at(0).at(0), QStringLiteral("form"));
        // Field 5 of the form row is the width and field 4 the height, so they are swapped to make
        // a QSize.
        EXPECT_EQ(QSize(designPixels(rows.at(0).at(5)), designPixels(rows.at(0).at(4))), table.inner);
        QList<int> empty;
        for (int slot = 0; slot < rows.size(); ++slot) {
            if (rows.at(slot).isEmpty())
                empty.append(slot);
        }
        EXPECT_EQ(empty, table.emptySlots) << table.slotCount;
    }
}

// The same tables serve for inserting and editing; edit mode only turns the visible field, number
// 7, of the cmdConfirmInsert row to FALSE.
TEST(LayoutTables, TheEditorPatchHidesConfirmAndInsertInEveryEditLayout) {
    for (ScreenLayoutId id : {0, 1, 2, 3, 4}) {
        for (bool editMode : {false, true}) {
            DefineInsertISPLayout(id, editMode);
            int rowsNamingIt = 0;
            for (const QStringList& row : tableRows()) {
                // The size test keeps empty slots and the short form row, which has no field 7,
                // from being read past their end.
                if (row.size() > 7 && row.at(1) == QStringLiteral("cmdConfirmInsert")) {
                    ++rowsNamingIt;
                    EXPECT_EQ(row.at(7).toUpper(), editMode ? QStringLiteral("FALSE") : QStringLiteral("TRUE"))
                        << id << editMode;
                }
            }
            // Without this count, a table that lacks the row would pass, because the check inside
            // the loop would never run.
            EXPECT_EQ(rowsNamingIt, 1) << id << editMode;
        }
    }
}

class ScreenLayouts : public PasswordScreenTest {
protected:
    // True when neither the control nor a container between it and the window is hidden, whether
    // or not the window itself is on the screen.
    static bool shows(QWidget* control) { return control->isVisibleTo(&screen()); }
    // Sets the current layout number along with applying the table, so the global and the window
    // agree as they do after a click on the size button.
    static void showLayout(ScreenLayoutId id) {
        gPasswordWindowLayout = id;
        ApplyScreenLayout(id, screen().controls(), false);
    }
};

TEST_F(ScreenLayouts, ALayoutShowsWhatItsTableListsAndNothingElse) {
    struct Case {
        ScreenLayoutId id;
        std::vector<int> fieldsShown;
        bool passwordCopy;
        bool update;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3}, false, false},
        {1, {0, 1, 2, 3, 33}, false, true},
        {2, {0, 1, 2, 3, 8, 31, 32, 33}, false, true},
        {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}, true, true},
    };
    // Starts from the largest layout, so that layout 0 has controls to hide. From there the cases
    // grow, and each one has to bring controls back.
    showLayout(4);
    for (const Case& c : cases) {
        showLayout(c.id);
        // Goes through every text box, not just the listed ones, so a box left over from the
        // layout before is caught as well.
        for (int index = 0; index < frmISPDetails::FieldCount; ++index) {
            const bool listed = std::find(c.fieldsShown.begin(), c.fieldsShown.end(), index) != c.fieldsShown.end();
            EXPECT_EQ(shows(screen().txtfields[index]), listed) << c.id << " field " << index;
        }
        EXPECT_EQ(shows(screen().cmdPasswordtoBuffer), c.passwordCopy) << c.id;
        EXPECT_EQ(shows(screen().cmdUpdate), c.update) << c.id;
        EXPECT_FALSE(shows(screen().txtInserting)) << c.id;
    }
}

// Compares two questions: isHidden() looks at the control's own flag, shows() at its containers
// too. A control can thus be marked visible and still not be seen.
TEST_F(ScreenLayouts, AHiddenContainerHidesTheControlsItHolds) {
    showLayout(0);

    // Their rows say visible, but their container Frame2 is not listed.
    EXPECT_FALSE(screen().Frame1->isHidden());
    EXPECT_FALSE(screen().cmdInsert->isHidden());
    EXPECT_FALSE(shows(screen().Frame1));
    EXPECT_FALSE(shows(screen().cmdInsert));
    EXPECT_FALSE(shows(screen().txtCurrentRecord));
}

TEST_F(ScreenLayouts, TheMenuKeepsItsEntriesThroughEveryLayout) {
    for (ScreenLayoutId id : {0, 1, 2, 3, 4}) {
        showLayout(id);
        for (QAction* entry : screen().submnuTVKMainMenu)
            EXPECT_TRUE(entry->isVisible()) << id;
    }
}

TEST_F(ScreenLayouts, AnUndefinedLayoutIsReportedAndTheSmallLayoutShown) {
    showLayout(1);
    const QSize small = screen().size();
    // Layout 4 comes in between so that the small size at the end must come from the fallback and
    // cannot be left over from the first call.
    showLayout(4);
    user.answerNextBox(mb::OK, QStringLiteral("Undefined Layout!"));

    showLayout(7);

    EXPECT_EQ(screen().size(), small);
    // Box 33 is listed in layout 1 but not in layout 0, which tells the two smallest layouts
    // apart.
    EXPECT_TRUE(shows(screen().txtfields[33]));
}

// With no restriction the button counts up and wraps from 4 to 0. With '1','3' it skips the rest:
// from 1 past 2 to 3, and from 3 round to 1. A preference that names no layout is reported, and
// the button then steps as if there were none, from 2 to 3.
TEST_F(ScreenLayouts, TheSizeButtonTakesTheNextAllowedLayout) {
    struct Case {
        QString allowed;
        ScreenLayoutId from;
        ScreenLayoutId to;
        bool message;
    };
    const Case cases[] = {
        {QString(), 4, 0, false},
        {QString(), 1, 2, false},
        {QStringLiteral("'1','3'"), 3, 1, false},
        {QStringLiteral("'1','3'"), 1, 3, false},
        {QStringLiteral("junk"), 2, 3, true},
    };
    for (const Case& c : cases) {
        gCurrentUser.AVAIL_SCREENS_ON_RESIZE = c.allowed;
        gPasswordWindowLayout = c.from;
        if (c.message)
            user.answerNextBox(mb::OK, QStringLiteral("No Screen sizes selected in preferences."));

        screen().cmdMinimise->click();

        EXPECT_EQ(gPasswordWindowLayout, c.to) << c.allowed.toStdString() << " from " << c.from;
        EXPECT_TRUE(user.allAnswersUsed());
    }
}

TEST_F(ScreenLayouts, TheSizeButtonKeepsThePasswordCopyChoice) {
    gCurrentUser.BUFFER_KEYS_DIS = false;
    // One click from 2 leads to layout 3, whose table lists the copy button, so a hidden button
    // can only be the preference's doing.
    gPasswordWindowLayout = 2;

    screen().cmdMinimise->click();

    // The Large layout lists the button as shown; the preference hides it.
    EXPECT_EQ(gPasswordWindowLayout, 3);
    EXPECT_FALSE(shows(screen().cmdPasswordtoBuffer));
}

// The tab places of the controls a layout lists, in the order the window now has them.
QStringList listedInTabOrder(frmISPDetails& window, const QStringList& expected) {
    QMap<QWidget*, QString> names;
    for (const QString& name : expected) {
        // A label such as "t12" means text box 12. No label in the list below may begin with t, or
        // it would be taken for a box number.
        if (name.startsWith(QLatin1Char('t')))
            names[window.txtfields[name.mid(1).toInt()]] = name;
    }
    const std::pair<const char*, QWidget*> singles[] = {
        {"cmb", window.cmbService},          {"pin", window.chkKeepFormOnTop},
        {"url", window.cmdURLtoBuffer},      {"user", window.cmdUsernametoBuffer},
        {"pwd", window.cmdPasswordtoBuffer}, {"first", window.cmdFirstRecord},
        {"prev", window.cmdPrevRecord},      {"next", window.cmdNextRecord},
        {"last", window.cmdLastRecord},      {"show", window.Check1},
        {"ins", window.cmdInsert},           {"upd", window.cmdUpdate},
        {"rem", window.cmdRemove},           {"pref", window.cmdPref},
        {"help", window.cmdUpgrade},         {"ff", window.cmdFormFiller},
        {"size", window.cmdMinimise},
    };
    for (const auto& [name, control] : singles) {
        if (expected.contains(QString::fromLatin1(name)))
            names[control] = QString::fromLatin1(name);
    }
    QStringList order;
    // Controls that the expected list does not name are dropped, so only the order among the named
    // ones is compared. A named control missing from the tab order makes the result shorter and
    // fails the test.
    for (QWidget* control : window.controls().tabOrder()) {
        if (names.contains(control))
            order.append(names.value(control));
    }
    return order;
}

TEST_F(ScreenLayouts, EachLayoutSetsItsTabOrder) {
    // The orders also hold controls that the layout does not show, such as "pwd" in layout 0, so
    // they say nothing about visibility.
    const std::pair<ScreenLayoutId, QStringList> orders[] = {
        {0, {"cmb", "t1", "url", "t2", "user", "t3", "pwd", "first", "prev", "next", "last"}},
        {1, {"cmb",  "pin",  "t1",   "url", "t2",  "user", "t3",   "pwd",  "first", "prev",
             "next", "last", "show", "ins", "upd", "rem",  "pref", "help", "ff",    "size"}},
        {2, {"cmb",  "pin",  "t1",   "url", "t2",  "user", "t3",   "pwd",  "t31",  "t33", "t8",  "first",
             "prev", "next", "last", "ins", "upd", "rem",  "show", "pref", "help", "ff",  "size"}},
        {3, {"cmb", "t1",  "url", "t2",  "user", "t3",  "pwd", "show", "first", "prev", "next", "last", "pin", "t8",
             "t4",  "t5",  "t6",  "t7",  "t11",  "t12", "t9",  "t10",  "t23",   "t13",  "t14",  "t15",  "t16", "t21",
             "t24", "t17", "t18", "t19", "t20",  "t22", "ins", "upd",  "rem",   "help", "pref", "ff",   "size"}},
        {4, {"first", "prev", "next", "last", "ins",  "upd", "rem", "show", "pref", "help", "ff",  "size", "cmb",
             "pin",   "t1",   "url",  "t2",   "user", "t3",  "pwd", "t33",  "t25",  "t26",  "t4",  "t5",   "t6",
             "t7",    "t8",   "t27",  "t28",  "t29",  "t30", "t31", "t32",  "t34",  "t9",   "t10", "t23",  "t13",
             "t14",   "t15",  "t16",  "t21",  "t11",  "t12", "t24", "t17",  "t18",  "t19",  "t20", "t22"}},
    };
    for (const auto& [id, expected] : orders) {
        screen().SetScreenTabOrder(id);
        EXPECT_EQ(listedInTabOrder(screen(), expected), expected) << id;
    }
}

TEST_F(ScreenLayouts, TabbingInTheLargeLayoutFollowsItsOrder) {
    // With only layout 3 allowed, one click leads there whatever layout the window had before.
    gCurrentUser.AVAIL_SCREENS_ON_RESIZE = QStringLiteral("'3'");
    screen().cmdMinimise->click();
    ASSERT_EQ(gPasswordWindowLayout, 3);

    const QList<QWidget*> expected = {screen().txtfields[11], screen().txtfields[12], screen().txtfields[9],
                                      screen().txtfields[10], screen().txtfields[23]};

    // The order in which the focus chain after box 7 meets these boxes; other controls may lie between.
    QList<QWidget*> reached;
    // Qt's focus chain is a ring, so the walk ends when it is back at box 7.
    for (QWidget* at = screen().txtfields[7]->nextInFocusChain(); at != screen().txtfields[7];
         at = at->nextInFocusChain()) {
        if (expected.contains(at))
            reached.append(at);
    }

    EXPECT_EQ(reached, expected);
}

TEST_F(ScreenLayouts, AnUndefinedTabOrderChangesNothing) {
    // Kept by value, so it still holds the old order if the call should change the window's.
    const QList<QWidget*> before = screen().controls().tabOrder();
    user.answerNextBox(mb::OK, QStringLiteral("Undefined Layout!"));

    screen().SetScreenTabOrder(5);

    EXPECT_EQ(screen().controls().tabOrder(), before);
}

} // namespace
