/*
 * Loads small pages from the test server into a browser window and checks what a reading of them
 * holds and what actions do to them. A snapshot is taken first; elements are then looked up in it
 * by id, and an element's path and tag become the address of an action sent back to the page.
 * Actions go in one batch and their results come back in the same order, so results are matched to
 * actions by position. What the page looks like afterwards is checked by a further snapshot.
 * Pointers to documents and elements point into the snapshot they came from, so that snapshot has
 * to outlive them.
 */
#include "platform/browser/BrowserTesting.h"

#include <QElapsedTimer>

namespace {

using namespace browsertesting;

// The page's handlers write to the document's title, so a test sees from the title alone whether
// an event ran: "input", "change" or "clicked". The submit button's handler returns false, so a
// click on it leaves the page in place. The first table row holds only text, the boxes d and m
// share one cell, the second form has no action, and the links and the picture stand outside both
// forms.
const QByteArray FormPage = R"html(<!DOCTYPE html>
<html><head><title>Sign in</title></head><body>
<form name="login" id="f1" action="/go">
<table>
<tr><th>Details</th><td>Head</td></tr>
<tr><td>User name</td><td><input type="text" name="user" id="u" value="ann" oninput="document.title = 'input'" onchange="document.title = 'change'"></td></tr>
<tr><td>Password</td><td><input type="password" name="pw" id="p"></td></tr>
<tr><td>Title</td><td><select name="title" id="t" onchange="document.title = 'change'"><option value="1">Mr</option><option value="2" selected>Mrs</option></select></td></tr>
<tr><td>Birth</td><td><input name="d" id="d" size="2"> dd <input name="m" id="m" size="2"> mm</td></tr>
</table>
Remember <input type="checkbox" name="keep" id="keep" value="yes"> me
<input type="radio" name="r" id="ra" value="a" checked><input type="radio" name="r" id="rb" value="b">
<textarea name="note" id="note">hello</textarea>
<input type="submit" id="go" value="Go" onclick="document.title = 'clicked'; return false">
</form>
<form><input name="q" id="q"></form>
<a href="/next" id="link">next</a>
<a href="#" onclick="return false" id="picture-link"><img src="/pic.png" alt="Pic" name="im" id="im"></a>
</body></html>)html";

class PageReading : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        server.addPage("/form", FormPage);
    }
};

TEST_F(PageReading, TheSnapshotHoldsFormsAndElementsInDocumentOrder) {
    BrowserWindow* window = openWindow(server.url("/form"));
    const PageSnapshot snapshot = snapshotOf(window);
    const PageDocument* top = snapshot.document(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->address, server.url("/form"));
    EXPECT_EQ(top->domain, "127.0.0.1");
    EXPECT_EQ(top->title, "Sign in");
    // This has to be an ASSERT: the lines below index the list, which would be out of range if a
    // form were absent.
    ASSERT_EQ(top->forms.size(), 2);
    EXPECT_EQ(top->forms[0].name, "login");
    EXPECT_EQ(top->forms[0].id, "f1");
    EXPECT_EQ(top->forms[0].action, "/go");
    // The second form has no action attribute and gives an empty text. The first gives "/go" just
    // as written, so an action is the attribute and not the resolved address.
    EXPECT_EQ(top->forms[1].action, "");

    // Fields, the button, links and the picture count as elements; the forms, the table and the
    // options do not. A link comes before the picture inside it, so "picture-link" precedes "im".
    QStringList order;
    for (const PageElement& element : top->elements)
        order.append(element.id);
    EXPECT_EQ(order, QStringList({"u", "p", "t", "d", "m", "keep", "ra", "rb", "note", "go", "q", "link",
                                  "picture-link", "im"}));
}

