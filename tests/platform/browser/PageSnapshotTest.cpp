/*
 * Checks, without a browser, how the JSON exchanged with a page is turned into snapshots, action
 * results and events, and how actions are turned into JSON. Most records are arrays whose entries
 * are known by position, and elements refer by number to shared tables of cells and ancestors.
 * Reading resolves these numbers into lists held by the element itself. Wrong or missing input
 * ends in defaults, failed results or no event, so callers need no separate error path for a
 * snapshot.
 */
#include "platform/browser/PageSnapshot.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// A cell is its text, whether it holds a field, the number of the cell to its left, its index in
// the row, the number of the cell above, and its markup. The first element refers to cell 3: left
// of it is cell 2, "User name", above it cell 1, "Head", and left of that cell 0, which holds a
// field. Its ancestor number 2 leads from TD to A to FORM, where -1 ends the chain.
const char* const TwoDocuments = R"json({"documents": [
  {"frame": 0, "readable": true, "address": "http://127.0.0.1:8080/login", "domain": "127.0.0.1",
   "title": "Sign in",
   "forms": [["1/0", "login", "f1", "/go"]],
   "cells": [["", 1], ["Head", 0, 0], ["User name"], ["x", 0, 2, 1, 1, "<input>"]],
   "ancestors": [["FORM", -1, "f1", "login", "/go"], ["A", 0, "", "", "", "http://x/", true], ["TD", 1]],
   "elements": [
     ["1/0/0/0/1/0", "INPUT", "text", "user", "u", 0, 3, 2, -1, "ann", 0, [], "", "", "", 0, "Name ", " (required)"],
     ["1/0/2", "SELECT", "select-one", "", "", -1, -1, -1, 1, "", 0, [["Mr", "1"], ["Mrs", "2"]]]
   ]},
  {"frame": 1, "readable": false}
]})json";

TEST(PageSnapshot, ReadsEveryMemberOfDocumentsFormsAndElements) {
    const PageSnapshot snapshot = PageSnapshot::fromJson(TwoDocuments);
    ASSERT_EQ(snapshot.documents.size(), 2);
    const PageDocument* top = snapshot.document(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->address, "http://127.0.0.1:8080/login");
    EXPECT_EQ(top->domain, "127.0.0.1");
    EXPECT_EQ(top->title, "Sign in");
    ASSERT_EQ(top->forms.size(), 1);
    EXPECT_EQ(top->forms[0].name, "login");
    EXPECT_EQ(top->forms[0].id, "f1");
    EXPECT_EQ(top->forms[0].action, "/go");
    ASSERT_EQ(top->elements.size(), 2);

    const PageElement& box = top->elements[0];
    EXPECT_EQ(box.path, "1/0/0/0/1/0");
    EXPECT_EQ(box.tag, "INPUT");
    EXPECT_EQ(box.type, "text");
    EXPECT_EQ(box.name, "user");
    EXPECT_EQ(box.value, "ann");
    EXPECT_EQ(box.formIndex, 0);
    EXPECT_EQ(box.textBefore, "Name ");
    EXPECT_EQ(box.textAfter, " (required)");
    ASSERT_TRUE(box.cell.has_value());
    EXPECT_EQ(box.cell->cellId, 3);
    EXPECT_EQ(box.cell->cellIndex, 1);
    EXPECT_EQ(box.cell->text, "x");
    EXPECT_EQ(box.cell->html, "<input>");
    ASSERT_EQ(box.cell->toTheLeft.size(), 1);
    EXPECT_EQ(box.cell->toTheLeft[0].text, "User name");
    ASSERT_TRUE(box.cell->above.has_value());
    EXPECT_EQ(box.cell->above->text, "Head");
    ASSERT_EQ(box.cell->leftOfAbove.size(), 1);
    EXPECT_TRUE(box.cell->leftOfAbove[0].holdsField);
    ASSERT_EQ(box.ancestors.size(), 3);
    EXPECT_EQ(box.ancestors[0].tag, "TD");
    EXPECT_TRUE(box.ancestors[1].hasOnclick);
    EXPECT_EQ(box.ancestors[1].href, "http://x/");
    EXPECT_EQ(box.ancestors[2].action, "/go");

    const PageElement& list = top->elements[1];
    EXPECT_EQ(list.selectedIndex, 1);
    ASSERT_EQ(list.options.size(), 2);
    EXPECT_EQ(list.options[1].text, "Mrs");
    EXPECT_EQ(list.options[1].value, "2");
    // The second element has -1 for its cell and its form, meaning none. Its row also stops after
    // the options, so trailing entries may be left out.
    EXPECT_FALSE(list.cell.has_value());
    EXPECT_EQ(list.formIndex, -1);

    // Frame 1 is in the list of documents, which has two entries, but document() gives only a
    // readable one. Frame 2 does not exist, and the answer is the same.
    EXPECT_EQ(snapshot.document(1), nullptr) << "another site's frame cannot be read";
    EXPECT_EQ(snapshot.document(2), nullptr);
}

