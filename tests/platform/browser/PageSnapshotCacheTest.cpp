/*
 * Feeds written-out answers to the cache, without a browser. A full answer describes a document
 * and gives it an id, which the cache then lists under the frame's number; a later answer may name
 * that id and bring only the current values, which are put into the held elements by position.
 * Such a short answer therefore needs the full one to have been read before it.
 */
#include "platform/browser/PageSnapshotCache.h"

#include <gtest/gtest.h>

namespace {

const char* const Described = R"json({"documents": [
  {"frame": 0, "readable": true, "address": "http://127.0.0.1/a", "title": "A", "id": "41",
   "forms": [["", "login"]],
   "elements": [["1/0", "INPUT", "", "user", "", -1, -1, -1, -1, "ann"],
                ["1/1", "SELECT", "", "title", "", -1, -1, -1, 1, "2"]]},
  {"frame": 1, "readable": false}
]})json";

TEST(PageSnapshotCache, AnUnchangedDocumentTakesItsNewValuesIntoTheHeldDescription) {
    PageSnapshotCache cache;
    ASSERT_TRUE(cache.read(Described).has_value());
    EXPECT_EQ(cache.known().value("0").toString(), "41");
    EXPECT_FALSE(cache.known().contains("1")) << "an unreadable frame has no description";

    // A row of values holds the value, the tick and the selected index. The name "user" is not
    // sent again and has to come from the held description.
    const std::optional<PageSnapshot> again = cache.read(R"json({"documents": [
      {"frame": 0, "readable": true, "address": "http://127.0.0.1/b", "title": "B", "same": "41",
       "values": [["bob", true, -1], ["1", false, 0]]}]})json");
    ASSERT_TRUE(again.has_value());
    const PageDocument* top = again->document(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->address, "http://127.0.0.1/b");
    EXPECT_EQ(top->title, "B");
    EXPECT_EQ(top->forms.value(0).name, "login");
    ASSERT_EQ(top->elements.size(), 2);
    EXPECT_EQ(top->elements[0].name, "user");
    EXPECT_EQ(top->elements[0].value, "bob");
    EXPECT_TRUE(top->elements[0].checked);
    EXPECT_EQ(top->elements[1].value, "1");
    EXPECT_EQ(top->elements[1].selectedIndex, 0);
    EXPECT_EQ(again->documents.size(), 1) << "the frame that went is gone";
}

TEST(PageSnapshotCache, AnAnswerBuiltOnADescriptionNotHeldGivesNothing) {
    // In turn: an id other than the held one, a frame of which nothing is held, and one row of
    // values for two held elements.
    const char* const answers[] = {
        R"json({"documents": [{"frame": 0, "readable": true, "same": "40", "values": [["a"], ["b"]]}]})json",
        R"json({"documents": [{"frame": 1, "readable": true, "same": "41", "values": [["a"], ["b"]]}]})json",
        R"json({"documents": [{"frame": 0, "readable": true, "same": "41", "values": [["a"]]}]})json",
    };
    for (const char* answer : answers) {
        // Each answer gets a cache of its own, so none is affected by the one before.
        PageSnapshotCache cache;
        ASSERT_TRUE(cache.read(Described).has_value());
        EXPECT_FALSE(cache.read(answer).has_value()) << answer;
    }
    PageSnapshotCache cleared;
    cleared.read(Described);
    cleared.clear();
    EXPECT_TRUE(cleared.known().isEmpty());
}

} // namespace