TEST_F(PageReading, EachElementCarriesWhatTheFormFillerAndTheRecorderRead) {
    BrowserWindow* window = openWindow(server.url("/form"));
    const PageSnapshot snapshot = snapshotOf(window);
    const PageDocument* top = snapshot.document(0);

    const PageElement* user = element(top, "u");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->tag, "INPUT");
    EXPECT_EQ(user->type, "text");
    EXPECT_EQ(user->name, "user");
    EXPECT_EQ(user->value, "ann");
    // The index counts the document's forms from 0 in document order; the box q below is in form
    // 1, and the link, outside any form, has -1.
    EXPECT_EQ(user->formIndex, 0);
    ASSERT_TRUE(user->cell.has_value());
    // Cells are counted from 0 within their row, so the cell after the label has index 1. Its
    // neighbours follow from that: "User name" to the left, "Head" at index 1 of the row above,
    // and "Details" to the left of "Head". A heading cell counts like any other.
    EXPECT_EQ(user->cell->cellIndex, 1);
    ASSERT_EQ(user->cell->toTheLeft.size(), 1);
    EXPECT_EQ(user->cell->toTheLeft[0].text, "User name");
    EXPECT_FALSE(user->cell->toTheLeft[0].holdsField);
    ASSERT_TRUE(user->cell->above.has_value());
    EXPECT_EQ(user->cell->above->text, "Head");
    ASSERT_EQ(user->cell->leftOfAbove.size(), 1);
    EXPECT_EQ(user->cell->leftOfAbove[0].text, "Details");
    ASSERT_FALSE(user->ancestors.isEmpty());
    // Ancestors run from the nearest outwards and end at the form, so first() is the cell and
    // last() the form with its name and action. For an element outside a form the chain goes on up
    // to the body.
    EXPECT_EQ(user->ancestors.first().tag, "TD");
    EXPECT_EQ(user->ancestors.last().tag, "FORM");
    EXPECT_EQ(user->ancestors.last().name, "login");
    EXPECT_EQ(user->ancestors.last().action, "/go");

    const PageElement* password = element(top, "p");
    // The three conditions are joined so that a missing element, cell or neighbour ends the test
    // before the next line dereferences it.
    ASSERT_TRUE(password && password->cell && password->cell->above);
    EXPECT_TRUE(password->cell->above->holdsField) << "the user name's cell is above the password's";

    const PageElement* day = element(top, "d");
    const PageElement* month = element(top, "m");
    ASSERT_TRUE(day && month && day->cell && month->cell);
    EXPECT_EQ(day->cell->cellId, month->cell->cellId) << "two boxes of one cell share it";
    EXPECT_NE(day->cell->cellId, user->cell->cellId);
    // The text between two boxes belongs to both: it follows d and precedes m. Its spaces are
    // kept, so a comparison has to include them.
    EXPECT_EQ(day->textAfter, " dd ");
    EXPECT_EQ(month->textBefore, " dd ");
    EXPECT_EQ(month->textAfter, " mm");
    EXPECT_TRUE(day->cell->html.isEmpty()) << "the markup is read only for a drop-down list's label";

    const PageElement* title = element(top, "t");
    ASSERT_NE(title, nullptr);
    // The markup gives no type for the list; "select-one" is what the browser itself reports for a
    // list with a single choice.
    EXPECT_EQ(title->type, "select-one");
    // The second option is marked as selected, which makes the index 1 and the list's value that
    // option's value, "2".
    EXPECT_EQ(title->selectedIndex, 1);
    EXPECT_EQ(title->value, "2");
    ASSERT_EQ(title->options.size(), 2);
    EXPECT_EQ(title->options[0].text, "Mr");
    EXPECT_EQ(title->options[0].value, "1");
    ASSERT_TRUE(title->cell.has_value());
    // The markup is the browser's own writing of the cell's content, not the page's source: the
    // bare "selected" of the source comes back as selected="".
    EXPECT_EQ(title->cell->html, "<select name=\"title\" id=\"t\" onchange=\"document.title = 'change'\"><option "
                                 "value=\"1\">Mr</option><option value=\"2\" selected=\"\">Mrs</option></select>");

    const PageElement* keep = element(top, "keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_FALSE(keep->checked);
    EXPECT_EQ(keep->value, "yes");
    EXPECT_FALSE(keep->cell.has_value());
    // Only the end is compared, because in the source a line break stands between the table and
    // the word.
    EXPECT_TRUE(keep->textBefore.endsWith("Remember ")) << keep->textBefore.toStdString();
    EXPECT_EQ(keep->textAfter.trimmed(), "me");
    EXPECT_TRUE(element(top, "ra")->checked);
    EXPECT_FALSE(element(top, "rb")->checked);
    EXPECT_EQ(element(top, "note")->value, "hello");
    EXPECT_EQ(element(top, "note")->tag, "TEXTAREA");

    const PageElement* go = element(top, "go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->type, "submit");
    EXPECT_TRUE(go->hasOnclick);
    // The user name's box has input and change handlers but none for a click, so those must not
    // set the flag.
    EXPECT_FALSE(user->hasOnclick);
    EXPECT_EQ(element(top, "q")->formIndex, 1);

    const PageElement* link = element(top, "link");
    ASSERT_NE(link, nullptr);
    // The source says "/next"; a link's address and a picture's source are made absolute, unlike a
    // form's action, which stays as written.
    EXPECT_EQ(link->href, server.url("/next")) << "addresses are resolved";
    EXPECT_EQ(link->formIndex, -1);
    EXPECT_EQ(link->ancestors.last().tag, "BODY");

    const PageElement* picture = element(top, "im");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->src, server.url("/pic.png"));
    EXPECT_EQ(picture->alt, "Pic");
    EXPECT_EQ(picture->name, "im");
    ASSERT_FALSE(picture->ancestors.isEmpty());
    // The click handler sits on the link around the picture, so it is found on the picture's
    // nearest ancestor.
    EXPECT_EQ(picture->ancestors[0].tag, "A");
    EXPECT_TRUE(picture->ancestors[0].hasOnclick);
}