TEST(PageSnapshot, BadInputGivesDefaultsInsteadOfFailing) {
    // From no JSON at all to entries of the wrong type. A text in place of a truth value does not
    // make a document readable, the text "2" is not taken for an index, and a number is not taken
    // for an option's text. In the last case the element is an object instead of an array, so its
    // "cell" is not used although the table has a cell 0.
    const char* const cases[] = {
        "",
        "not json",
        "[1, 2]",
        R"({"documents": 5})",
        R"({"documents": [7, "x", null]})",
        R"({"documents": [{"frame": "0", "readable": "yes", "elements": {"a": 1}}]})",
        R"({"documents": [{"frame": 1e300, "elements": [["", "", "", "", "", -1, [], -1, "2", "", 0, [3]], 7]}]})",
        R"({"documents": [{"frame": 0, "elements": [{"selectedIndex": 2, "cell": 0}], "cells": [["x"]]}]})",
    };
    for (const char* json : cases) {
        const PageSnapshot snapshot = PageSnapshot::fromJson(json);
        EXPECT_EQ(snapshot.document(0), nullptr) << json;
        // A case may leave documents in the list; those must then be unreadable and their elements
        // hold defaults.
        for (const PageDocument& document : snapshot.documents) {
            EXPECT_FALSE(document.readable) << json;
            for (const PageElement& element : document.elements) {
                EXPECT_EQ(element.selectedIndex, -1) << json;
                EXPECT_FALSE(element.cell.has_value()) << json;
                for (const PageOption& option : element.options)
                    EXPECT_TRUE(option.text.isEmpty()) << json;
            }
        }
    }
}

// Cells and ancestors are described once and referred to by number; a hostile page cannot make a reference
// loop or reach outside the tables.
TEST(PageSnapshot, ElementsShareTheCellsAndAncestorsTheyReferTo) {
    // Going left or outwards may lead only to a lower number, which ends every walk. Cell 3 goes
    // to cell 2, whose own reference to 3 points forward and is dropped; the ancestors 3 and 2 are
    // built the same way. Cell 6 names itself as the cell above.
    const PageSnapshot snapshot = PageSnapshot::fromJson(R"json({"documents": [{"frame": 0, "readable": true,
      "cells": [["Left"], ["both", 0, 0, 1], ["loops", 0, 3], ["back", 0, 2], ["far", 0, -1, -1, 99], ["", 1, 0],
                ["beyond", 0, 5, -1, 6]],
      "ancestors": [["BODY"], ["TD", 0], ["X", 3], ["Y", 2]],
      "elements": [["", "INPUT", "", "", "", -1, 1, 1], ["", "INPUT", "", "", "", -1, 1, 1],
                   ["", "INPUT", "", "", "", -1, 3, 3], ["", "INPUT", "", "", "", -1, 4, -1],
                   ["", "INPUT", "", "", "", -1, 99, 4], ["", "INPUT", "", "", "", -1, 6]]}]})json");
    const PageDocument* document = snapshot.document(0);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->elements.size(), 6);
    for (int i : {0, 1}) {
        const PageElement& field = document->elements[i];
        ASSERT_TRUE(field.cell.has_value()) << i;
        // Both elements name cell 1, and the equal cellId tells a reader of the snapshot that they
        // share it.
        EXPECT_EQ(field.cell->cellId, 1);
        EXPECT_EQ(field.cell->text, "both");
        ASSERT_EQ(field.cell->toTheLeft.size(), 1);
        EXPECT_EQ(field.cell->toTheLeft[0].text, "Left");
        ASSERT_EQ(field.ancestors.size(), 2);
        EXPECT_EQ(field.ancestors[0].tag, "TD");
        EXPECT_EQ(field.ancestors[1].tag, "BODY");
    }
    const PageElement& looping = document->elements[2];
    ASSERT_TRUE(looping.cell.has_value());
    ASSERT_EQ(looping.cell->toTheLeft.size(), 1) << "a reference forward ends the walk";
    EXPECT_EQ(looping.cell->toTheLeft[0].text, "loops");
    ASSERT_EQ(looping.ancestors.size(), 2);
    EXPECT_EQ(looping.ancestors[1].tag, "X");
    // Cell 4 names cell 99 as the one above it, which is outside the table and counts as none. The
    // cell itself stays usable.
    const PageElement& far = document->elements[3];
    ASSERT_TRUE(far.cell.has_value());
    EXPECT_FALSE(far.cell->above.has_value());
    EXPECT_TRUE(far.ancestors.isEmpty());
    // Cell 99 and ancestor 4 are both out of range; the ancestor table has the numbers 0 to 3, so
    // 4 is just past its end.
    EXPECT_FALSE(document->elements[4].cell.has_value());
    EXPECT_TRUE(document->elements[4].ancestors.isEmpty());
    const PageElement& beyond = document->elements[5];
    ASSERT_TRUE(beyond.cell.has_value());
    // Cell 5 is taken in because it is the direct neighbour, but it holds a field, so the walk
    // stops there and never gets to cell 0, "Left".
    ASSERT_EQ(beyond.cell->toTheLeft.size(), 1) << "no label comes from beyond a cell with a field";
    EXPECT_TRUE(beyond.cell->toTheLeft[0].holdsField);
    ASSERT_TRUE(beyond.cell->above.has_value());
    // The cell above is followed for one step only, so a cell that names itself there causes no
    // loop.
    EXPECT_EQ(beyond.cell->above->text, "beyond");
    EXPECT_EQ(beyond.cell->leftOfAbove.size(), 1);
}

