#include "platform/browser/PageSnapshot.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

const char* const TwoDocuments = R"json({"documents": [
  {"frame": 0, "readable": true, "address": "http://127.0.0.1:8080/login", "domain": "127.0.0.1",
   "title": "Sign in",
   "forms": [{"path": "1/0", "name": "login", "id": "f1", "action": "/go"}],
   "cells": [{"holdsField": true}, {"text": "Head", "left": 0}, {"text": "User name"},
             {"index": 1, "text": "x", "html": "<input>", "left": 2, "above": 1}],
   "ancestors": [{"tag": "FORM", "name": "login", "id": "f1", "action": "/go"},
                 {"tag": "A", "href": "http://x/", "hasOnclick": true, "parent": 0},
                 {"tag": "TD", "parent": 1}],
   "elements": [
     {"path": "1/0/0/0/1/0", "tag": "INPUT", "type": "text", "name": "user", "id": "u", "value": "ann",
      "formIndex": 0, "textBefore": "Name ", "textAfter": " (required)", "cell": 3, "parent": 2},
     {"path": "1/0/2", "tag": "SELECT", "type": "select-one", "selectedIndex": 1,
      "options": [{"text": "Mr", "value": "1"}, {"text": "Mrs", "value": "2"}]}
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
    EXPECT_FALSE(list.cell.has_value());
    EXPECT_EQ(list.formIndex, -1);

    EXPECT_EQ(snapshot.document(1), nullptr) << "another site's frame cannot be read";
    EXPECT_EQ(snapshot.document(2), nullptr);
}

TEST(PageSnapshot, BadInputGivesDefaultsInsteadOfFailing) {
    const char* const cases[] = {
        "",
        "not json",
        "[1, 2]",
        R"({"documents": 5})",
        R"({"documents": [7, "x", null]})",
        R"({"documents": [{"frame": "0", "readable": "yes", "elements": {"a": 1}}]})",
        R"({"documents": [{"frame": 1e300, "elements": [{"selectedIndex": "2", "cell": [], "options": [3]}]}]})",
    };
    for (const char* json : cases) {
        const PageSnapshot snapshot = PageSnapshot::fromJson(json);
        EXPECT_EQ(snapshot.document(0), nullptr) << json;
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
    const PageSnapshot snapshot = PageSnapshot::fromJson(R"json({"documents": [{"frame": 0, "readable": true,
      "cells": [{"text": "Left"}, {"index": 1, "text": "both", "left": 0},
                {"text": "loops", "left": 3}, {"text": "back", "left": 2}, {"text": "far", "above": 99},
                {"holdsField": true, "left": 0}, {"text": "beyond", "left": 5, "above": 6}],
      "ancestors": [{"tag": "BODY"}, {"tag": "TD", "parent": 0}, {"tag": "X", "parent": 3}, {"tag": "Y", "parent": 2}],
      "elements": [{"tag": "INPUT", "cell": 1, "parent": 1}, {"tag": "INPUT", "cell": 1, "parent": 1},
                   {"tag": "INPUT", "cell": 3, "parent": 3}, {"tag": "INPUT", "cell": 4, "parent": -1},
                   {"tag": "INPUT", "cell": 99, "parent": 4}, {"tag": "INPUT", "cell": 6}]}]})json");
    const PageDocument* document = snapshot.document(0);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->elements.size(), 6);
    for (int i : {0, 1}) {
        const PageElement& field = document->elements[i];
        ASSERT_TRUE(field.cell.has_value()) << i;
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
    const PageElement& far = document->elements[3];
    ASSERT_TRUE(far.cell.has_value());
    EXPECT_FALSE(far.cell->above.has_value());
    EXPECT_TRUE(far.ancestors.isEmpty());
    EXPECT_FALSE(document->elements[4].cell.has_value());
    EXPECT_TRUE(document->elements[4].ancestors.isEmpty());
    const PageElement& beyond = document->elements[5];
    ASSERT_TRUE(beyond.cell.has_value());
    ASSERT_EQ(beyond.cell->toTheLeft.size(), 1) << "no label comes from beyond a cell with a field";
    EXPECT_TRUE(beyond.cell->toTheLeft[0].holdsField);
    ASSERT_TRUE(beyond.cell->above.has_value());
    EXPECT_EQ(beyond.cell->above->text, "beyond");
    EXPECT_EQ(beyond.cell->leftOfAbove.size(), 1);
}

TEST(PageAction, ResultsFollowTheActionsAndMissingAnswersFail) {
    const QList<PageActionResult> results = actionResultsFromJson(
        R"({"results": [{"outcome": "done"}, {"outcome": "noElement"}, {"outcome": "notApplicable"},
                        {"outcome": "noDocument"}, {"outcome": "strange"}, 5]})",
        7);
    const PageActionOutcome expected[] = {PageActionOutcome::Done,          PageActionOutcome::NoElement,
                                          PageActionOutcome::NotApplicable, PageActionOutcome::NoDocument,
                                          PageActionOutcome::Failed,        PageActionOutcome::Failed,
                                          PageActionOutcome::Failed};
    ASSERT_EQ(results.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(results[i].outcome, expected[i]) << i;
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
    const QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Compact);
    const QJsonObject back = QJsonDocument::fromJson(json).array().at(0).toObject();
    EXPECT_EQ(back.value("text").toString(), action.text);
    EXPECT_EQ(back.value("kind").toString(), "setValue");
    EXPECT_EQ(back.value("frame").toInt(), 2);
}

TEST(PageEvent, ReadsKnownKindsAndRefusesOthers) {
    const std::pair<const char*, std::optional<PageEvent::Kind>> cases[] = {
        {"click", PageEvent::Kind::Click},   {"change", PageEvent::Kind::Change}, {"drop", PageEvent::Kind::Drop},
        {"unload", PageEvent::Kind::Unload}, {"keydown", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& [kind, expected] : cases) {
        const QJsonObject record{{"kind", kind},
                                 {"frame", 1},
                                 {"address", "http://127.0.0.1/f"},
                                 {"element", QJsonObject{{"tag", "INPUT"}, {"checked", true}}}};
        const std::optional<PageEvent> event = PageEvent::fromJson(record);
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