// Writes to every INPUT and TEXTAREA the text of its own id and reads the page again. If a path
// led to another element, that element would hold a foreign id, so one round trip checks all these
// paths at once.
TEST_F(PageReading, PathsTakeActionsBackToTheSameElements) {
    BrowserWindow* window = openWindow(server.url("/form"));
    // value() returns a copy of the document, which therefore stays usable after the temporary
    // snapshot is gone.
    const PageDocument top = snapshotOf(window).documents.value(0);
    QList<PageAction> actions;
    for (const PageElement& element : top.elements) {
        PageAction action;
        action.path = element.path;
        action.tag = element.tag;
        action.kind = PageAction::Kind::SetValue;
        action.text = element.id;
        // The list, the links and the picture are left out. Check boxes, radio buttons and the
        // submit button stay in, since SetValue is expected to work on an INPUT of any of these
        // types.
        if (element.tag == "INPUT" || element.tag == "TEXTAREA")
            actions.append(action);
    }
    const QList<PageActionResult> results = apply(window, actions);
    ASSERT_EQ(results.size(), actions.size());
    for (const PageActionResult& result : results)
        EXPECT_EQ(result.outcome, PageActionOutcome::Done);
    for (const PageElement& element : snapshotOf(window).documents.value(0).elements) {
        if (element.tag == "INPUT" || element.tag == "TEXTAREA") {
            EXPECT_EQ(element.value, element.id);
        }
    }
}

// One action on the element with the given id, and the outcome expected of it. Members that the
// kind of action does not use are filled with an empty text, false or -1.
struct ActionCase {
    const char* id;
    PageAction::Kind kind;
    QString text;
    bool checked;
    int index;
    PageActionOutcome outcome;
};