TEST(PageAction, ResultsFollowTheActionsAndMissingAnswersFail) {
    // Six answers for seven actions. The unknown word, the entry that is not an array and the
    // absent seventh all become Failed, so the list is as long as the number asked for and can be
    // indexed like the actions.
    const QList<PageActionResult> results = actionResultsFromJson(
        R"({"results": [["done", "ann", 1, 2], ["noElement"], ["notApplicable"], ["noDocument"], ["strange"], 5]})", 7);
    const PageActionOutcome expected[] = {PageActionOutcome::Done,          PageActionOutcome::NoElement,
                                          PageActionOutcome::NotApplicable, PageActionOutcome::NoDocument,
                                          PageActionOutcome::Failed,        PageActionOutcome::Failed,
                                          PageActionOutcome::Failed};
    ASSERT_EQ(results.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(results[i].outcome, expected[i]) << i;
    EXPECT_EQ(results[0].value, "ann");
    EXPECT_TRUE(results[0].checked);
    EXPECT_EQ(results[0].selectedIndex, 2);
    // An answer with the outcome alone leaves the selected index at -1, not 0, which would mean
    // the first option.
    EXPECT_EQ(results[1].selectedIndex, -1);
    EXPECT_EQ(actionResultsFromJson("garbage", 2).size(), 2);
}

TEST(PageAction, TextTravelsAsDataEvenWhenItLooksLikeScript) {
    PageAction action;
    action.frame = 2;
    action.path = "1/0";
    action.tag = "INPUT";
    action.kind = PageAction::Kind::SetValue;
    action.text = "\"); alert('x'); (\"\u2028</script>";
    const QJsonArray array = actionsToJson({action});
    // Going through bytes and back, instead of looking at the array directly, puts the text
    // through JSON's escaping of quotes and line separators.
    const QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Compact);
    const QJsonArray back = QJsonDocument::fromJson(json).array().at(0).toArray();
    // An action is an array too: the frame is at 0, the kind, as a word, at 3 and the text at 4.
    EXPECT_EQ(back.at(4).toString(), action.text);
    EXPECT_EQ(back.at(3).toString(), "setValue");
    EXPECT_EQ(back.at(0).toInt(), 2);
}

TEST(PageEvent, ReadsKnownKindsAndRefusesOthers) {
    const std::pair<const char*, std::optional<PageEvent::Kind>> cases[] = {
        {"click", PageEvent::Kind::Click},   {"change", PageEvent::Kind::Change}, {"drop", PageEvent::Kind::Drop},
        {"unload", PageEvent::Kind::Unload}, {"keydown", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& [kind, expected] : cases) {
        // The element uses the same positions as in a snapshot; the 1 at position 10 is its tick.
        // Only the kind differs between cases, so it alone decides whether an event comes out.
        const QJsonObject record{{"kind", kind},
                                 {"frame", 1},
                                 {"address", "http://127.0.0.1/f"},
                                 {"element", QJsonArray{"", "INPUT", "", "", "", -1, -1, -1, -1, "", 1}}};
        const std::optional<PageEvent> event = PageEvent::fromJson(record);
        // Once both sides agree, the test for an event below also covers the dereferencing of the
        // expected kind.
        ASSERT_EQ(event.has_value(), expected.has_value()) << kind;
        if (!event)
            continue;
        EXPECT_EQ(event->kind, *expected);
        EXPECT_EQ(event->frame, 1);
        EXPECT_EQ(event->address, "http://127.0.0.1/f");
        EXPECT_EQ(event->element.tag, "INPUT");
        EXPECT_TRUE(event->element.checked);
    }
}

} // namespace