TEST_F(PageReading, ActionsChangeWhatTheyAreForAndRaiseNoEventButAClick) {
    BrowserWindow* window = openWindow(server.url("/form"));
    const PageSnapshot before = snapshotOf(window);
    // The text closes a string literal and a script element and holds a line separator, a quote
    // and a backslash. Had it been run as code, the title would be 'owned', and the title check
    // further down would fail.
    const QString code = QString::fromUtf8("\"); document.title = 'owned'; (\"</script>\u2028'\\");
    // The order matters, because results are picked out by number below: 3 is the list set to its
    // first option, 5 the text area and 6 the tick asked of a text box. Index 2 is refused for the
    // list because its two options have the indexes 0 and 1.
    const ActionCase cases[] = {
        {"u", PageAction::Kind::SetValue, code, false, -1, PageActionOutcome::Done},
        {"keep", PageAction::Kind::SetChecked, "", true, -1, PageActionOutcome::Done},
        {"rb", PageAction::Kind::SetChecked, "", true, -1, PageActionOutcome::Done},
        {"t", PageAction::Kind::SelectIndex, "", false, 0, PageActionOutcome::Done},
        {"t", PageAction::Kind::SelectIndex, "", false, 2, PageActionOutcome::NotApplicable},
        {"note", PageAction::Kind::SetValue, "line 1\nline 2", false, -1, PageActionOutcome::Done},
        {"u", PageAction::Kind::SetChecked, "", true, -1, PageActionOutcome::NotApplicable},
        {"im", PageAction::Kind::SetValue, "x", false, -1, PageActionOutcome::NotApplicable},
        {"link", PageAction::Kind::SelectOption, "", false, 0, PageActionOutcome::NotApplicable},
    };
    QList<PageAction> actions;
    for (const ActionCase& c : cases) {
        const PageElement* target = element(before.document(0), c.id);
        ASSERT_NE(target, nullptr) << c.id;
        actions.append(PageAction{0, target->path, target->tag, c.kind, c.text, c.checked, c.index});
    }
    // Three copies of the first action that must find nothing: a path that leads to an element of
    // another tag, a path past the end of the document, and one that is not made of numbers alone.
    // They go after the table's actions, so their results start at std::ssize(cases).
    PageAction wrongTag = actions[0];
    wrongTag.tag = "SELECT";
    PageAction nowhere = actions[0];
    nowhere.path = "1/99/3";
    PageAction badPath = actions[0];
    badPath.path = "1/x";
    actions << wrongTag << nowhere << badPath;

    const QList<PageActionResult> results = apply(window, actions);
    ASSERT_EQ(results.size(), actions.size());
    for (qsizetype i = 0; i < std::ssize(cases); ++i)
        EXPECT_EQ(results[i].outcome, cases[i].outcome) << cases[i].id << " " << i;
    for (qsizetype i = std::ssize(cases); i < results.size(); ++i)
        EXPECT_EQ(results[i].outcome, PageActionOutcome::NoElement) << i;
    // What was written comes back with the answer.
    EXPECT_EQ(results[0].value, code);
    EXPECT_TRUE(results[1].checked);
    // The first option has the value "1". The refused choice of index 2 came later in the batch
    // and must leave this state alone.
    EXPECT_EQ(results[3].selectedIndex, 0);
    EXPECT_EQ(results[3].value, "1");
    EXPECT_EQ(results[5].value, "line 1\nline 2");
    // The box u does hold a text at this point, so an empty value shows that a refused action
    // reports no state.
    EXPECT_TRUE(results[6].value.isEmpty()) << "nothing comes back of an action that did nothing";

    const PageSnapshot after = snapshotOf(window);
    const PageDocument* top = after.document(0);
    EXPECT_EQ(element(top, "u")->value, code) << "a value is data, never code";
    EXPECT_TRUE(element(top, "keep")->checked);
    EXPECT_FALSE(element(top, "ra")->checked) << "the radio group follows the browser's own rule";
    EXPECT_TRUE(element(top, "rb")->checked);
    EXPECT_EQ(element(top, "t")->selectedIndex, 0);
    EXPECT_EQ(element(top, "note")->value, "line 1\nline 2");
    EXPECT_EQ(top->title, "Sign in") << "setting values raises none of the page's events";

    const PageElement* go = element(top, "go");
    const PageElement* list = element(top, "t");
    // The list is first set to the value "2", which is index 1, and then to option 0. Both results
    // report index 0, because states are read after the last action and not after the action they
    // belong to.
    const QList<PageActionResult> more =
        apply(window, {PageAction{0, list->path, "SELECT", PageAction::Kind::SetValue, "2", false, -1},
                       PageAction{0, list->path, "SELECT", PageAction::Kind::SelectOption, "", false, 0},
                       PageAction{0, go->path, "INPUT", PageAction::Kind::Click, "", false, -1}});
    for (const PageActionResult& result : more)
        EXPECT_EQ(result.outcome, PageActionOutcome::Done);
    EXPECT_EQ(more[0].selectedIndex, 0) << "what comes back is the state once every action is done";
    // The pointer leads into a temporary snapshot that lives until the end of this statement, so
    // it may be used here but not kept.
    EXPECT_EQ(element(snapshotOf(window).document(0), "t")->selectedIndex, 0) << "the option chosen last wins";
    // The title reaches the window's page with a delay, hence the wait instead of a direct
    // comparison.
    EXPECT_TRUE(waitFor([&] { return window->page()->title() == "clicked"; })) << "a click runs the page's handler";
}

TEST_F(PageReading, ActionsReachTheElementsAsThePageWasReadEvenWhenAClickMovesThem) {
    // The click puts a new input in front of everything else in the box, which moves the later
    // children on by one. A path followed only after the click would miss the target, so elements
    // must be looked up before the first action runs.
    server.addPage("/moving", R"html(<html><body><div id="box"><button type="button" id="add"
        onclick="var box = document.getElementById('box'); var added = document.createElement('input');
                 added.id = 'added'; box.insertBefore(added, box.firstChild)">Add</button>
        <input id="target"></div></body></html>)html");
    BrowserWindow* window = openWindow(server.url("/moving"));
    const PageSnapshot before = snapshotOf(window);
    const PageElement* add = element(before.document(0), "add");
    const PageElement* target = element(before.document(0), "target");
    ASSERT_TRUE(add && target);
    // The click has to come first in the batch, otherwise nothing would have moved by the time the
    // value is set.
    const QList<PageActionResult> results =
        apply(window, {PageAction{0, add->path, "BUTTON", PageAction::Kind::Click, "", false, -1},
                       PageAction{0, target->path, "INPUT", PageAction::Kind::SetValue, "meant for me", false, -1}});
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1].outcome, PageActionOutcome::Done);
    const PageSnapshot after = snapshotOf(window);
    ASSERT_NE(element(after.document(0), "added"), nullptr);
    EXPECT_EQ(element(after.document(0), "target")->value, "meant for me");
    // The new input now stands at the front of the box; its empty value shows that the text did
    // not land there.
    EXPECT_EQ(element(after.document(0), "added")->value, "");
}

// A change made by a script and a check of the reading that follows it. The check is a
// std::function because one of the cases captures the fixture to get at the server's address.
struct PageChangeCase {
    const char* what;
    const char* script; // run by the page between two readings
    std::function<void(const PageDocument*)> check;
};

TEST_F(PageReading, ReadingAgainSeesWhateverThePageChangedSinceTheLastReading) {
    // The cases differ in what they leave untouched. The style sheet alters no node or attribute,
    // yet "User name" has to read "USER NAME", so a label's text follows its rendering. pushState
    // changes the address without loading a page.
    const PageChangeCase cases[] = {
        {"a value", "document.getElementById('u').value = 'bob'",
         [](const PageDocument* top) { EXPECT_EQ(element(top, "u")->value, "bob"); }},
        {"a tick and a choice",
         "document.getElementById('keep').checked = true; document.getElementById('t').selectedIndex = 0",
         [](const PageDocument* top) {
             EXPECT_TRUE(element(top, "keep")->checked);
             EXPECT_EQ(element(top, "t")->selectedIndex, 0);
             EXPECT_EQ(element(top, "t")->value, "1");
         }},
        {"a label's text", "document.getElementById('u').closest('tr').cells[0].firstChild.data = 'Login'",
         [](const PageDocument* top) { EXPECT_EQ(element(top, "u")->cell->toTheLeft.value(0).text, "Login"); }},
        {"a label's look, without touching the markup",
         "var sheet = new CSSStyleSheet(); sheet.replaceSync('td { text-transform: uppercase }');"
         "document.adoptedStyleSheets = [sheet]",
         [](const PageDocument* top) { EXPECT_EQ(element(top, "u")->cell->toTheLeft.value(0).text, "USER NAME"); }},
        {"an attribute", "document.getElementById('p').setAttribute('name', 'secret')",
         [](const PageDocument* top) { EXPECT_EQ(element(top, "p")->name, "secret"); }},
        {"a new field",
         "var box = document.createElement('input'); box.id = 'late'; document.forms[1].appendChild(box)",
         [](const PageDocument* top) {
             ASSERT_NE(element(top, "late"), nullptr);
             EXPECT_EQ(element(top, "late")->formIndex, 1);
         }},
        {"the address", "history.pushState(null, '', '/elsewhere'); document.title = 'Moved'",
         [this](const PageDocument* top) {
             EXPECT_EQ(top->address, server.url("/elsewhere"));
             EXPECT_EQ(top->title, "Moved");
         }},
    };
    BrowserWindow* window = openWindow(server.url("/form"));
    for (const PageChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one window; loading the page anew undoes the change made by the case
        // before.
        ASSERT_TRUE(navigateAndWait(window, server.url("/form")));
        // Two readings with nothing changed in between come first, so the reading after the script
        // is one that could wrongly fall back on what is already held.
        snapshotOf(window);
        snapshotOf(window);
        runAsPage(window, QString::fromUtf8(c.script));
        const PageSnapshot after = snapshotOf(window);
        ASSERT_NE(after.document(0), nullptr);
        c.check(after.document(0));
        EXPECT_EQ(element(after.document(0), "note")->value, "hello") << "the rest of the page is still there";
    }
}

// Reading a page grows with its size whatever its shape: many fields in one cell or in one row cost about
// what the same fields cost in rows of their own.
TEST_F(PageReading, ManyFieldsInOneCellOrRowAreReadAsFastAsInRowsOfTheirOwn) {
    constexpr int FieldCount = 2000;
    // Puts the separator between fields but not before the first. For the page of rows this gives
    // one row per field; for the others, one cell with all fields or one row with a cell for each.
    auto page = [](const QString& before, const QString& between, const QString& after) {
        QString fields;
        for (int i = 0; i < FieldCount; ++i)
            fields += (i ? between : QString()) + QStringLiteral("Field %1 <input name=\"f%1\">").arg(i);
        return QStringLiteral("<!DOCTYPE html><html><body><form><table>%1%2%3</table></form></body></html>")
            .arg(before, fields, after)
            .toUtf8();
    };
    server.addPage("/rows", page("<tr><td>", "</td></tr><tr><td>", "</td></tr>"));
    server.addPage("/cell", page("<tr><td>", " ", "</td></tr>"));
    server.addPage("/row", page("<tr><td>", "</td><td>", "</td></tr>"));

    auto readingTime = [&](const char* path) {
        BrowserWindow* window = openWindow(server.url(path));
        QElapsedTimer clock;
        // The clock starts once the window is open, so only the reading is measured.
        clock.start();
        const PageSnapshot snapshot = snapshotOf(window);
        const qint64 elapsed = clock.elapsed();
        const PageDocument* top = snapshot.document(0);
        // These are EXPECTs because an ASSERT returns without a value, which a lambda returning a
        // number does not allow. The test for null comes first in each condition.
        EXPECT_TRUE(top && top->elements.size() == FieldCount) << path;
        EXPECT_TRUE(top && top->elements.last().cell.has_value()) << path;
        return elapsed;
    };
    const qint64 rows = readingTime("/rows");
    // The page of rows sets the measure. If it takes 200 ms, the others may take 3 * 200 + 1000 =
    // 1600 ms; the fixed second keeps small variations from failing the test when the readings are
    // short.
    for (const char* path : {"/cell", "/row"})
        EXPECT_LT(readingTime(path), 3 * rows + 1000) << path << " against " << rows << " ms in rows";
}

} // namespace
